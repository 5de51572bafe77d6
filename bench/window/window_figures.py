#!/usr/bin/env python3
"""The window's figures, builds side by side: % of a core for an idle gym (one and ten dinosaurs owned),
% of a core and frames a second with ten clicks a second on the floor, and the first present against a
bare SDL2 window's. Runs are interleaved build by build; medians are printed.

    window_figures.py --display :72 --cores 11-14 --rounds 3 base=/path/to/tarvokan work=build-rel/tarvokan

Needs sqlite3, a C compiler and sdl2-config; the display must be running (Xvfb)."""
import argparse
import os
import pathlib
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
KINDS = ["Brachiosaurus", "Iguanodon", "Parasaurolophus", "Pachycephalosaurus", "Pteranodon",
         "Stegosaurus", "TRex", "Triceratops", "Velociraptor", "TRexTwo"]
TICK = os.sysconf("SC_CLK_TCK")
# The saves are made at SAVED and every run starts a second later, so no run meets the away report.
SAVED = "2027-01-04T12:00:00.000Z"
STARTED = "2027-01-04T12:00:02.000Z"


def build_tools(work):
    probe = work / "present_probe.so"
    bare = work / "bare_window"
    flags = subprocess.check_output(["sdl2-config", "--cflags"], text=True).split()
    libs = subprocess.check_output(["sdl2-config", "--libs"], text=True).split()
    subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", *flags, str(HERE / "present_probe.c"), "-o", str(probe), "-ldl"])
    subprocess.check_call(["c++", "-O2", str(HERE / "bare_window.cpp"), *flags, *libs, "-o", str(bare)])
    return probe, bare


def make_save(game, path, owned):
    """A gym past the tutorial, every kind at level 9 (none levels during a run), `owned` of them owned."""
    subprocess.check_call([game, "--headless", "--skip-tutorial", "--ads", "off", "--frames", "60", "--now", SAVED,
                           "--save", str(path)],
                          stdout=subprocess.DEVNULL)
    rows = [f"insert or replace into save values('{kind}currentLevel','int',9);" for kind in KINDS]
    if owned == 10:
        rows += [f"insert or replace into save values('{kind}isUnlocked','bool',1);" for kind in KINDS]
    subprocess.check_call(["sqlite3", str(path), "".join(rows)])


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime of every thread


def read_probe(path):
    try:
        presents, first, last = path.read_text().split()
        return int(presents), int(first), int(last)
    except (OSError, ValueError):
        return None


def probe_env(args, probe_file, extra):
    return dict(os.environ, DISPLAY=args.display, LD_PRELOAD=str(args.probe), PRESENT_PROBE_FILE=str(probe_file),
                SDL_AUDIODRIVER="dummy", **extra)


def game_command(game, save, *more):
    return [game, "--skip-tutorial", "--ads", "off", "--now", STARTED, "--save", str(save), *more]


def run_window(args, command, extra, work, settle, measure):
    """% of a core over `measure` seconds after `settle`, and the frames a second presented meanwhile."""
    probe_file = work / "probe.txt"
    probe_file.unlink(missing_ok=True)
    process = subprocess.Popen(["taskset", "-c", args.cores, *command], env=probe_env(args, probe_file, extra),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        ticks0, probe0, wall0 = cpu_ticks(process.pid), read_probe(probe_file), time.monotonic()
        time.sleep(measure)
        ticks1, probe1, wall1 = cpu_ticks(process.pid), read_probe(probe_file), time.monotonic()
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=30)
    core = 100.0 * (ticks1 - ticks0) / TICK / (wall1 - wall0)
    fps = 0.0
    if probe0 and probe1 and probe1[2] > probe0[2]:
        fps = (probe1[0] - probe0[0]) / ((probe1[2] - probe0[2]) / 1e9)
    return core, fps


def first_present(args, command, extra, work):
    """Milliseconds from the launch to the return of the first present."""
    probe_file = work / "probe.txt"
    probe_file.unlink(missing_ok=True)
    start = time.monotonic_ns()
    subprocess.run(["taskset", "-c", args.cores, *command], env=probe_env(args, probe_file, extra), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    probe = read_probe(probe_file)
    return (probe[1] - start) / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--display", default=":72")
    parser.add_argument("--cores", default="11-14")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--starts", type=int, default=11, help="first-present runs of each program")
    parser.add_argument("--measure", type=float, default=20.0, help="seconds measured in each window run")
    parser.add_argument("--only", default="idle1,idle10,clicks10,first",
                        help="figures to take, comma separated (also: floor, the bare window clearing, and clearing "
                             "and copying a texture, 30 times a second)")
    parser.add_argument("builds", nargs="+", help="NAME=path/to/tarvokan[,VARIABLE=VALUE...] (environment of its runs)")
    args = parser.parse_args()
    builds = []
    for spec in args.builds:
        name, rest = spec.split("=", 1)
        game, *settings = rest.split(",")
        builds.append((name, game, dict(setting.split("=", 1) for setting in settings)))
    only = set(args.only.split(","))
    work = pathlib.Path(tempfile.mkdtemp(prefix="window-figures-"))
    args.probe, bare = build_tools(work)

    saves = {}
    for owned in (1, 10):
        saves[owned] = work / f"owned{owned}.db"
        make_save(builds[0][1], saves[owned], owned)
    clicks = work / "clicks.txt"
    # Ten a second on the floor: the script's seconds are frames at 60 a second.
    clicks.write_text("".join(f"at {t / 10:.1f} tap 540 820\n" for t in range(5, 10 * 600)))

    results = {name: {} for name, _, _ in builds}
    results["bare"] = {}

    def add(name, figure, value):
        results[name].setdefault(figure, []).append(value)

    for round_ in range(args.rounds):
        if "floor" in only:
            for mode in ("clear", "blit"):
                core, fps = run_window(args, [str(bare), mode, str(args.measure + 10)], {}, work, 5.0, args.measure)
                add("bare", f"{mode} core%", core)
                add("bare", f"{mode} fps", fps)
                print(f"round {round_} bare window, {mode}: {core:.1f} % of a core, {fps:.1f} fps", flush=True)
        for name, game, extra in builds:
            for owned in (1, 10):
                if f"idle{owned}" not in only:
                    continue
                save = work / "run.db"
                for suffix in ("", "-wal", "-shm"):
                    pathlib.Path(str(save) + suffix).unlink(missing_ok=True)
                shutil.copy(saves[owned], save)
                # The idle rate drops a few seconds after the last input.
                core, fps = run_window(args, game_command(game, save), extra, work, 8.0, args.measure)
                add(name, f"idle{owned} core%", core)
                add(name, f"idle{owned} fps", fps)
                print(f"round {round_} {name} idle, {owned} owned: {core:.1f} % of a core, {fps:.1f} fps", flush=True)
            if "clicks10" in only:
                save = work / "run.db"
                shutil.copy(saves[10], save)
                core, fps = run_window(args, game_command(game, save, "--script", str(clicks)), extra, work, 5.0,
                                       args.measure)
                add(name, "clicks10 core%", core)
                add(name, "clicks10 fps", fps)
                print(f"round {round_} {name} ten clicks a second, ten owned: {core:.1f} % of a core, {fps:.1f} fps",
                      flush=True)
    if "first" in only:
        for _ in range(args.starts):
            for name, game, extra in builds:
                save = work / "first.db"
                shutil.copy(saves[1], save)
                add(name, "first present ms", first_present(args, game_command(game, save, "--frames", "1"), extra, work))
            add("bare", "first present ms", first_present(args, [str(bare), "first"], {}, work))

    print("\nmedians")
    for name, figures in results.items():
        for figure, values in figures.items():
            print(f"{name:>8} {figure:<18} {statistics.median(values):8.1f}   ({', '.join(f'{v:.1f}' for v in values)})")
    if "first" in only:
        bare_ms = statistics.median(results["bare"]["first present ms"])
        for name, _, _ in builds:
            ratio = statistics.median(results[name]["first present ms"]) / bare_ms
            print(f"{name:>8} first present / bare window's: {ratio:.2f}x")
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
