// Every file the program writes is checked whole (the screenshot's case is EndToEnd's): on a full device, past a file-size limit or with its
// reader gone, it says so in one line, exits non-zero and leaves no cut-short file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/ShellText.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::ReadFile;

int LineCount(const std::string& text) {
    int lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// Runs the program from `dir` with no display under `ulimit -f blocks` (0: no limit): the exit status
// and what it said on stderr.
std::pair<int, std::string> RunLimited(const fs::path& dir, int blocks, const std::string& args) {
    const fs::path err = dir / "stderr.txt";
    const std::string limit = blocks > 0 ? "ulimit -f " + std::to_string(blocks) + " && " : "";
    const std::string command = "cd " + Quote(dir) + " && " + limit + "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" +
                                Quote(dir / "data") + " " + Quote(TARVOKAN_BINARY) + " " + args + " >/dev/null 2>" +
                                Quote(err);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err)};
}

TEST(WrittenFiles, AFileThatDoesNotReachTheDiskWholeIsRemovedAndTheRunFails) {
    struct Case {
        const char* name;
        int blocks;  // of 512 bytes (or 1024, by the shell): far below the file, far above the save
        const char* args;
        const char* file;  // must not be left behind
        const char* said;
    };
    const Case cases[] = {
        {"an icon past the size limit", 8, "--write-icon icon.png", "icon.png", "cannot write icon.png: File too large"},
        {"a chart past the size limit", 40, "simulate --hours 0.1 --strategy idle --plot chart.png", "chart.png",
         "cannot write chart.png: File too large"},
        {"a CSV past the size limit", 8, "simulate --hours 10 --strategy idle --csv run.csv", "run.csv",
         "cannot write run.csv: File too large"},
        {"an icon on a full device", 0, "--write-icon /dev/full", "", "cannot write /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScratchDirectory scratch;
        const auto [status, err] = RunLimited(scratch.Path(), c.blocks, c.args);
        EXPECT_EQ(status, 2) << err;
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        if (c.file[0] != '\0') {
            EXPECT_FALSE(fs::exists(scratch.Path() / c.file)) << "a cut-short file was left";
        }
    }
    struct stat full {};
    ASSERT_EQ(::stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode)) << "the device itself must never be removed";
}

// `tarvokan --list-widgets | head`: the reader goes before the list is printed, and the game still
// closes its save whole (no log left beside it) and exits as it would have.
TEST(WrittenFiles, AReaderGoneFromThePipeDoesNotKillTheGameBeforeItsSaveIsClosed) {
    const test::ScratchDirectory scratch;
    const fs::path status = scratch.Path() / "status.txt";
    const std::string command = "cd " + Quote(scratch.Path()) + " && (env -u DISPLAY -u WAYLAND_DISPLAY " +
                                Quote(TARVOKAN_BINARY) + " --headless --frames 30 --list-widgets --save s.db " +
                                "2>/dev/null; echo $? >" + Quote(status) + ") | true";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(status), "0\n");
    EXPECT_TRUE(fs::exists(scratch.Path() / "s.db"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "s.db-wal")) << "the save was not closed";
}

}  // namespace
}  // namespace tarvokan
