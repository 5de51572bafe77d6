// The real program in a window on SDL's offscreen video driver with the disk audio driver: what the
// player would hear lands in a file, so a broken sound backend fails here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DeviceSkip.h"
#include "app/ShellText.h"
#include "audio/SoundMeter.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan {
namespace {

using test::Quote;
using test::ReadFile;

// The index of the first line holding `fragment` at or after `from`; lines.size() when none does.
std::size_t FindLine(const std::vector<std::string>& lines, const std::string& fragment, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(fragment) != std::string::npos) return i;
    }
    return lines.size();
}

TEST(SoundOutput, AScriptedSessionIsHeardAndTheIntroHandsOverToTheLoopingGymMusic) {
    test::ScratchDirectory scratch;
    const std::filesystem::path dir = scratch.Path();
    // The egg, gold and a gym upgrade while the intro plays; once the gym music has begun, a battle won,
    // the return, and on until the gym music has come round again. Game time runs at twice the wall
    // clock (a fixed step of 1/30 s at 60 frames a second) to keep the test short.
    std::string script;
    for (int tap = 0; tap < 11; ++tap) script += "at " + std::to_string(0.5 + 0.3 * tap) + " tap 540 900\n";
    script += "at 7.5 tap eggHatching.continueButton\n";
    for (int key = 0; key < 4; ++key) script += "at " + std::to_string(8.5 + 0.2 * key) + " key G\n";
    script += "at 9.5 tap healthGymUI.gymButton\nat 10.5 tap healthGymUI.gymButton\n";
    for (int tap = 0; tap < 6; ++tap) script += "at " + std::to_string(11.0 + 0.5 * tap) + " tap 540 820\n";
    script += "at 15.0 tap dinoUI.dinoButton\nat 16.0 tap dinoUI.dinoSelectUIs.0.battleButton\n";
    for (int tap = 0; tap < 12; ++tap) script += "at " + std::to_string(18.0 + 0.25 * tap) + " tap 540 1000\n";
    script += "at 21.5 key B\nat 26.0 tap battleUI.battleCompleteUI.continueButton\nat 38.0 quit\n";
    std::ofstream(dir / "session.txt") << script;

    const std::filesystem::path raw = dir / "out.raw";
    const std::filesystem::path err = dir / "stderr.txt";
    const std::string command = "cd " + Quote(dir) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_SOUNDFONTS XDG_DATA_HOME=" +
                                Quote(dir / "data") + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                Quote(raw) + " " + Quote(TARVOKAN_BINARY) +
                                " --verbose --skip-tutorial --dt 0.0333333 --save s.db --script session.txt >/dev/null 2>" +
                                Quote(err);
    const int status = std::system(command.c_str());
    const std::string log = ReadFile(err);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    if (log.find("no offscreen") != std::string::npos || log.find("running headless") != std::string::npos) {
        TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video driver: " << log);
    }
    // Float, so the limiter after the mix sees the sum whole.
    ASSERT_NE(log.find("audio: device open at 44100 Hz, 2 channels, format 0x8120"), std::string::npos) << log;

    // Effects and music reached the device: the file holds sound, not silence, and never passes -1 dBFS.
    const std::vector<float> samples = app::DecodeSamples(ReadFile(raw), app::SampleFormat::F32);
    const app::SoundFigures figures = app::Measure(samples, 2, 44100, 0, -1, 0.1);
    EXPECT_GT(figures.seconds, 10.0) << "less than ten seconds written";
    EXPECT_GT(figures.rmsDb, -40.0) << log;
    EXPECT_GT(figures.peakDb, -20.0) << log;
    EXPECT_LE(figures.peakDb, -1.0) << log;

    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    EXPECT_LT(FindLine(lines, "audio: playing song IntroHum"), lines.size()) << log;
    const std::size_t introEnded = FindLine(lines, "music: song IntroHum ended");
    const std::size_t themeEnded = FindLine(lines, "music: song DinoTheme ended", introEnded);
    const std::size_t gymStarts = FindLine(lines, "music: Game Music starts", themeEnded);
    ASSERT_LT(gymStarts, lines.size()) << log;
    EXPECT_LT(FindLine(lines, "audio: playing song GymGroove", gymStarts), lines.size()) << log;
    EXPECT_LT(FindLine(lines, "audio: playing song StompStep", gymStarts), lines.size()) << log;
    // After the battle the gym music comes round its loop by the game's clock, and the mixer, looping
    // it itself, is not made to start it again over itself.
    const std::size_t back = FindLine(lines, "audio: playing song GymGroove", FindLine(lines, "audio: playing song StompStep"));
    const std::size_t looped = FindLine(lines, "music: song GymGroove ended", back);
    ASSERT_LT(looped, lines.size()) << log;
    EXPECT_EQ(FindLine(lines, "audio: playing song GymGroove", looped), lines.size()) << log;
    EXPECT_EQ(log.find("cannot be played"), std::string::npos) << log;
}

}  // namespace
}  // namespace tarvokan
