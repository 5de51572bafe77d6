// Kills the real program with SIGKILL at seeded random moments of a busy session, again and again on
// one save, and checks what every kill leaves: a sound file, a clean start that sets nothing aside,
// and no committed value gone back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/ShellText.h"
#include "engine/ScratchDirectory.h"

extern char** environ;

namespace tarvokan {
namespace {

using test::ReadFile;

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// CI kills 25 times; `scripts/crash-test N` sets TARVOKAN_CRASH_KILLS for a full run.
constexpr int kDefaultKills = 25;
constexpr int kMaxKills = 100000;
constexpr std::uint32_t kSeed = 20261223;
// The first fifth of the kills aim at the start, where the save is being created: the first 40 ms, or
// twice the time the game takes to create its file where it starts slower (a sanitizer build). They
// come in rising order, so that each one that finds no save yet gives the next a new creation to hit.
// The rest fall anywhere in the first 1.5 s.
constexpr int kEarlyShare = 5;
constexpr double kEarlyWindowMs = 40.0;
constexpr double kLatestKillMs = 1500.0;
// Rounds of play in the session: 16000 s of game time, some three times what a fast machine plays
// before the latest kill, so the game is busy when it dies (past the end it would idle until killed).
constexpr int kRounds = 2000;
constexpr double kRoundSeconds = 8.0;  // game time of one round
// A clean start takes well under a second, even under the sanitizers; past this it is hung.
constexpr auto kCleanStartLimit = std::chrono::seconds(60);

// Keys whose committed values only ever grow in this session: the gold stash goes up and down, and a
// prestige takes the dinosaur's level back to 0, so they are not among them.
const char* const kGrowingKeys[] = {"HealthgymLevel", "AttackgymLevel",        "SpecialgymLevel", "IncomegymLevel",
                                    "battlesWon",     "IguanodonnumPrestiges", "totalPlayTime"};
// The dinosaur's progress does grow: its prestiges, then its level within the current one.
constexpr const char* kProgress = "Iguanodon prestiges and level";
constexpr double kProgressPerPrestige = 1e6;  // above any level (kMaxDinoLevel is 100009)

using Values = std::map<std::string, double>;

// The number of kills, from TARVOKAN_CRASH_KILLS when set; nullopt (and `error`) when it is not a
// whole number from 1 to kMaxKills.
std::optional<int> KillCount(std::string& error) {
    const char* text = std::getenv("TARVOKAN_CRASH_KILLS");
    if (text == nullptr || text[0] == '\0') return kDefaultKills;
    int kills = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, kills);
    if (failure != std::errc() || stop != end || kills < 1 || kills > kMaxKills) {
        error = std::string("TARVOKAN_CRASH_KILLS: '") + text + "' is not a whole number from 1 to " +
                std::to_string(kMaxKills);
        return std::nullopt;
    }
    return kills;
}

// A session that changes values all the time. On a new save it first hatches the egg (taps that land on
// the gym floor once there is no egg); then each round gives gold and fossils, upgrades the four gyms,
// gains experience, loses focus (a global save), prestiges the dinosaur once it is at its maximum level
// (the taps find an inactive button until then) and wins a battle from the menu. The house ads are off:
// one would cover the screen after a minute of play and swallow every tap after it.
std::string BusySession() {
    std::string script;
    char line[96];
    const auto at = [&](double time, const char* command) {
        std::snprintf(line, sizeof line, "at %.2f %s\n", time, command);
        script += line;
    };
    for (int tap = 0; tap < 11; ++tap) at(0.1 + 0.1 * tap, "tap 540 900");
    at(5.5, "tap 540 1750");  // the hatched egg's continue button, which exists only while the egg does
    for (int round = 0; round < kRounds; ++round) {
        const double t = 6.0 + round * kRoundSeconds;
        at(t, "key G");
        at(t + 0.05, "key G");
        at(t + 0.1, "key F");
        at(t + 0.2, "tap healthGymUI.gymButton");
        at(t + 0.4, "tap attackGymUI.gymButton");
        at(t + 0.6, "tap specialGymUI.gymButton");
        at(t + 0.8, "tap incomeGymUI.gymButton");
        at(t + 0.9, "key E");
        at(t + 1.0, "key E");
        at(t + 1.1, "focus lost");
        at(t + 1.2, "focus gained");
        at(t + 1.4, "tap dinoUI.dinoButton");
        at(t + 1.8, "tap dinoUI.dinoSelectUIs.0.prestigeButton");
        at(t + 2.1, "tap dinoUI.prestigeUI.confirmOneButton");
        at(t + 2.6, "tap dinoUI.dinoSelectUIs.0.battleButton");
        for (int tap = 0; tap < 8; ++tap) at(t + 3.6 + 0.22 * tap, "tap 540 1000");
        at(t + 5.6, "key B");  // wins what the taps have not
        at(t + 7.2, "tap battleUI.battleCompleteUI.continueButton");
    }
    return script;
}

// Moments after the start to kill at, in milliseconds, drawn from a fixed seed.
std::vector<double> KillMoments(int kills, double earlyWindowMs) {
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> early(0.0, earlyWindowMs);
    std::uniform_real_distribution<double> any(0.0, kLatestKillMs);
    const int earlyKills = std::max(1, kills / kEarlyShare);
    std::vector<double> moments;
    for (int i = 0; i < kills; ++i) moments.push_back(i < earlyKills ? early(random) : any(random));
    std::sort(moments.begin(), moments.begin() + std::min(earlyKills, kills));
    return moments;
}

// The real program, started without a shell so that its pid is the one to kill; it dies with the test.
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& args, const fs::path& dataHome, const fs::path& output) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable(*entry);
            if (variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                variable.rfind("XDG_DATA_HOME=", 0) == 0) {
                continue;
            }
            environment.push_back(variable);
        }
        environment.push_back("XDG_DATA_HOME=" + dataHome.string());
        std::vector<std::string> argv = {TARVOKAN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        // Everything the child needs is built before the fork: after it only async-signal-safe calls.
        std::vector<char*> argvPointers;
        for (std::string& arg : argv) argvPointers.push_back(arg.data());
        argvPointers.push_back(nullptr);
        std::vector<char*> environmentPointers;
        for (std::string& variable : environment) environmentPointers.push_back(variable.data());
        environmentPointers.push_back(nullptr);
        const std::string outputPath = output.string();
        const pid_t parent = ::getpid();

        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::dup2(fd, STDOUT_FILENO);
                ::dup2(fd, STDERR_FILENO);
            }
            ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
            ::_exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ > 0 && !Finished()) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // True once the process has ended; its status is then in Status().
    bool Finished() {
        if (finished_) return true;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) finished_ = true;
        return finished_;
    }
    void Wait() {
        if (!finished_ && ::waitpid(pid_, &status_, 0) == pid_) finished_ = true;
    }
    bool WaitAtMost(SteadyClock::duration limit) {
        const auto deadline = SteadyClock::now() + limit;
        while (!Finished() && SteadyClock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return finished_;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    int Status() const { return status_; }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool finished_ = false;
};

// Milliseconds from the start of the game until its new save file appears, or 0 if it never does.
double TimeToCreateSave(const fs::path& directory, const fs::path& dataHome) {
    const fs::path save = directory / "save.db";
    fs::create_directories(directory);
    const std::vector<std::string> args = {"--headless", "--skip-tutorial", "--ads", "off",
                                           "--dt",         "0.02",            "--save", save.string()};
    const auto start = SteadyClock::now();
    GameProcess game(args, dataHome, directory / "output.txt");
    while (!game.Finished() && SteadyClock::now() - start < std::chrono::seconds(10)) {
        if (fs::exists(save)) return Milliseconds(SteadyClock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 0.0;
}

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// What a kill left, as SQLite sees it once it has recovered the files.
struct SaveState {
    bool exists = false;
    // Empty when SQLite finds the recovered file sound and it is either empty or holds its table.
    std::string problem;
    Values values;
};

std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text = "(no answer)";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        text = column != nullptr ? column : "";
    } else {
        text = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return text;
}

// A copy of the save and its journals in `probeDirectory`, to be read there.
fs::path CopyToProbe(const fs::path& save, const fs::path& probeDirectory) {
    std::error_code ignored;
    fs::remove_all(probeDirectory, ignored);
    fs::create_directories(probeDirectory);
    const fs::path probe = probeDirectory / "save.db";
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path from = save.string() + suffix;
        if (fs::exists(from)) fs::copy_file(from, probe.string() + suffix, ignored);
    }
    return probe;
}

// Reads the save through a copy of it and its journals, so that SQLite's recovery (which rolls a hot
// journal back and closes the log into the file) happens to the copy and the game meets the files as
// the kill left them.
SaveState ReadSave(const fs::path& save, const fs::path& probeDirectory) {
    SaveState state;
    if (!fs::exists(save)) return state;
    state.exists = true;
    const fs::path probe = CopyToProbe(save, probeDirectory);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(probe.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return state;
    }
    const std::string verdict = QueryText(db, "PRAGMA integrity_check");
    if (verdict != "ok") {
        state.problem = "integrity check: " + verdict.substr(0, 200);
    } else if (QueryText(db, "PRAGMA page_count") != "0" &&
               QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'save'") != "1") {
        // The game reads an empty file as a new save; a file with pages but no table is neither.
        state.problem = "a database without the save table";
    } else if (QueryText(db, "PRAGMA page_count") != "0") {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM save", -1, &statement, nullptr);
        double prestiges = 0.0;
        double level = 0.0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const double value = sqlite3_column_double(statement, 1);
            for (const char* growing : kGrowingKeys) {
                if (key == growing) state.values[key] = value;
            }
            if (key == "IguanodonnumPrestiges") prestiges = value;
            if (key == "IguanodoncurrentLevel") level = value;
        }
        sqlite3_finalize(statement);
        if (state.values.count("IguanodonnumPrestiges") + state.values.count("totalPlayTime") > 0) {
            state.values[kProgress] = prestiges * kProgressPerPrestige + level;
        }
    }
    sqlite3_close(db);
    return state;
}

// Compares what is in the save now with the highest committed values seen before; reports each one that
// went back or vanished, adds it to `lost`, and raises the marks to the values seen now.
void FindLost(Values& highest, const Values& now, const std::string& when, std::set<std::string>& lost) {
    for (const auto& [key, mark] : highest) {
        const auto found = now.find(key);
        if (found == now.end() || found->second < mark) {
            lost.insert(key);
            ADD_FAILURE() << when << ": " << key << " went back from " << mark << " to "
                          << (found == now.end() ? std::string("nothing") : std::to_string(found->second));
        }
    }
    for (const auto& [key, value] : now) {
        if (highest.count(key) == 0 || value > highest[key]) highest[key] = value;
    }
}

std::set<std::string> SetAsideNames(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) names.insert(name);
    }
    return names;
}

// A report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer in a program's output.
bool HasSanitizerReport(const std::string& output) {
    return output.find("runtime error:") != std::string::npos || output.find("Sanitizer") != std::string::npos;
}

// One line for the log of CI: under $TARVOKAN_TEST_TMP (set by ctest), where scripts/test finds it.
void PrintSummary(const std::string& line, const char* fileName) {
    std::printf("%s\n", line.c_str());
    const char* root = std::getenv("TARVOKAN_TEST_TMP");
    if (root != nullptr && root[0] != '\0') std::ofstream(fs::path(root) / fileName) << line << "\n";
}

TEST(CrashTest, KillsAtRandomMomentsLeaveASoundSaveThatLosesNothingCommitted) {
    const test::ScratchDirectory scratch;
    const fs::path save = scratch.Path() / "save.db";
    const fs::path dataHome = scratch.Path() / "data";
    const fs::path scriptPath = scratch.Path() / "session.txt";
    const fs::path output = scratch.Path() / "output.txt";
    std::ofstream(scriptPath) << BusySession();
    const std::vector<std::string> session = {"--headless", "--skip-tutorial", "--ads",    "off",
                                              "--dt",       "0.02",            "--save",   save.string(),
                                              "--script",   scriptPath.string()};
    const std::vector<std::string> cleanStart = {"--headless", "--skip-tutorial", "--ads",  "off",
                                                 "--frames",   "30",              "--save", save.string()};
    std::string countError;
    const std::optional<int> killCount = KillCount(countError);
    ASSERT_TRUE(killCount.has_value()) << countError;

    int kills = 0;
    int sanitizerReports = 0;
    int unreadable = 0;
    int setAside = 0;
    int failedStarts = 0;
    int lost = 0;
    Values highest;
    const double earlyWindowMs = std::max(kEarlyWindowMs, 2.0 * TimeToCreateSave(scratch.Path() / "timing", dataHome));
    const std::vector<double> moments = KillMoments(*killCount, earlyWindowMs);
    for (int trial = 0; trial < *killCount; ++trial) {
        const std::string when = "kill " + std::to_string(trial + 1) + " at " + std::to_string(moments[trial]) + " ms";
        SCOPED_TRACE(when);
        const std::set<std::string> asideBefore = SetAsideNames(scratch.Path());
        std::set<std::string> lostKeys;
        {
            const auto start = SteadyClock::now();
            GameProcess game(session, dataHome, output);
            ASSERT_TRUE(game.Started());
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<SteadyClock::duration>(Milliseconds(moments[trial])));
            if (game.Finished()) {
                ADD_FAILURE() << "the session ended by itself (" << DescribeStatus(game.Status())
                              << ") before the kill:\n"
                              << ReadFile(output);
            } else {
                game.Kill();
                ++kills;
            }
        }
        if (const std::string said = ReadFile(output); HasSanitizerReport(said)) {
            ++sanitizerReports;
            ADD_FAILURE() << "a sanitizer reported in the session:\n" << said;
        }

        const SaveState killed = ReadSave(save, scratch.Path() / "probe");
        if (!killed.problem.empty()) {
            ++unreadable;
            ADD_FAILURE() << "the kill left " << save << " unsound: " << killed.problem;
        }
        FindLost(highest, killed.values, when + ", in the file it left", lostKeys);

        {
            GameProcess game(cleanStart, dataHome, output);
            ASSERT_TRUE(game.Started());
            if (!game.WaitAtMost(kCleanStartLimit)) {
                game.Kill();
                ADD_FAILURE() << "the clean start did not end within " << kCleanStartLimit.count() << " s";
            }
            if (!WIFEXITED(game.Status()) || WEXITSTATUS(game.Status()) != 0) {
                ++failedStarts;
                ADD_FAILURE() << "the clean start ended with " << DescribeStatus(game.Status()) << ":\n"
                              << ReadFile(output);
            }
        }
        if (const std::string said = ReadFile(output); HasSanitizerReport(said)) {
            ++sanitizerReports;
            ADD_FAILURE() << "a sanitizer reported in the clean start:\n" << said;
        }
        for (const std::string& name : SetAsideNames(scratch.Path())) {
            if (asideBefore.count(name) == 1) continue;
            ++setAside;
            ADD_FAILURE() << "a start set the save aside as " << name << "; the clean start said:\n"
                          << ReadFile(output);
        }
        const SaveState started = ReadSave(save, scratch.Path() / "probe");
        EXPECT_TRUE(started.exists);
        EXPECT_EQ(started.problem, "");
        FindLost(highest, started.values, when + ", after the clean start", lostKeys);
        lost += static_cast<int>(lostKeys.size());
    }

    // The session must have got somewhere for "nothing lost" to mean anything: upgraded, fought and
    // (on a run long enough to reach the maximum level) prestiged.
    EXPECT_GT(highest["IncomegymLevel"], 0.0);
    EXPECT_GT(highest["battlesWon"], 0.0);
    EXPECT_GT(highest[kProgress], 0.0);
    const auto figure = [&](const char* key) { return std::to_string(static_cast<long long>(highest[key])); };
    PrintSummary("crash test: " + std::to_string(kills) + " kills, " + std::to_string(unreadable) + " unreadable, " +
                     std::to_string(setAside) + " set aside, " + std::to_string(failedStarts) + " failed starts, " +
                     std::to_string(lost) + " values lost, " + std::to_string(sanitizerReports) +
                     " sanitizer reports; the save reached income gym level " + figure("IncomegymLevel") + ", " +
                     figure("battlesWon") + " battles won, " + figure("IguanodonnumPrestiges") + " prestiges",
                 "crash-test.summary");
}

// --- The first start on an older save ------------------------------------------------------------------

// A save of the game's first format, from a player well past the lessons the tutorial later brought:
// gym levels, battles and a grown dinosaur, and the step that format always held, 0.
constexpr const char* kVersionOneSave =
    "PRAGMA application_id = 1413567051; PRAGMA user_version = 1;"
    "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
    "INSERT INTO save VALUES ('HealthgymLevel', 'int', 5), ('AttackgymLevel', 'int', 3), ('battlesWon', 'int', 2),"
    " ('IguanodonisUnlocked', 'bool', 1), ('IguanodoncurrentLevel', 'int', 7), ('goldStash', 'double', 500.0),"
    " ('numEggsHatched', 'int', 1), ('activeTutorialStep', 'enum', 0),"
    " ('savedDateTime', 'datetime', '2026-12-23T09:00:00.000Z')";
constexpr int kFinishedStep = 12;
// The kills fall in the first 100 ms, or twice the time the game takes to commit its first start
// where that is longer (a sanitizer build).
constexpr double kFirstStartWindowMs = 100.0;

// What SQLite makes of a save as a kill left it: its format version and stored tutorial step.
struct StartState {
    std::string version;
    std::string step;
};

StartState ReadStartState(const fs::path& save, const fs::path& probeDirectory) {
    StartState state;
    const fs::path probe = CopyToProbe(save, probeDirectory);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(probe.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        state.version = QueryText(db, "PRAGMA user_version");
        state.step = QueryText(db, "SELECT value FROM save WHERE key = 'activeTutorialStep'");
    }
    sqlite3_close(db);
    return state;
}

void WriteVersionOneSave(const fs::path& save) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(save.string() + suffix, ignored);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, kVersionOneSave, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Milliseconds from the start of the game until it has committed its first start on the older save.
double TimeToFirstCommit(const fs::path& directory, const fs::path& dataHome) {
    fs::create_directories(directory);
    const fs::path save = directory / "save.db";
    WriteVersionOneSave(save);
    const std::vector<std::string> args = {"--headless", "--ads", "off", "--dt", "0.02", "--save", save.string()};
    const auto start = SteadyClock::now();
    GameProcess game(args, dataHome, directory / "output.txt");
    while (!game.Finished() && SteadyClock::now() - start < std::chrono::seconds(10)) {
        if (ReadStartState(save, directory / "probe").version == "2") {
            return Milliseconds(SteadyClock::now() - start).count();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return 0.0;
}

TEST(CrashTest, KillsDuringTheFirstStartOnAnOlderSaveNeverStampItWithoutItsMigration) {
    const test::ScratchDirectory scratch;
    const fs::path save = scratch.Path() / "save.db";
    const fs::path dataHome = scratch.Path() / "data";
    const fs::path output = scratch.Path() / "output.txt";
    // The tutorial runs, as for a player: it is what brings the older save's step up to date.
    const std::vector<std::string> firstStart = {"--headless", "--ads", "off",  "--dt",
                                                 "0.02",       "--frames", "1000000", "--save", save.string()};
    const std::vector<std::string> cleanStart = {"--headless", "--ads", "off", "--frames", "30", "--save", save.string()};
    std::string countError;
    const std::optional<int> killCount = KillCount(countError);
    ASSERT_TRUE(killCount.has_value()) << countError;

    const double windowMs = std::max(kFirstStartWindowMs, 2.0 * TimeToFirstCommit(scratch.Path() / "timing", dataHome));
    std::mt19937 random(kSeed + 1);
    std::uniform_real_distribution<double> moment(0.0, windowMs);
    int kills = 0;
    int killsInWindow = 0;  // of them, in the first kFirstStartWindowMs
    int stampedWithoutStep = 0;
    int stillOlder = 0;
    int replayed = 0;
    int failedStarts = 0;
    for (int trial = 0; trial < *killCount; ++trial) {
        const double at = moment(random);
        SCOPED_TRACE("kill " + std::to_string(trial + 1) + " at " + std::to_string(at) + " ms");
        WriteVersionOneSave(save);
        {
            const auto start = SteadyClock::now();
            GameProcess game(firstStart, dataHome, output);
            ASSERT_TRUE(game.Started());
            std::this_thread::sleep_until(start + std::chrono::duration_cast<SteadyClock::duration>(Milliseconds(at)));
            if (game.Finished()) {
                ADD_FAILURE() << "the first start ended by itself (" << DescribeStatus(game.Status()) << "):\n"
                              << ReadFile(output);
                continue;
            }
            game.Kill();
            ++kills;
            if (at < kFirstStartWindowMs) ++killsInWindow;
        }
        // Either the format is stamped and the step with it, or neither: the next start migrates again.
        const StartState killed = ReadStartState(save, scratch.Path() / "probe");
        if (killed.version == "2" && killed.step != std::to_string(kFinishedStep)) {
            ++stampedWithoutStep;
            ADD_FAILURE() << "the kill left a save stamped current with tutorial step " << killed.step;
        } else if (killed.version == "1") {
            ++stillOlder;
        } else if (killed.version != "2") {
            ADD_FAILURE() << "the kill left a save of version '" << killed.version << "'";
        }
        {
            GameProcess game(cleanStart, dataHome, output);
            ASSERT_TRUE(game.Started());
            if (!game.WaitAtMost(kCleanStartLimit)) game.Kill();
            if (!WIFEXITED(game.Status()) || WEXITSTATUS(game.Status()) != 0) {
                ++failedStarts;
                ADD_FAILURE() << "the clean start ended with " << DescribeStatus(game.Status()) << ":\n"
                              << ReadFile(output);
            }
        }
        const StartState started = ReadStartState(save, scratch.Path() / "probe");
        EXPECT_EQ(started.version, "2");
        if (started.step != std::to_string(kFinishedStep)) {
            ++replayed;
            ADD_FAILURE() << "after the clean start the tutorial is at step " << started.step << ", not finished";
        }
    }
    PrintSummary("first start on an older save: " + std::to_string(kills) + " kills in the first " +
                     std::to_string(static_cast<int>(windowMs)) + " ms (" + std::to_string(killsInWindow) +
                     " in the first " + std::to_string(static_cast<int>(kFirstStartWindowMs)) + " ms), " +
                     std::to_string(stampedWithoutStep) +
                     " left it stamped current without its finished tutorial (" + std::to_string(stillOlder) +
                     " left it older, to migrate again), " + std::to_string(replayed) +
                     " replayed the tutorial at the next start, " + std::to_string(failedStarts) + " failed starts",
                 "crash-test-first-start.summary");
}

}  // namespace
}  // namespace tarvokan
