// Drives the real program the way a player or a tool would: command line, script, save file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/ScratchDirectory.h"

namespace tarvokan {
namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EndToEnd : public ::testing::Test {
protected:
    std::filesystem::path Dir() const { return scratch.Path(); }
    std::filesystem::path SavePath() const { return Dir() / "s.db"; }

    std::filesystem::path WriteScript(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = Dir() / name;
        std::ofstream(file) << text;
        return file;
    }

    // Runs the game with these arguments; the environment gets XDG_DATA_HOME inside the scratch dir.
    RunResult Run(const std::string& args) const {
        const std::filesystem::path out = Dir() / "stdout.txt";
        const std::filesystem::path err = Dir() / "stderr.txt";
        const std::string command = "cd " + Quote(Dir()) + " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" +
                                    Quote(Dir() / "data") + " " + Quote(TARVOKAN_BINARY) + " " + args + " >" +
                                    Quote(out) + " 2>" + Quote(err);
        const int status = std::system(command.c_str());
        RunResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        return result;
    }

    // type and value of one key, read with SQLite as the sqlite3 client would.
    std::pair<std::string, std::string> StoredValue(const std::string& key) const {
        sqlite3* db = nullptr;
        std::pair<std::string, std::string> found;
        if (sqlite3_open_v2(SavePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM save WHERE key = ?", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                found.first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                found.second = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return found;
    }

    test::ScratchDirectory scratch;
};

TEST_F(EndToEnd, ThreeGoldKeysShowOnTheHudAndStayInTheSave) {
    const auto script = WriteScript("g3.txt", "at 0.5 key G\nat 1.0 key G\nat 1.5 key G\n");
    const RunResult run = Run("--headless --save s.db --script g3.txt --frames 120 --screenshot hud.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(Dir() / "hud.png"));
    EXPECT_EQ(StoredValue("goldStash"), (std::pair<std::string, std::string>{"double", "300.0"}));
    EXPECT_EQ(StoredValue("savedDateTime").first, "datetime");

    // The second run starts from 300: one more key makes 400.
    WriteScript("g1.txt", "at 0.1 key G\n");
    ASSERT_EQ(Run("--headless --save s.db --script g1.txt --frames 30").exitCode, 0);
    EXPECT_EQ(StoredValue("goldStash").second, "400.0");
}

TEST_F(EndToEnd, ADamagedSaveIsSetAsideAndANewGameStarts) {
    const std::string garbage = "this is no database, just a scribbled file\n";
    std::ofstream(SavePath()) << garbage;
    const RunResult run = Run("--headless --save s.db --frames 5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
        if (entry.path().filename().string().rfind("s.db.damaged-", 0) == 0) {
            ++asideCount;
            EXPECT_EQ(ReadFile(entry.path()), garbage);
        }
    }
    EXPECT_EQ(asideCount, 1);
    EXPECT_EQ(StoredValue("goldStash").second, "0.0");
}

TEST_F(EndToEnd, BadInputStopsWithOneLineAndExitCodeTwo) {
    std::ofstream(Dir() / "plain-file") << "x";
    WriteScript("bad.txt", "at 1 key G\nat 2 wiggle\n");
    WriteScript("nowhere.txt", "at 1 tap noSuchView.noSuchButton\n");
    struct Case {
        std::string args;
        std::string expected;
    };
    const Case cases[] = {
        {"--headless --save plain-file/s.db --frames 2", "plain-file"},
        {"--headless --no-such-flag", "Usage"},
        {"--headless --save s.db --script bad.txt --frames 2", "script line 2: at 2 wiggle"},
        {"--headless --save s.db --script nowhere.txt --frames 2", "script line 1: at 1 tap noSuchView.noSuchButton"},
        {"--headless --save s.db --script missing.txt --frames 2", "missing.txt"},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.args << "\n" << run.err;
    }
}

TEST_F(EndToEnd, ListWidgetsPrintsOnlyPaths) {
    const RunResult run = Run("--headless --save s.db --frames 2 --list-widgets");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    bool sawGold = false;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.find(' '), std::string::npos) << line;
        sawGold = sawGold || line == "resourceUI.goldStashTMP";
    }
    EXPECT_TRUE(sawGold);
    EXPECT_GT(count, 10);
}

TEST_F(EndToEnd, LosingFocusLeavesThreeNotificationsThatTheCommandLists) {
    WriteScript("leave.txt", "at 0.5 focus lost\n");
    ASSERT_EQ(Run("--headless --save s.db --script leave.txt --frames 60 --now 2026-12-23T10:00:00.000Z").exitCode, 0);
    const RunResult listed = Run("--save s.db --notifications");
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("Prestige Time"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("2026-12-24T04:00:00.500Z"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("You're sitting on a ton of wealth!"), std::string::npos);
    // Starting the game again cancels them.
    ASSERT_EQ(Run("--headless --save s.db --frames 2").exitCode, 0);
    EXPECT_NE(Run("--save s.db --notifications").out.find("no pending notifications"), std::string::npos);
}

TEST_F(EndToEnd, TheDefaultSaveIsPrivateAndAnalyticsGoBesideIt) {
    const RunResult run = Run("--frames 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("running headless"), std::string::npos) << run.err;
    const std::filesystem::path save = Dir() / "data" / "tarvokan" / "save.db";
    struct stat info {};
    ASSERT_EQ(::stat(save.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(save.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string analytics = ReadFile(save.parent_path() / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"call\":\"gameStart\""), std::string::npos) << analytics;
}

TEST_F(EndToEnd, ATerminationSignalSavesBeforeExiting) {
    const std::string command = "exec env XDG_DATA_HOME=" + Quote(Dir() / "data") + " " + Quote(TARVOKAN_BINARY) +
                                " --headless --dt 0.02 --save " + Quote(SavePath()) + " 2>/dev/null";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until the game has opened its save, then ask it to stop.
    for (int i = 0; i < 100 && !std::filesystem::exists(SavePath()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(StoredValue("totalPlayTime").first, "float");
}

TEST_F(EndToEnd, AnUpgradeIsInTheSaveAtOnceEvenIfTheGameIsKilled) {
    // A fresh save opens on the starter's egg: eleven taps hatch it, and its continue button (which
    // exists only once the egg does, so the script aims at its place) returns to the gym.
    std::string script;
    for (int tap = 0; tap < 11; ++tap) script += "at " + std::to_string(0.1 + 0.1 * tap) + " tap 540 900\n";
    script += "at 5.5 tap 540 1750\nat 5.7 key G\nat 5.9 tap incomeGymUI.gymButton\n";
    WriteScript("upgrade.txt", script);
    const std::string command = "exec " + Quote(TARVOKAN_BINARY) + " --headless --skip-tutorial --dt 0.02 --save " +
                                Quote(SavePath()) + " --script " + Quote(Dir() / "upgrade.txt") + " 2>/dev/null";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The script runs as fast as the machine allows; wait for the level to reach the file.
    for (int i = 0; i < 200 && StoredValue("IncomegymLevel").second != "1"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(StoredValue("IncomegymLevel"), (std::pair<std::string, std::string>{"int", "1"}));
    // No global save ran: the time of the last save was never written.
    EXPECT_EQ(StoredValue("savedDateTime").first, "");
}

TEST_F(EndToEnd, AScriptedPlayerHatchesTheStarterWinsItsFirstBattleAndKeepsTheReward) {
    // The whole road through the real program: the egg, the menu's Battle button, taps on the arena
    // until the gentle first opponent falls, and the battle-complete menu's continue button.
    std::string script;
    for (int tap = 0; tap < 11; ++tap) script += "at " + std::to_string(0.5 + 0.3 * tap) + " tap 540 900\n";
    script += "at 7.0 tap eggHatching.continueButton\nat 8.0 tap dinoUI.dinoButton\n";
    script += "at 8.8 tap dinoUI.dinoSelectUIs.0.battleButton\n";
    for (int tap = 0; tap < 40; ++tap) script += "at " + std::to_string(10.5 + 0.25 * tap) + " tap 540 1000\n";
    script += "at 23.5 tap battleUI.battleCompleteUI.continueButton\n";
    WriteScript("battle.txt", script);
    const RunResult run =
        Run("--headless --skip-tutorial --save " + Quote(SavePath()) + " --script " + Quote(Dir() / "battle.txt") +
            " --frames 1500");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredValue("battlesWon"), (std::pair<std::string, std::string>{"int", "1"}));
    // The victory pays eight fossils and six gold (six times the starter's income of one), on top of the
    // few gold the gym's fills paid before and after the fight.
    EXPECT_EQ(StoredValue("fossilStash"), (std::pair<std::string, std::string>{"double", "8.0"}));
    EXPECT_GE(std::stod(StoredValue("goldStash").second), 10.0);
}

}  // namespace
}  // namespace tarvokan
