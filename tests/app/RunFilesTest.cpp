// A file the run writes is refused, before anything is read or written, when it is the save, one of the
// files the game keeps beside it, an input or another output: by the same file (a hard link, a link),
// or by the same path once resolved (a file not there yet).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::app {
namespace {

namespace fs = std::filesystem;

// Sets XDG_DATA_HOME for the test and puts the old value back.
class DataHome {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. The variable belongs to the whole process, so the parser called in this same
    // process sees the new folder.
    explicit DataHome(const fs::path& folder) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() {
        if (old_) {
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    // A copy would put the variable back a second time, possibly in the middle of another test.
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    // Empty when the variable was not set at all, which differs from set to an empty string; the
    // destructor unsets it in the first case and restores the text in the second.
    std::optional<std::string> old_;
};

// Whether the parse gave options, and what it said on stderr.
std::pair<bool, std::string> ParseSaying(const std::vector<std::string>& args) {
    // The parser gets its arguments as main would, program name first, so two arguments give a
    // count of 3. The pointers borrow from args, which outlives the call.
    std::vector<const char*> argv = {"tarvokan"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    ::testing::internal::CaptureStderr();
    const CommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // Capture ends before the expectation below, so that a failure message of the test itself does
    // not end up in the captured text.
    const std::string said = ::testing::internal::GetCapturedStderr();
    // A parse has two acceptable outcomes here: options to run with, or exit code 2 for a refused
    // command line.
    EXPECT_TRUE(parsed.options || parsed.exitCode == 2) << said;
    return {parsed.options.has_value(), said};
}

// Builds a folder of real files and links, parses command lines that must be refused and some that
// must pass, then checks that parsing left the disk alone. No game is started: the decision is
// made entirely in the parser.
TEST(RunFiles, AnOutputThatIsTheSaveItsFilesAnInputOrAnotherOutputIsRefusedInOneLine) {
    const test::ScratchDirectory scratch;
    const fs::path dir = scratch.Path();
    // Points the player's own save at data/tarvokan/save.db in the scratch folder, so the cases
    // that name it do not depend on the machine's real one. Declared after scratch, it restores
    // the variable before the folder goes.
    const DataHome home(dir / "data");
    fs::create_directories(dir / "data" / "tarvokan");
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "sub");
    // Each file holds its own name as content, which lets the last check tell whether s.db was
    // overwritten.
    for (const char* name : {"s.db", "real/t.db", "script.txt", "r.txt", "a.out", "data/tarvokan/save.db"}) {
        std::ofstream(dir / name) << name;
    }
    // A hard link shares no part of its path with the save, so comparing resolved paths would miss
    // it; only the identity of the file gives it away.
    fs::create_hard_link(dir / "s.db", dir / "hard.db");
    fs::create_symlink(dir / "s.db", dir / "link.db");
    // The link and its target are in different folders. The log belongs beside the target, which
    // is why the case below names real/t.db-wal and not a file next to the link.
    fs::create_symlink(dir / "real" / "t.db", dir / "t-link.db");
    fs::create_hard_link(dir / "a.out", dir / "a-hard.out");
    // A link to nowhere: writing through it makes the save's log.
    fs::create_symlink(dir / "s.db-wal", dir / "dangling.png");
    const std::string save = (dir / "s.db").string();
    const auto at = [&dir](const char* name) { return (dir / name).string(); };
    // A real content file of the game. It is only named on a command line, and the parse must
    // refuse it before anything is written.
    const std::string gyms = (fs::path(TARVOKAN_ASSET_DIR) / "content" / "gyms.json").string();

    struct Case {
        // The name labels the case in a failure; said is a fragment the message must contain,
        // enough to show that the refusal came for the expected reason.
        const char* name;
        std::vector<std::string> args;
        const char* said;
    };
    const std::vector<Case> refused = {
        {"a screenshot onto the save", {"--save", save, "--screenshot", save}, "is the same file as the save"},
        {"a recording onto the save", {"--save", save, "--record", save}, "is the same file as the save"},
        {"a hard link of the save", {"--save", save, "--screenshot", at("hard.db")}, "is the same file as the save"},
        {"a link to the save", {"--save", save, "--record", at("link.db")}, "is the same file as the save"},
        {"the save's log, not there yet", {"--save", save, "--screenshot", at("s.db-wal")}, "write-ahead log"},
        {"a link to nowhere that makes the log", {"--save", save, "--screenshot", at("dangling.png")}, "write-ahead log"},
        {"the lock file by a roundabout path", {"--save", save, "--record", at("sub/../s.db.lock")}, "lock file"},
        {"the index", {"--save", save, "--screenshot", at("s.db-shm")}, "log index"},
        {"the journal", {"--save", save, "--screenshot", at("s.db-journal")}, "journal"},
        {"analytics beside the save", {"--save", save, "--record", at("analytics.jsonl")}, "analytics.jsonl"},
        {"the device id beside the save", {"--save", save, "--screenshot", at("device-id")}, "device-id"},
        {"a name of the copies set aside", {"--save", save, "--screenshot", at("s.db.damaged-2027.png")}, "damaged copies"},
        {"the log beside a linked save's file", {"--save", at("t-link.db"), "--screenshot", at("real/t.db-wal")},
         "write-ahead log"},
        {"the export onto the save", {"--save", save, "--export-save", at("hard.db")}, "is the same file as the save"},
        {"the export onto the player's own save", {"--save", save, "--export-save", at("data/tarvokan/save.db")},
         "is the same file as the save"},
        {"the icon onto the player's own save", {"--write-icon", at("data/tarvokan/save.db")}, "the save"},
        {"a recording over the script", {"--save", save, "--script", at("script.txt"), "--record", at("script.txt")},
         "--script"},
        {"a screenshot over the recording replayed", {"--replay", at("r.txt"), "--screenshot", at("r.txt")}, "--replay"},
        {"two outputs of one name", {"--save", save, "--screenshot", at("x.png"), "--record", at("sub/../x.png")},
         "--screenshot"},
        {"a screenshot over the game's content", {"--save", save, "--screenshot", gyms}, "content file"},
        {"the save over its own script", {"--save", at("script.txt"), "--script", at("script.txt")}, "--script"},
        {"the save over the file imported", {"--save", at("r.txt"), "--import-save", at("r.txt")}, "--import-save"},
        {"the chart over the CSV", {"simulate", "--strategy", "idle", "--csv", at("a.out"), "--plot", at("sub/../a.out")},
         "simulate --csv"},
        {"the chart over a hard link of the CSV",
         {"simulate", "--strategy", "idle", "--csv", at("a.out"), "--plot", at("a-hard.out")}, "simulate --csv"},
        {"the CSV onto the player's own save", {"simulate", "--strategy", "idle", "--csv", at("data/tarvokan/save.db")},
         "the save"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const auto [parsed, said] = ParseSaying(c.args);
        EXPECT_FALSE(parsed);
        // Exactly one newline means one complete line, so a second complaint or a usage text would
        // fail here.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    // Names that only look alike are files of their own.
    const std::vector<std::vector<std::string>> accepted = {
        {"--save", save, "--screenshot", at("s.db.png")},
        {"--save", save, "--export-save", at("s.db.txt")},
        {"--save", save, "--screenshot", at("shot.png"), "--record", at("r2.txt")},
        {"simulate", "--strategy", "idle", "--csv", at("run.csv"), "--plot", at("run.png")},
    };
    // The first two names begin with the save's name but are not among the files kept beside it,
    // so a plain prefix match would wrongly refuse them.
    for (const auto& args : accepted) {
        const auto [parsed, said] = ParseSaying(args);
        EXPECT_TRUE(parsed) << args.back() << ": " << said;
    }
    // Nothing was written or moved by the checks.
    EXPECT_FALSE(fs::exists(dir / "s.db-wal"));
    // One word is the whole content written above, so reading a single word is enough to compare.
    std::ifstream in(dir / "s.db");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "s.db");
}

}  // namespace
}  // namespace tarvokan::app
