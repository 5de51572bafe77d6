// The window's size and place kept beside the save: the line, the file, and the real program.
#include <gtest/gtest.h>

#include <string>

#include "app/DeviceSkip.h"
#include "app/ShellText.h"
#include "platform/WindowPlace.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::app {
namespace {

using test::Quote;
using test::ReadFile;
using test::WriteFile;

TEST(WindowPlace, ALineWrittenReadsBackAndEveryBadLineReadsAsNothing) {
    const WindowPlace place{-40, 2000, 600, 1066, true};
    EXPECT_EQ(ParseWindowPlace(FormatWindowPlace(place)), place);
    EXPECT_EQ(ParseWindowPlace("tarvokan-window 1 0 0 200 16384 0"), (WindowPlace{0, 0, 200, 16384, false}));

    const char* bad[] = {
        "",
        "tarvokan-window 1 10 10 600 1066",          // a word short
        "tarvokan-window 1 10 10 600 1066 0 7",      // a word over
        "tarvokan-window 2 10 10 600 1066 0",        // a later version
        "tarvokan-window 1 10 10 199 1066 0",        // too small to use
        "tarvokan-window 1 10 10 600 16385 0",       // past any display
        "tarvokan-window 1 65537 10 600 1066 0",     // on no desktop
        "tarvokan-window 1 10 10 600 1066 2",        // fullscreen is 0 or 1
        "tarvokan-window 1 10 10 600 99999999999999999999 0",
        "tarvokan-window 1 10 10 600.5 1066 0",
        "tarvokan-window 1 10 10 +600 1066 0",
        "tarvokan-window 1 10 10 600 1066 0\r\n",
        "tarvokan-window 1 10 10\n600 1066 0",
        "window 1 10 10 600 1066 0",
    };
    for (const char* line : bad) EXPECT_FALSE(ParseWindowPlace(line)) << line;
    EXPECT_FALSE(ParseWindowPlace(FormatWindowPlace(place) + std::string(kMaxWindowPlaceBytes, ' ')));
}

TEST(WindowPlace, AMissingFileSaysNothingAndADamagedOneSaysOneLine) {
    test::ScratchDirectory scratch;
    const std::filesystem::path file = WindowPlaceFile(scratch.Path() / "save.db");
    EXPECT_EQ(file, scratch.Path() / "window.txt");

    WindowPlaceRead none = ReadWindowPlace(file);
    EXPECT_FALSE(none.place);
    EXPECT_TRUE(none.problem.empty());

    std::string why;
    ASSERT_TRUE(WriteWindowPlace(file, WindowPlace{5, 6, 700, 1200, false}, why)) << why;
    EXPECT_EQ(ReadWindowPlace(file).place, (WindowPlace{5, 6, 700, 1200, false}));

    // A huge file is read no further than its bound.
    WriteFile(file, FormatWindowPlace(WindowPlace{5, 6, 700, 1200, false}) + std::string(1 << 20, 'x'));
    WindowPlaceRead huge = ReadWindowPlace(file);
    EXPECT_FALSE(huge.place);
    EXPECT_NE(huge.problem.find("is larger than"), std::string::npos) << huge.problem;

    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    WindowPlaceRead directory = ReadWindowPlace(file);
    EXPECT_FALSE(directory.place);
    EXPECT_NE(directory.problem.find("is a directory"), std::string::npos) << directory.problem;
    // Nothing can be renamed over a directory; the write says so.
    EXPECT_FALSE(WriteWindowPlace(file, WindowPlace{5, 6, 700, 1200, false}, why));
    EXPECT_FALSE(why.empty());
}

// The program in a window on SDL's offscreen driver: it writes the file at quit, opens at the size the
// file gives, and a damaged file costs one line of the debug log and is written whole again.
TEST(WindowPlace, TheGameOpensWhereItWasLeft) {
    test::ScratchDirectory scratch;
    const std::filesystem::path file = scratch.Path() / "window.txt";
    const auto run = [&scratch] {
        const std::filesystem::path err = scratch.Path() / "stderr.txt";
        const std::string command = "cd " + Quote(scratch.Path()) +
                                    " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                    Quote(TARVOKAN_BINARY) + " --skip-tutorial --verbose --save " +
                                    Quote(scratch.Path() / "save.db") + " --frames 5 >/dev/null 2>" + Quote(err);
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
        return ReadFile(err);
    };
    const std::string first = run();
    if (first.find("running headless") != std::string::npos) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << first);
    const std::optional<WindowPlace> written = ReadWindowPlace(file).place;
    ASSERT_TRUE(written) << ReadFile(file);
    EXPECT_FALSE(written->fullscreen);

    WriteFile(file, FormatWindowPlace(WindowPlace{0, 0, 450, 800, false}));
    run();
    const std::optional<WindowPlace> kept = ReadWindowPlace(file).place;
    ASSERT_TRUE(kept) << ReadFile(file);
    EXPECT_EQ(kept->width, 450);
    EXPECT_EQ(kept->height, 800);

    WriteFile(file, "tarvokan-window 1 0 0 450 nonsense 0\n");
    const std::string damaged = run();
    std::size_t lines = 0;
    for (std::size_t at = damaged.find("is damaged; ignored"); at != std::string::npos;
         at = damaged.find("is damaged; ignored", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << damaged;
    EXPECT_TRUE(ReadWindowPlace(file).place) << ReadFile(file);
}

}  // namespace
}  // namespace tarvokan::app
