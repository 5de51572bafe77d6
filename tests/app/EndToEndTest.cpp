// Drives the real program the way a player or a tool would: command line, script, save file.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/BackgroundGame.h"
#include "app/ShellText.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan {
namespace {

using test::Quote;
using test::ReadFile;
using test::RunResult;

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
    RunResult Run(const std::string& args) const { return test::RunIn(Dir(), TARVOKAN_BINARY, args); }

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
    ASSERT_EQ(Run("--headless --save s.db --frames 1").exitCode, 0);  // a save of ours, then scribbled on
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

// Lines of the text holding the fragment.
int LinesWith(const std::string& text, const std::string& fragment) {
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(EndToEnd, AFileThatWasNeverASaveIsRefusedAndNothingIsMadeBesideIt) {
    // An export file given as the save by mistake, and any other file of the player's.
    ASSERT_EQ(Run("--headless --save s.db --frames 5").exitCode, 0);
    ASSERT_EQ(Run("--save s.db --export-save export.txt").exitCode, 0);
    std::filesystem::create_directories(Dir() / "home");
    std::filesystem::copy_file(Dir() / "export.txt", Dir() / "home" / "my-save.txt");
    std::ofstream(Dir() / "home" / ".bashrc") << "export PATH=$HOME/bin:$PATH\n";
    for (const char* name : {"home/my-save.txt", "home/.bashrc"}) {
        SCOPED_TRACE(name);
        const std::string before = ReadFile(Dir() / name);
        const RunResult run = Run(std::string("--headless --frames 5 --save ") + name);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(LinesWith(run.err, ""), 1) << run.err;
        EXPECT_NE(run.err.find("is not a save of the game"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(Dir() / name), before);
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir() / "home")) files += entry.exists() ? 1 : 0;
    EXPECT_EQ(files, 2) << "no lock file, analytics or copy beside them";
}

TEST_F(EndToEnd, ASaveMessageIsSaidOnceWithOrWithoutTheDebugLog) {
    ASSERT_EQ(Run("--headless --save s.db --frames 1").exitCode, 0);  // a save of ours, then scribbled on
    for (const char* extra : {"", " --verbose"}) {
        SCOPED_TRACE(extra);
        std::ofstream(SavePath()) << "this is no database\n";
        const RunResult run = Run(std::string("--headless --skip-tutorial --save s.db --frames 5") + extra);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(LinesWith(run.err, "was damaged"), 1) << run.err;
    }
}

TEST_F(EndToEnd, AVibrationIsADebugLineThatOnlyVerboseShows) {
    // A fresh save opens on the starter's egg, and a tap on it vibrates.
    WriteScript("tap.txt", "at 0.5 tap 540 900\n");
    struct Case {
        const char* extra;
        bool shown;
    };
    for (const Case& c : {Case{"", false}, Case{" --verbose", true}}) {
        SCOPED_TRACE(c.extra);
        std::filesystem::remove(SavePath());
        const RunResult run =
            Run(std::string("--headless --skip-tutorial --save s.db --script tap.txt --frames 60") + c.extra);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(LinesWith(run.err, "haptics: light impact"), c.shown ? 1 : 0) << run.err;
    }
}

TEST_F(EndToEnd, BadInputStopsWithOneLineAndExitCodeTwo) {
    std::ofstream(Dir() / "plain-file") << "x";
    WriteScript("bad.txt", "at 1 key G\nat 2 wiggle\n");
    WriteScript("nowhere.txt", "at 1 tap noSuchView.noSuchButton\n");
    // Ends a run whose frame count was not understood, so that a missed check fails rather than hangs.
    WriteScript("quit.txt", "at 0.1 quit\n");
    WriteScript("far.txt", "at 1e18 quit\n");
    std::ofstream(Dir() / "big.txt") << "at 1 key G\n";
    std::filesystem::resize_file(Dir() / "big.txt", 16u * 1024 * 1024 + 1);
    std::filesystem::create_directory(Dir() / "folder");
    struct Case {
        std::string args;
        std::string expected;
        // A command-line error points at the help rather than printing it.
        bool commandLine;
    };
    const std::string game = "--headless --skip-tutorial --save s.db ";
    const Case cases[] = {
        {"--headless --save plain-file/s.db --frames 2", "plain-file", false},
        {"--headless --no-such-flag", "--no-such-flag", true},
        {"--headless --save s.db --script bad.txt --frames 2", "script line 2: at 2 wiggle", false},
        {"--headless --save s.db --script nowhere.txt --frames 2", "script line 1: at 1 tap noSuchView.noSuchButton",
         false},
        {"--headless --save s.db --script missing.txt --frames 2", "missing.txt", false},
        {"--headless --skip-tutorial --save '' --frames 2", "--save", true},
        {game + "--script quit.txt --frames ''", "--frames", true},
        {game + "--script quit.txt --frames 99999999999999999999", "--frames", true},
        {game + "--frames 2 --dt 1e-300", "--dt", true},
        {game + "--frames 2 --seed -1", "--seed", true},
        {game + "--frames 2 --seed 18446744073709551616", "--seed", true},
        {game + "--frames 2 --script folder", "--script", true},
        {game + "--frames 2 --screenshot /dev/full", "--screenshot", true},
        {game + "--frames 2 --script big.txt", "big.txt is larger than 16777216 bytes", false},
        {game + "--frames 2 --script far.txt", "script line 1: at 1e18 quit: the time is after the last frame", false},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << "\n" << run.err;
        EXPECT_EQ(run.err.find("try --help") != std::string::npos, c.commandLine) << c.args << "\n" << run.err;
        // A stop after the save opened still closes it whole.
        EXPECT_EQ(run.err.find("could not fold"), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_FALSE(std::filesystem::exists(Dir() / "s.db-wal")) << c.args;
    }
}

TEST_F(EndToEnd, AGameThatCannotSaveSaysSoAtQuitAndExitsThree) {
    // A cap on the size of every file the game writes stands for a full disk: the first presses are
    // saved, the later ones cannot be.
    std::string script;
    for (int press = 0; press < 40; ++press) script += "at " + std::to_string(0.1 + 0.1 * press) + " key G\n";
    WriteScript("gold.txt", script);
    const std::filesystem::path err = Dir() / "stderr.txt";
    for (const char* extra : {"", " --verbose"}) {
        SCOPED_TRACE(extra);
        std::filesystem::remove(SavePath());
        const std::string command = "cd " + Quote(Dir()) + " && sh -c \"ulimit -f 80; exec " + Quote(TARVOKAN_BINARY) +
                                    " --headless --skip-tutorial --save s.db --script gold.txt --frames 300" + extra +
                                    "\" 2>" + Quote(err);
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << ReadFile(err);
        EXPECT_NE(ReadFile(err).find("your progress was not saved: "), std::string::npos) << ReadFile(err);
        // Said once, in the player's words: the store's own line of it stays in the debug log.
        EXPECT_EQ(LinesWith(ReadFile(err), "changes could not be written"), 1) << ReadFile(err);
        // What did reach the file is a whole save.
        ASSERT_EQ(StoredValue("goldStash").first, "double");
        EXPECT_LT(std::stod(StoredValue("goldStash").second), 4000.0);
    }
}

TEST_F(EndToEnd, AScreenshotCutShortByAFullDiskIsAnError) {
    // 60 kB a file: room for the save, not for the screenshot of a whole frame (over 100 kB).
    const std::filesystem::path err = Dir() / "stderr.txt";
    const std::string command = "cd " + Quote(Dir()) + " && sh -c \"ulimit -f 120; exec " + Quote(TARVOKAN_BINARY) +
                                " --headless --skip-tutorial --save s.db --frames 2 --screenshot shot.png\" 2>" +
                                Quote(err);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << ReadFile(err);
    EXPECT_EQ(LinesWith(ReadFile(err), "screenshot failed: cannot write shot.png: File too large"), 1) << ReadFile(err);
    EXPECT_FALSE(std::filesystem::exists(Dir() / "shot.png")) << "the cut-short screenshot was left behind";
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
    test::BackgroundGame game("exec env XDG_DATA_HOME=" + Quote(Dir() / "data") + " " + Quote(TARVOKAN_BINARY) +
                              " --headless --verbose --dt 0.02 --save " + Quote(SavePath()));
    ASSERT_TRUE(game.Started());
    // Once its first frame has run, the game is asked to stop.
    ASSERT_TRUE(game.AwaitLine("start-up: first frame")) << game.Err();
    const int status = game.Stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << game.Err();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(StoredValue("totalPlayTime").first, "float");
}

TEST_F(EndToEnd, AClosedTerminalSavesLikeATerminationRequest) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGTERM, "SIGTERM"}, Case{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SavePath());
        test::BackgroundGame game("exec " + Quote(TARVOKAN_BINARY) + " --headless --skip-tutorial --verbose --dt 0.02 --save " +
                                  Quote(SavePath()));
        ASSERT_TRUE(game.Started());
        // Its first frame has counted play time when it says so.
        ASSERT_TRUE(game.AwaitLine("start-up: first frame")) << game.Err();
        const int status = game.Stop(c.signal);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(game.Err().find("stopped by a signal; saving"), std::string::npos) << game.Err();
        // The quit's save: the play time and the moment of leaving are in the file.
        EXPECT_EQ(StoredValue("totalPlayTime").first, "float");
        EXPECT_GT(std::stod(StoredValue("totalPlayTime").second), 0.0);
        EXPECT_EQ(StoredValue("savedDateTime").first, "datetime");
    }
}

TEST_F(EndToEnd, AnUpgradeIsInTheSaveAtOnceEvenIfTheGameIsKilled) {
    // A fresh save opens on the starter's egg: eleven taps hatch it, and its continue button (which
    // exists only once the egg does, so the script aims at its place) returns to the gym.
    std::string script;
    for (int tap = 0; tap < 11; ++tap) script += "at " + std::to_string(0.1 + 0.1 * tap) + " tap 540 900\n";
    script += "at 5.5 tap 540 1750\nat 5.7 key G\nat 5.9 tap incomeGymUI.gymButton\n";
    WriteScript("upgrade.txt", script);
    test::BackgroundGame game("exec " + Quote(TARVOKAN_BINARY) + " --headless --skip-tutorial --dt 0.02 --save " +
                                  Quote(SavePath()) + " --script " + Quote(Dir() / "upgrade.txt"),
                              Dir());
    ASSERT_TRUE(game.Started());
    // The script runs as fast as the machine allows; the game is killed as soon as the level is in the file.
    game.Await([&] { return StoredValue("IncomegymLevel").second == "1"; });
    game.Stop(SIGKILL);
    EXPECT_EQ(StoredValue("IncomegymLevel"), (std::pair<std::string, std::string>{"int", "1"})) << game.Err();
    // No global save ran since the start's: the play time it writes is still none.
    EXPECT_EQ(StoredValue("totalPlayTime").second, "0.0");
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

// Script lines for a player who taps one point every `step` seconds from `from` to `to`: how one gets
// through a dialogue (each tap shows the rest of a line, or goes on to the next).
std::string TapsAt(double from, double to, int x, int y, double step = 0.3) {
    std::string lines;
    for (double t = from; t <= to + 1e-9; t += step) {
        lines += "at " + std::to_string(t) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return lines;
}

// The tutorial's analytics strings in analytics.jsonl, "+name" when started and "-name" when completed.
std::vector<std::string> TutorialSteps(const std::string& analytics) {
    std::vector<std::string> steps;
    std::istringstream lines(analytics);
    std::string line;
    const std::string key = "\"missionName\":\"";
    while (std::getline(lines, line)) {
        const bool started = line.find("\"call\":\"missionStarted\"") != std::string::npos;
        const bool completed = line.find("\"call\":\"missionCompleted\"") != std::string::npos;
        const std::size_t at = line.find(key);
        if ((!started && !completed) || at == std::string::npos) continue;
        const std::size_t begin = at + key.size();
        steps.push_back((started ? "+" : "-") + line.substr(begin, line.find('"', begin) - begin));
    }
    return steps;
}

TEST_F(EndToEnd, AScriptedNewPlayerIsLedThroughTheWholeTutorialAcrossTwoRestarts) {
    // Floor, menu title and arena: points that press nothing, where taps only move the dialogue on.
    constexpr int kFloorX = 300, kFloorY = 640, kTitleX = 300, kTitleY = 90, kArenaX = 540, kArenaY = 1000;
    const std::string save = " --headless --save " + Quote(SavePath());
    const std::filesystem::path analytics = Dir() / "analytics.jsonl";

    // First run: the egg, the welcome, the upgrade lesson; the player leaves during the level-up lesson.
    std::string first;
    for (int tap = 0; tap < 11; ++tap) first += "at " + std::to_string(0.5 + 0.3 * tap) + " tap 540 900\n";
    first += "at 7.0 tap eggHatching.continueButton\n" + TapsAt(8.0, 10.4, kFloorX, kFloorY);
    first += "at 11.0 tap incomeGymUI.gymButton\n";
    WriteScript("first.txt", first);
    RunResult run = Run(save + " --script first.txt --frames 720");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredValue("activeTutorialStep"), (std::pair<std::string, std::string>{"enum", "3"}));
    EXPECT_EQ(StoredValue("IncomegymLevel").second, "1");

    // Second run resumes the level-up lesson; the experience key stands for a while of training. The
    // player leaves when the battle lesson is about to begin.
    std::string second = TapsAt(0.5, 3.0, kFloorX, kFloorY) + "at 12.0 key E\n" + TapsAt(12.5, 14.0, kFloorX, kFloorY);
    second += "at 14.5 tap dinoUI.dinoButton\n" + TapsAt(15.2, 20.0, kTitleX, kTitleY);
    WriteScript("second.txt", second);
    run = Run(save + " --script second.txt --frames 1260");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredValue("activeTutorialStep").second, "6");

    // Third run: a stored StartBattle resumes as the menu lesson, and the player plays on to the end.
    std::string third = TapsAt(0.5, 2.0, kFloorX, kFloorY) + "at 2.5 tap dinoUI.dinoButton\n";
    third += TapsAt(3.2, 8.5, kTitleX, kTitleY) + "at 9.0 tap dinoUI.dinoSelectUIs.0.battleButton\n";
    third += TapsAt(10.0, 25.0, kArenaX, kArenaY, 0.25) + "at 26.0 tap battleUI.battleCompleteUI.continueButton\n";
    third += "at 27.0 tap dinoUI.dinoButton\nat 28.0 tap dinoUI.dinoSelectUIs.0.battleButton\n";
    for (double t = 29.5; t < 55.0; t += 2.0) {
        third += TapsAt(t, t + 1.75, kArenaX, kArenaY, 0.25);
        third += "at " + std::to_string(t + 1.85) + " tap battleUI.ability0.abilityButton\n";
    }
    third += "at 56.0 tap battleUI.battleCompleteUI.continueButton\nat 57.0 tap dinoUI.dinoButton\n";
    third += TapsAt(58.0, 60.0, kTitleX, kTitleY) + "at 60.5 tap dinoUI.dinoSelectUIs.0.prestigeButton\n";
    third += "at 61.5 tap dinoUI.prestigeUI.confirmOneButton\nat 62.5 tap dinoUI.backButton\n";
    third += TapsAt(63.5, 67.0, kFloorX, kFloorY);
    WriteScript("third.txt", third);
    run = Run(save + " --script third.txt --frames 4100 --screenshot finished.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredValue("activeTutorialStep").second, "12");
    EXPECT_EQ(StoredValue("IguanodonnumPrestiges").second, "1");
    EXPECT_EQ(StoredValue("battlesWon").second, "2");

    // A resumed step reports nothing again; every advance reports the new step before the old one.
    const std::vector<std::string> expected = {
        "+01Welcome",     "+02UpgradeGym",  "-01Welcome",     "+03LevelUp",     "-02UpgradeGym",
        "+04DinoMenu",    "-03LevelUp",     "+05UnlockEggs",  "-04DinoMenu",    "+06StartBattle",
        "-05UnlockEggs",  "+05UnlockEggs",  "-04DinoMenu",    "+06StartBattle", "-05UnlockEggs",
        "+07HowToBattle", "-06StartBattle", "+08EarnFossils", "-07HowToBattle", "+09UseEnergy",
        "-08EarnFossils", "+10Prestige",    "-09UseEnergy",   "+11Goodbye",     "-10Prestige",
        "+11Goodbye",     "+12Finished",    "-11Goodbye"};
    EXPECT_EQ(TutorialSteps(ReadFile(analytics)), expected);
}

// A variable of the environment the game is started with, for as long as the test needs it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedEnvironment() { ::unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
};

// Hatches the starter of a fresh save, then plays on in the gym.
std::string HatchScript() {
    std::string script;
    for (int tap = 0; tap < 11; ++tap) script += "at " + std::to_string(0.5 + 0.3 * tap) + " tap 540 900\n";
    return script + "at 7.0 tap eggHatching.continueButton\n";
}

// 86 characters of the allowed kinds, with a run in the middle that no other output of the game has.
std::string AdSdkKey() {
    std::string key(86, 'a');
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = "abcdefghijklmnopqrstuvwxyz0123456789-_"[i % 38];
    return key.replace(40, 8, "K3y-SeCr");
}

// A minute in the gym brings one card; closing it restarts the count; the key and the raw machine id
// never show in the game's output or files.
TEST_F(EndToEnd, AHouseAdComesAfterAMinuteInTheGymAndItsCloseButtonRestartsTheCount) {
    const ScopedEnvironment key("TARVOKAN_AD_SDK_KEY", AdSdkKey());
    WriteScript("ad.txt", HatchScript() + "at 62.5 tap adCard.closeButton\n");
    const RunResult run = Run("--headless --verbose --skip-tutorial --save s.db --script ad.txt --frames 7300");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LinesWith(run.err, "Called LoadAds"), 1) << run.err;
    EXPECT_EQ(LinesWith(run.err, "mediation not started"), 0) << run.err;
    // Shown at 60 s, closed at 62.5 s; the next needs a full minute more, so none by 121.7 s.
    EXPECT_EQ(LinesWith(run.err, "ads: house interstitial shown"), 1) << run.err;
    EXPECT_EQ(LinesWith(run.err, "ads: house interstitial closed"), 1) << run.err;

    std::vector<std::string> secrets = {"K3y-SeCr"};
    const std::string machineId = ReadFile("/etc/machine-id");
    if (machineId.size() >= 32) secrets.push_back(machineId.substr(0, 32));
    std::vector<std::filesystem::path> written = {SavePath(), Dir() / "analytics.jsonl"};
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
        if (entry.is_regular_file() && entry.path().filename().string().rfind("s.db", 0) == 0) {
            written.push_back(entry.path());
        }
    }
    for (const std::string& secret : secrets) {
        EXPECT_EQ(run.err.find(secret), std::string::npos);
        EXPECT_EQ(run.out.find(secret), std::string::npos);
        for (const std::filesystem::path& file : written) {
            EXPECT_EQ(ReadFile(file).find(secret), std::string::npos) << file;
        }
    }
}

TEST_F(EndToEnd, AdsOffOrFailingShowNoCardAndEachFailureIsTriedAgainTwoSecondsLater) {
    const ScopedEnvironment key("TARVOKAN_AD_SDK_KEY", AdSdkKey());
    WriteScript("hatch.txt", HatchScript());
    const std::string args = "--headless --verbose --skip-tutorial --save s.db --script hatch.txt --frames 3900";
    struct Case {
        const char* failure;  // TARVOKAN_AD_FAIL
        const char* extra;
        const char* logged;
        int lines;  // of `logged` in 65 s
    };
    const Case cases[] = {
        // The load fails every 2.5 s from the start on: the 26th would end on frame 3900, just past the run.
        {"load", "", "failed to load", 25},
        // Shown at 60 s, then 62 s and 64 s, failing each time.
        {"display", "", "failed to display", 3},
        {"", " --ads off", "ads: loading", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failure) + c.extra);
        std::filesystem::remove(SavePath());
        const ScopedEnvironment failure("TARVOKAN_AD_FAIL", c.failure);
        const RunResult run = Run(args + c.extra);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(LinesWith(run.err, c.logged), c.lines) << run.err;
        EXPECT_EQ(LinesWith(run.err, "ads: house interstitial shown"), 0) << run.err;
    }

    // A misspelt failure or setting is refused before the game starts.
    {
        const ScopedEnvironment failure("TARVOKAN_AD_FAIL", "sometimes");
        const RunResult run = Run("--headless --save s.db --frames 2");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("TARVOKAN_AD_FAIL must be load or display"), std::string::npos) << run.err;
    }
    const RunResult run = Run("--headless --save s.db --frames 2 --ads maybe");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--ads must be on or off"), std::string::npos) << run.err;

    // The cards are content: a bad file stops the start with one line, before the save is touched.
    std::filesystem::copy(std::filesystem::path(TARVOKAN_SOURCE_DIR) / "assets", Dir() / "assets",
                          std::filesystem::copy_options::recursive);
    std::ofstream(Dir() / "assets" / "content" / "ads.json", std::ios::trunc) << R"({"cards": []})";
    std::filesystem::remove(SavePath());
    const ScopedEnvironment assets("TARVOKAN_ASSETS", (Dir() / "assets").string());
    const RunResult bad = Run("--headless --save s.db --frames 2");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(LinesWith(bad.err, "ads.json: cards: must list at least 3 cards"), 1) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// A new game's way to the settings: eleven taps hatch the starter's egg, its continue button (which
// exists only once the egg does, so the script aims at its place) returns to the gym, and the header's
// gear opens the screen.
std::string HatchAndOpenSettings() {
    std::string script;
    for (int tap = 0; tap < 11; ++tap) script += "at " + std::to_string(0.1 + 0.1 * tap) + " tap 540 900\n";
    return script + "at 5.5 tap 540 1750\nat 6.5 tap headerCanvas.optionsButton\n";
}

// One pixel of a PNG as 0xRRGGBB; 0xffffffff when the file cannot be read.
std::uint32_t PixelOf(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr) return 0xffffffffu;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) return 0xffffffffu;
    std::uint32_t pixel = 0xffffffffu;
    if (x >= 0 && y >= 0 && x < rgb->w && y < rgb->h) {
        const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
        pixel &= 0xffffffu;
    }
    SDL_FreeSurface(rgb);
    return pixel;
}

TEST_F(EndToEnd, MutedMusicStaysMutedAfterARestartAndItsSwitchShowsOff) {
    WriteScript("mute.txt",
                HatchAndOpenSettings() + "at 7.0 tap options.musicToggle\nat 7.5 tap options.closeButton\n");
    RunResult run = Run("--headless --skip-tutorial --save s.db --script mute.txt --frames 480");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StoredValue("isMusicMuted"), (std::pair<std::string, std::string>{"bool", "1"}));
    EXPECT_EQ(StoredValue("isSoundMuted"), (std::pair<std::string, std::string>{"bool", "0"}));

    WriteScript("look.txt", "at 0.5 tap headerCanvas.optionsButton\n");
    run =
        Run("--headless --skip-tutorial --save s.db --script look.txt --frames 90 --verbose --screenshot settings.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The start's line reads the playlist's and the bus's own mute states.
    EXPECT_EQ(LinesWith(run.err, "settings: music off, sound effects on, reminders on, pop-ups on, vibrations on"), 1)
        << run.err;
    // The music switch's track is the off colour beside its knob, the sound switch's the on colour.
    const std::filesystem::path shot = Dir() / "settings.png";
    EXPECT_EQ(PixelOf(shot, 910, 695), 0x8fa3abu);
    EXPECT_EQ(PixelOf(shot, 800, 845), 0xffd166u);
}

TEST_F(EndToEnd, ASwitchFlippedInAGameThatIsThenKilledKeepsItsStoredValue) {
    WriteScript("mute.txt",
                HatchAndOpenSettings() + "at 7.0 tap options.musicToggle\nat 7.5 tap options.closeButton\n");
    ASSERT_EQ(Run("--headless --skip-tutorial --save s.db --script mute.txt --frames 480").exitCode, 0);
    ASSERT_EQ(StoredValue("isMusicMuted").second, "1");
    const std::string savedBefore = StoredValue("savedDateTime").second;
    const std::string playedBefore = StoredValue("totalPlayTime").second;

    // The music back on (the debug log says so), then the focus lost: the global save it makes shows
    // that the frames of the flip have been committed. Started again at once, so no away card covers
    // the gear. The start's own save stamps the time too, but only a global save writes the play time.
    WriteScript("unmute.txt",
                "at 0.5 tap headerCanvas.optionsButton\nat 1.0 tap options.musicToggle\nat 1.5 focus lost\n");
    test::BackgroundGame game("exec " + Quote(TARVOKAN_BINARY) + " --headless --skip-tutorial --verbose --dt 0.02 --save " +
                                  Quote(SavePath()) + " --script " + Quote(Dir() / "unmute.txt"),
                              Dir());
    ASSERT_TRUE(game.Started());
    // A read while the game writes finds nothing (the file is busy): only a value read, and a new one, counts.
    game.Await([&] {
        const std::string played = StoredValue("totalPlayTime").second;
        return !played.empty() && played != playedBefore;
    });
    game.Stop(SIGKILL);
    ASSERT_NE(StoredValue("savedDateTime").second, savedBefore) << "the game never lost focus";
    ASSERT_EQ(LinesWith(game.Err(), "settings: music on"), 1) << game.Err();
    EXPECT_EQ(StoredValue("isMusicMuted"), (std::pair<std::string, std::string>{"bool", "1"}));
}

}  // namespace
}  // namespace tarvokan

namespace tarvokan {
namespace {

class LayoutCheckRun : public ::testing::Test {
protected:
    test::RunResult Run(const std::string& args) const { return test::RunIn(scratch.Path(), TARVOKAN_BINARY, args); }
    test::ScratchDirectory scratch;
};

TEST_F(LayoutCheckRun, TheLastFrameOrEveryFrameIsJudgedAndCounted) {
    test::RunResult run = Run("--headless --save s.db --frames 30 --check-layout");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The first egg: its hint (two lines) and its progress panel (four).
    EXPECT_NE(run.out.find("layout: 1 frames, 6 texts, 0 findings"), std::string::npos) << run.out;

    run = Run("--headless --save t.db --frames 30 --check-layout --draw-every-frame");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("layout: 30 frames, 180 texts, 0 findings"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tarvokan
