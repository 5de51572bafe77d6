#!/usr/bin/env python3
"""Splits the heap a heaptrack recording still held when it ended (the game killed at the moment of
interest) into the software GL driver's, the sound backend's and the game's own, by each allocation's
backtrace: a stack through a GL driver library is the driver's, one through the mixer and its decoders
(or our MixerAudio) the sound backend's, anything else the game's own (our code and the SDL, SQLite and
X11 calls it makes). Reads `heaptrack_print -p 0 -a 0 -T 0 -l 1 -m 0 -n 100000000` output on stdin.

Usage: heap_split.py [TOP]   prints the three totals, then the TOP largest sites of each (default 12)."""
import collections
import re
import sys

GL_MODULES = re.compile(r'/dri/|libGL|libglapi|libLLVM|libgallium|libEGL|libdrm|libvulkan|libgbm')
SOUND_MODULES = re.compile(r'libSDL2_mixer|libfluidsynth|libasound|libpulse|libsndfile|libjack|libpipewire|'
                           r'libFLAC|libvorbis|libogg|libopus|libmpg123|libmodplug|libxmp|libinstpatch')
SOUND_FUNCTIONS = re.compile(r'MixerAudio|Mix_')
UNITS = {'': 1, 'K': 1e3, 'M': 1e6, 'G': 1e9}
KINDS = ("game's own", 'GL driver', 'sound backend')


def read_size(text):
    match = re.match(r'([\d.]+)([KMG]?)B?$', text)
    if not match:
        sys.exit(f'heap_split.py: cannot read the size "{text}" in heaptrack_print output')
    return float(match.group(1)) * UNITS[match.group(2)]


def allocations(lines):
    """(bytes, [[function, source, module], ...] innermost first) per backtrace."""
    size, frames = None, []
    for line in lines:
        header = re.match(r'^(\S+) leaked over \d+ calls from', line)
        if header:
            if size is not None:
                yield size, frames
            size, frames = read_size(header.group(1)), []
            continue
        text = line.strip()
        if size is None or not text:
            continue
        if line.startswith('total memory leaked') or line.startswith('suppressed'):
            break
        if text.startswith('at ') and frames:
            frames[-1][1] = text[3:]
        elif text.startswith('in '):
            # A module line closes a run of inlined frames.
            for frame in reversed(frames):
                if frame[2] is not None:
                    break
                frame[2] = text[3:]
        else:
            frames.append([text, None, None])
    if size is not None:
        yield size, frames


def site(frames):
    """The innermost frame in our sources, else the innermost library."""
    for function, source, _ in frames:
        if source and '/src/' in source and not source.startswith('/usr/'):
            return f'{function.split("(")[0][:70]}  {source.split("/src/")[-1]}'
    module = next((frame[2] for frame in frames if frame[2]), '?')
    return f'(in {module.split("/")[-1]} only)'


def main():
    try:
        top = int(sys.argv[1]) if len(sys.argv) > 1 else 12
    except ValueError:
        top = -1
    if not 0 <= top <= 1000:
        sys.exit('heap_split.py: TOP must be a whole number from 0 to 1000')
    totals = collections.Counter()
    sites = collections.defaultdict(collections.Counter)
    for size, frames in allocations(sys.stdin):
        modules = ' '.join(frame[2] or '' for frame in frames)
        functions = ' '.join(frame[0] for frame in frames)
        if GL_MODULES.search(modules):
            kind = 'GL driver'
        elif SOUND_MODULES.search(modules) or SOUND_FUNCTIONS.search(functions):
            kind = 'sound backend'
        else:
            kind = "game's own"
        totals[kind] += size
        sites[kind][site(frames)] += size
    for kind in KINDS:
        print(f'{kind:14s} {totals[kind] / 1e6:7.2f} MB')
    print(f'{"all":14s} {sum(totals.values()) / 1e6:7.2f} MB')
    for kind in KINDS:
        if top == 0 or not sites[kind]:
            continue
        print(f'\n{kind}, largest sites:')
        for name, size in sites[kind].most_common(top):
            print(f'{size / 1e6:8.3f} MB  {name}')


main()
