// --export-save and --import-save as a player runs them: the real program on real save files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstring>
#include <limits>
#include <memory>

#include "app/ShellText.h"
#include "core/SaveKeys.h"
#include "core/SaveTransfer.h"
#include "engine/ScratchDirectory.h"
#include "engine/SqliteSaveStore.h"

namespace tarvokan {
namespace {

namespace fs = std::filesystem;
using engine::SaveType;
using engine::SaveValue;
using test::Quote;
using test::ReadFile;
using test::RunResult;

constexpr const char* kNowText = "2026-12-23T10:00:00.000Z";
// The program gets this moment as text through --now and the stores opened here get it parsed, so
// both sides agree on the time and file names stamped with it can be predicted.
const engine::UtcTime kNow = *engine::ParseIso8601(kNowText);

// Compares representations, not values: 0.0 and -0.0 differ here although == calls them equal, so
// even a lost sign bit is noticed.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SaveTransferCommand : public ::testing::Test {
protected:
    fs::path Dir() const { return scratch.Path(); }

    // The program runs inside the scratch directory, so relative names such as a.db in args mean
    // the same files as Dir() / "a.db".
    RunResult Run(const std::string& args) const {
        return test::RunIn(Dir(), TARVOKAN_BINARY, std::string("--now ") + kNowText + " " + args);
    }

    // Opens with the game's own schema. A failure is recorded but does not stop the test, so
    // callers assert on the pointer before using it. While the store is open the program finds
    // that save busy, so it has to be closed before a run that needs the file.
    std::unique_ptr<engine::SqliteSaveStore> Open(const fs::path& save) {
        engine::SaveOpenResult opened = engine::SqliteSaveStore::Open(save, GameSaveSchema(), log, kNow);
        EXPECT_EQ(opened.status, engine::SaveOpenResult::Status::Ok) << opened.message;
        // The store is a member of a local result, which is not moved implicitly on return, and a
        // unique_ptr cannot be copied.
        return std::move(opened.store);
    }

    // A save with these values, closed.
    void MakeSave(const fs::path& save, const std::vector<SaveRow>& rows) {
        auto store = Open(save);
        // Leaves only this helper on failure; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(store);
        for (const SaveRow& row : rows) store->Write(row.key, row.value);
        store->Flush();
        ASSERT_TRUE(store->Close());
    }

    // Every file of the scratch directory whose name starts so.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        // The order of directory entries is unspecified, so callers check the number found before
        // they use the first. Searching backwards from position 0 can match only at the start of a
        // name.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Dir())) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    // Handed to every store opened here; as a fixture member it outlives the stores that tests
    // hold in local variables.
    engine::DebugLog log;
    test::ScratchDirectory scratch;
};

// Real and Whole zero the field their type does not use, so a round trip can compare both fields
// whatever the type.
SaveRow Real(const char* key, SaveType type, double value) { return {key, SaveValue{type, 0, value}}; }
SaveRow Whole(const char* key, SaveType type, std::int64_t value) { return {key, SaveValue{type, value, 0.0}}; }

// Values that a careless text format would damage: 0.1 + 0.2 is 0.30000000000000004 and not 0.3, a
// third has no finite decimal form, and the smallest denormal turns to zero if precision is lost.
// 4000 is the highest level accepted, and the enum is negative to carry a sign. The time is one
// hour before kNow.
std::vector<SaveRow> PlayedRows() {
    return {
        Whole("savedDateTime", SaveType::DateTime, kNow.millis - 3'600'000),
        Real("totalPlayTime", SaveType::Float, static_cast<double>(1234.567f)),
        Real("goldStash", SaveType::Double, 0.1 + 0.2),
        Real("fossilStash", SaveType::Double, 98765.4321e200),
        Real("IguanodoncurrentXP", SaveType::Double, 1.0 / 3.0),
        Real("IguanodonmissingHealth", SaveType::Double, std::numeric_limits<double>::denorm_min()),
        Whole("IguanodonisUnlocked", SaveType::Bool, 1),
        Whole("IguanodoncurrentLevel", SaveType::Int, 7),
        Whole("IncomegymLevel", SaveType::Int, 4000),
        Whole("activeTutorialStep", SaveType::Enum, -17),
    };
}

// Counts newlines, so a last line without one is not counted; a result of 1 means a single,
// properly ended line.
int LineCount(const std::string& text) {
    int lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// Goes from save to text, to a second save and to text again. The values are checked in the second
// save, then the two texts against each other.
TEST_F(SaveTransferCommand, ARoundTripThroughTheFileIsExact) {
    MakeSave(Dir() / "a.db", PlayedRows());
    const RunResult exported = Run("--save a.db --export-save a.txt");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Ten is the number of rows in PlayedRows, so a row added there changes this text too.
    EXPECT_NE(exported.out.find("exported 10 keys"), std::string::npos) << exported.out;

    const RunResult imported = Run("--save b.db --import-save a.txt");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    auto store = Open(Dir() / "b.db");
    ASSERT_TRUE(store);
    for (const SaveRow& row : PlayedRows()) {
        SCOPED_TRACE(row.key);
        const std::optional<SaveValue> found = store->Find(row.key);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->type, row.value.type);
        EXPECT_EQ(found->integer, row.value.integer);
        // Equality within a tolerance would hide a rounding in the last digit, which is exactly
        // what this test looks for.
        EXPECT_TRUE(SameBits(found->real, row.value.real));
    }
    // Released before the export below, which would otherwise report the save as busy.
    store->Close();
    // There was no save at b.db: nothing to keep aside.
    EXPECT_TRUE(FilesStartingWith("b.db.before-import").empty());

    ASSERT_EQ(Run("--save b.db --export-save b.txt").exitCode, 0);
    // Equal bytes show that the text depends on the contents and not on which save file they came
    // from.
    EXPECT_EQ(ReadFile(Dir() / "b.txt"), ReadFile(Dir() / "a.txt"));
}

TEST_F(SaveTransferCommand, ImportKeepsThePreviousSaveAsideAndReplacesItsWholeTable) {
    MakeSave(Dir() / "a.db", PlayedRows());
    ASSERT_EQ(Run("--save a.db --export-save a.txt").exitCode, 0);
    // The save on this machine: other gold, and a dinosaur the exported save never had.
    MakeSave(Dir() / "b.db", {Real("goldStash", SaveType::Double, 5.0), Whole("TRexisUnlocked", SaveType::Bool, 1)});

    const RunResult imported = Run("--save b.db --import-save a.txt");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const std::vector<fs::path> kept = FilesStartingWith("b.db.before-import-");
    ASSERT_EQ(kept.size(), 1u);
    // The stamp comes from the time given with --now, so the full name is known in advance.
    EXPECT_EQ(kept[0].filename().string(), "b.db.before-import-" + engine::FormatFileStamp(kNow));
    EXPECT_NE(imported.out.find(kept[0].filename().string()), std::string::npos) << imported.out;

    auto store = Open(Dir() / "b.db");
    ASSERT_TRUE(store);
    // Exact comparison on purpose: the sum written by PlayedRows must come back as the same
    // double.
    EXPECT_EQ(store->GetDouble("goldStash", -1.0), 0.1 + 0.2);
    // The export has no such key. Finding it would mean that the import merged rows instead of
    // replacing the table.
    EXPECT_FALSE(store->HasKey("TRexisUnlocked"));
    store->Close();
    // The copy aside is the whole previous save, a save the game opens.
    auto previous = Open(kept[0]);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->GetDouble("goldStash", -1.0), 5.0);
    EXPECT_TRUE(previous->GetBool("TRexisUnlocked", false));
    // The other direction: nothing from the imported file may have reached the copy set aside.
    EXPECT_FALSE(previous->HasKey("IguanodonisUnlocked"));
    previous->Close();

    // And the game starts on the imported save.
    const RunResult game = Run("--headless --save b.db --frames 5 --ads off");
    EXPECT_EQ(game.exitCode, 0) << game.err;
}

// Reads the number through SQLite directly and read-only, so that looking at a save cannot change
// its format. Each step runs only if the one before it worked; otherwise the answer stays
// "(none)", which matches no expected version.
std::string UserVersionOf(const fs::path& save) {
    sqlite3* db = nullptr;
    std::string version = "(none)";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        version = std::to_string(sqlite3_column_int(statement, 0));
    }
    // Finalizing a null statement does nothing, so this also fits the paths where none was
    // prepared. It comes before the close because SQLite refuses to close a connection that still
    // has a statement.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

TEST_F(SaveTransferCommand, AnImportIntoAnOlderSaveKeepsItAsideAsItIs) {
    MakeSave(Dir() / "a.db", PlayedRows());
    ASSERT_EQ(Run("--save a.db --export-save a.txt").exitCode, 0);
    // A save of the game's first format, never started since.
    MakeSave(Dir() / "b.db", {Real("goldStash", SaveType::Double, 5.0), Whole("HealthgymLevel", SaveType::Int, 3)});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((Dir() / "b.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Only the number stored in the database header changes; the rows stay as MakeSave wrote them.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const RunResult imported = Run("--save b.db --import-save a.txt");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const std::vector<fs::path> kept = FilesStartingWith("b.db.before-import-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(imported.out.find(kept[0].filename().string()), std::string::npos) << imported.out;
    // Kept as it was, older format and all, so that the game can still bring it up to date.
    EXPECT_EQ(UserVersionOf(kept[0]), "1");
    EXPECT_EQ(UserVersionOf(Dir() / "b.db"), "2");
    auto previous = Open(kept[0]);
    ASSERT_TRUE(previous);
    // The store reports the version it met on opening, so 1 confirms again that the copy was not
    // converted during the import.
    EXPECT_EQ(previous->FormatVersionFound(), 1);
    EXPECT_EQ(previous->GetInt("HealthgymLevel", -1), 3);
    previous->Close();
    auto store = Open(Dir() / "b.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetDouble("goldStash", -1.0), 0.1 + 0.2);
    EXPECT_FALSE(store->HasKey("HealthgymLevel"));
}

TEST_F(SaveTransferCommand, ABadFileChangesNothingAndSaysWhyInOneLine) {
    MakeSave(Dir() / "a.db", PlayedRows());
    ASSERT_EQ(Run("--save a.db --export-save a.txt").exitCode, 0);
    const std::string good = ReadFile(Dir() / "a.txt");
    MakeSave(Dir() / "b.db", {Real("goldStash", SaveType::Double, 5.0)});
    // The raw bytes of the file, a stricter measure than its rows: even a rewrite with the same
    // contents could show up.
    const std::string before = ReadFile(Dir() / "b.db");

    // Replaces the first match in a copy of the good export. If the text is not found the
    // expectation fails, so a case cannot quietly test an unedited file.
    const auto edited = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    // The changed level keeps the old checksum and must fail on that. The wrong type and the level
    // of 4001, one above the limit, are formatted afresh, so they have to be caught by the rules
    // for the key itself. The truncated text keeps the first two thirds: 200 of 300 characters.
    const std::vector<Case> cases = {
        {"a later layout", edited("tarvokan-save 1\n", "tarvokan-save 9\n"), "export version"},
        {"a changed value", edited("IncomegymLevel int 4000", "IncomegymLevel int 3999"), "checksum"},
        {"a key of the wrong type", FormatSaveTransfer({Whole("goldStash", SaveType::Int, 5)}, 2), "is a double key"},
        {"out of range", FormatSaveTransfer({Whole("IncomegymLevel", SaveType::Int, 4001)}, 2), "outside 0 to 4000"},
        {"truncated", good.substr(0, good.size() * 2 / 3), "cut short"},
        {"empty", "", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(Dir() / "bad.txt", c.text);
        const RunResult run = Run("--save b.db --import-save bad.txt");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(LineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the save is unchanged"), std::string::npos) << run.err;
        // Checked after every case, because all of them aim at the same save and a later one would
        // start from whatever an earlier one had changed.
        EXPECT_EQ(ReadFile(Dir() / "b.db"), before);
        EXPECT_TRUE(FilesStartingWith("b.db.before-import").empty());
    }
    const RunResult missing = Run("--save b.db --import-save nothing-here.txt");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(LineCount(missing.err), 1) << missing.err;
    EXPECT_EQ(ReadFile(Dir() / "b.db"), before);
}

TEST_F(SaveTransferCommand, WhileAGameHoldsTheSaveImportAndExportSayBusy) {
    MakeSave(Dir() / "a.db", PlayedRows());
    ASSERT_EQ(Run("--save a.db --export-save a.txt").exitCode, 0);
    MakeSave(Dir() / "b.db", {Real("goldStash", SaveType::Double, 5.0)});
    {
        // As a running game holds it.
        auto running = Open(Dir() / "b.db");
        // The store is held by the test's process while the program runs as another, so the
        // refusal has to work between processes.
        ASSERT_TRUE(running);
        for (const char* args : {"--save b.db --import-save a.txt", "--save b.db --export-save b.txt"}) {
            SCOPED_TRACE(args);
            const RunResult run = Run(args);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(LineCount(run.err), 1) << run.err;
            EXPECT_NE(run.err.find("busy"), std::string::npos) << run.err;
        }
        // A refused export must not leave an empty or partial file behind.
        EXPECT_FALSE(fs::exists(Dir() / "b.txt"));
        running->Close();
    }
    EXPECT_TRUE(FilesStartingWith("b.db.before-import").empty());
    auto store = Open(Dir() / "b.db");
    ASSERT_TRUE(store);
    // The old gold is still there, so the refused import wrote nothing to the save.
    EXPECT_EQ(store->GetDouble("goldStash", -1.0), 5.0);
}

TEST_F(SaveTransferCommand, ExportRefusesWhatItCannotDoInOneLine) {
    struct Case {
        const char* name;
        const char* args;
        const char* said;
    };
    MakeSave(Dir() / "a.db", PlayedRows());
    fs::create_directory(Dir() / "folder");
    // In the last case x.txt does not exist, yet the message must be about the two options given
    // together, so that check comes before the file is looked for.
    for (const Case& c : {Case{"no save", "--save none.db --export-save x.txt", "no save at"},
                          Case{"onto the save", "--save a.db --export-save a.db", "is the same file as the save"},
                          Case{"into a folder", "--save a.db --export-save folder", "is a directory"},
                          Case{"both at once", "--save a.db --export-save x.txt --import-save x.txt", "together"}}) {
        SCOPED_TRACE(c.name);
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(LineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    // Opening a database can create it, so this makes sure that a refused export did not leave an
    // empty save where there was none.
    EXPECT_FALSE(fs::exists(Dir() / "none.db"));
}

}  // namespace
}  // namespace tarvokan
