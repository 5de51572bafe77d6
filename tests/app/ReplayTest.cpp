// Record a session with the real program and play it again: the same save table, key for key, and the
// same final screenshot, byte for byte; headless, and for a session recorded in a window on SDL's
// offscreen video driver, where each frame steps by real frame time.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sstream>
#include <string>

#include "app/DeviceSkip.h"
#include "app/ShellText.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan {
namespace {

using test::Quote;
using test::ReadFile;
using test::WriteFile;

struct RunResult {
    int exitCode = -1;
    std::string err;
};

// A bit of everything a player does: hatches the starter (eleven taps on its egg, then the continue
// button's place), upgrades, taps the floor, drags, presses keys, opens the menu, loses focus.
constexpr const char* kScript =
    "at 0.1 tap 540 900\nat 0.2 tap 540 900\nat 0.3 tap 540 900\nat 0.4 tap 540 900\nat 0.5 tap 540 900\n"
    "at 0.6 tap 540 900\nat 0.7 tap 540 900\nat 0.8 tap 540 900\nat 0.9 tap 540 900\nat 1.0 tap 540 900\n"
    "at 1.1 tap 540 900\nat 5.5 tap 540 1750\n"
    "at 6.0 key G\n"
    "at 6.1 key G\n"
    "at 6.3 tap healthGymUI.gymButton\n"
    "at 6.6 tap incomeGymUI.gymButton\n"
    "at 6.9 tap 540 760\n"
    "at 7.2 drag 800 900 300 900 0.3\n"
    "at 7.8 focus lost\n"
    "at 8.3 focus gained\n"
    "at 8.8 tap dinoUI.dinoButton\n"
    "at 9.8 tap dinoUI.backButton\n"
    "at 10.3 key E\n";

class Replay : public ::testing::Test {
protected:
    std::filesystem::path Dir() const { return scratch.Path(); }

    RunResult Run(const std::string& args, const std::string& environment = "env -u DISPLAY -u WAYLAND_DISPLAY") const {
        const std::filesystem::path err = Dir() / "stderr.txt";
        const std::string command = "cd " + Quote(Dir()) + " && " + environment + " XDG_DATA_HOME=" +
                                    Quote(Dir() / "data") + " " + Quote(TARVOKAN_BINARY) + " " + args +
                                    " >/dev/null 2>" + Quote(err);
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err)};
    }

    // Every row of the save table, in key order, as the sqlite3 client prints them.
    std::string Table(const std::string& name) const {
        sqlite3* db = nullptr;
        std::string rows;
        if (sqlite3_open_v2((Dir() / name).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM save ORDER BY key", -1, &statement, nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < 3; ++column) {
                    rows += reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    rows += column < 2 ? "|" : "\n";
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }

    test::ScratchDirectory scratch;
};

TEST_F(Replay, AHeadlessSessionPlaysAgainToTheSameSaveAndScreenshot) {
    WriteFile(Dir() / "s.txt", kScript);
    const RunResult recorded = Run("--headless --skip-tutorial --seed 5 --save rec.db --script s.txt --frames 700 "
                                   "--record r.txt --screenshot rec.png");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string table = Table("rec.db");
    ASSERT_NE(table.find("IncomegymLevel|int|1"), std::string::npos) << table;

    const RunResult replayed = Run("--replay r.txt --headless --save rep.db --screenshot rep.png");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("matches the recording"), std::string::npos) << replayed.err;
    EXPECT_EQ(Table("rep.db"), table);
    const std::string shot = ReadFile(Dir() / "rec.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(ReadFile(Dir() / "rep.png"), shot);

    // Without --save the replay runs on a copy of its own and leaves nothing behind.
    const RunResult again = Run("--replay r.txt --headless");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_FALSE(std::filesystem::exists(Dir() / "data" / "tarvokan" / "save.db"));

    // A recording whose run the game no longer makes says where they part.
    std::string text = ReadFile(Dir() / "r.txt");
    const std::size_t income = text.rfind("row IncomegymLevel int 1");
    ASSERT_NE(income, std::string::npos) << text;
    text.replace(income, 24, "row IncomegymLevel int 2");
    WriteFile(Dir() / "changed.txt", text);
    const RunResult differs = Run("--replay changed.txt --headless");
    EXPECT_EQ(differs.exitCode, 1) << differs.err;
    EXPECT_NE(differs.err.find("recorded IncomegymLevel int 2, replayed IncomegymLevel int 1"), std::string::npos)
        << differs.err;
}

TEST_F(Replay, ASessionRecordedInAWindowPlaysAgainInAWindowAndHeadless) {
    WriteFile(Dir() / "s.txt", kScript);
    const std::string offscreen = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    const RunResult recorded =
        Run("--skip-tutorial --save rec.db --script s.txt --frames 700 --record w.txt --screenshot rec.png", offscreen);
    if (recorded.err.find("running headless") != std::string::npos) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << recorded.err);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // A window steps by the real time of each frame: the steps vary, and each one is in the file.
    std::istringstream lines(ReadFile(Dir() / "w.txt"));
    int steps = 0;
    for (std::string line; std::getline(lines, line);) steps += line.rfind("dt ", 0) == 0 ? 1 : 0;
    EXPECT_GT(steps, 10);
    const std::string table = Table("rec.db");

    const RunResult inWindow = Run("--replay w.txt --save win.db --screenshot win.png", offscreen);
    ASSERT_EQ(inWindow.exitCode, 0) << inWindow.err;
    EXPECT_EQ(Table("win.db"), table);
    const std::string shot = ReadFile(Dir() / "rec.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(ReadFile(Dir() / "win.png"), shot);

    const RunResult headless = Run("--replay w.txt --headless --save head.db");
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(Table("head.db"), table);
}

TEST_F(Replay, ABadRecordingOrAnOptionItSetsIsRefusedInOneLine) {
    struct Case {
        const char* args;
        const char* says;
    };
    WriteFile(Dir() / "bad.txt", "tarvokan-recording 1\nseed twelve\n");
    WriteFile(Dir() / "existing.db", "the player's own file");
    WriteFile(Dir() / "s.txt", kScript);
    ASSERT_EQ(Run("--headless --skip-tutorial --save rec.db --frames 30 --record ok.txt").exitCode, 0);
    // Nobody writes it: opened to be waited on, it would hang the replay.
    ASSERT_EQ(::mkfifo((Dir() / "fifo.txt").c_str(), 0600), 0);
    const Case cases[] = {
        {"--replay fifo.txt", "recording fifo.txt is not a regular file"},
        {"--replay bad.txt", "bad.txt line 2: the seed"},
        {"--replay missing.txt", "missing.txt"},
        {"--replay ok.txt --seed 3", "--seed cannot be given with --replay"},
        {"--replay ok.txt --script s.txt", "--script cannot be given with --replay"},
        {"--replay ok.txt --record again.txt", "--record cannot be given with --replay"},
        {"--replay ok.txt --save existing.db", "existing.db exists"},
        {"--replay ''", "--replay must name a file"},
        {"--headless --frames 1 --record /no/such/folder/r.txt", "--record"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.args);
        const RunResult run = Run(bad.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(bad.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFile(Dir() / "existing.db"), "the player's own file");
}

}  // namespace
}  // namespace tarvokan
