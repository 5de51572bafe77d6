#include "tools/SaveTransferCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/Say.h"
#include "core/SaveKeys.h"
#include "core/SaveTransfer.h"
#include "engine/Clock.h"
#include "engine/DebugLog.h"
#include "engine/InputFile.h"
#include "engine/OutputFile.h"
#include "engine/SqliteSaveStore.h"

namespace tarvokan::app {

namespace {

namespace fs = std::filesystem;

constexpr int kExitBadInput = 2;
constexpr int kExitUnsaved = 3;
// What a set-aside copy of the save before an import is called: save.db.before-import-<time>.
constexpr const char* kBeforeImportKind = "before-import";
// The SQLite header: its first bytes, and where it keeps the user version (the save's format).
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr off_t kUserVersionOffset = 60;

fs::path SavePathOf(const Options& options) { return options.save.empty() ? engine::DefaultSavePath() : options.save; }

engine::UtcTime NowOf(const Options& options) {
    engine::Clock clock;
    if (options.now) clock.FixUtcStart(*options.now);
    return clock.UtcNow();
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The format version a save file was written with, read from its header before the store opens it (an
// older save must first meet the game, which brings its values up to date). Nullopt when the file is not
// an SQLite file: the store's open judges that.
std::optional<std::int32_t> StoredFormatVersion(const fs::path& save) {
    const int fd = ::open(save.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::array<unsigned char, 100> header{};
    const ssize_t got = ::pread(fd, header.data(), header.size(), 0);
    ::close(fd);
    if (got != static_cast<ssize_t>(header.size()) ||
        std::memcmp(header.data(), kSqliteMagic.data(), kSqliteMagic.size()) != 0) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(kUserVersionOffset);
    const std::uint32_t version = std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
                                  std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    return static_cast<std::int32_t>(version);
}

// An older save cannot be exported as the current format: refused, with the way on.
bool RefuseOlderSave(const fs::path& save, const char* what) {
    const std::optional<std::int32_t> version = StoredFormatVersion(save);
    if (!version || *version >= kSaveFormatVersion) return false;
    Say("cannot " + std::string(what) + ": " + save.string() +
        " was saved by an older version of the game; start the game once to bring it up to date, then try again");
    return true;
}

// Opens the save as the game does; on a refusal says why in one line and returns no store.
std::unique_ptr<engine::SqliteSaveStore> OpenSave(const fs::path& save, engine::DebugLog& log, engine::UtcTime now,
                                                  const char* what) {
    engine::SaveOpenResult opened = engine::SqliteSaveStore::Open(save, GameSaveSchema(), log, now);
    switch (opened.status) {
        case engine::SaveOpenResult::Status::Ok:
        case engine::SaveOpenResult::Status::RecoveredFromDamage:
        case engine::SaveOpenResult::Status::Mended:
            // What the open mended is said, as a start of the game says it.
            if (!opened.message.empty()) Say(opened.message);
            return std::move(opened.store);
        case engine::SaveOpenResult::Status::Busy:
            Say("cannot " + std::string(what) + ": the save " + save.string() +
                " is busy (a running game holds it); quit the game and try again");
            return nullptr;
        case engine::SaveOpenResult::Status::Unwritable:
        case engine::SaveOpenResult::Status::Newer:
        case engine::SaveOpenResult::Status::NotASave:
            break;
    }
    Say("cannot " + std::string(what) + ": " + opened.message);
    return nullptr;
}

// The whole file through one descriptor, refused when it is not a regular file or larger than any export.
std::optional<std::string> ReadExportFile(const fs::path& file, std::string& why) {
    engine::InputText text = engine::ReadInputFile(file, engine::InputRule{kMaxSaveTransferBytes});
    if (!text.text) {
        why = file.string() + " " + text.why;
        return std::nullopt;
    }
    return std::move(text.text);
}

}  // namespace

int ExportSaveFile(const Options& options) {
    const fs::path save = SavePathOf(options);
    const fs::path& file = options.exportSave;
    if (save.empty()) {
        Say("cannot export: no save location; set XDG_DATA_HOME or HOME, or pass --save PATH");
        return kExitBadInput;
    }
    if (!Exists(save)) {
        Say("cannot export: there is no save at " + save.string());
        return kExitBadInput;
    }
    if (RefuseOlderSave(save, "export")) return kExitBadInput;
    engine::DebugLog log(options.verbose);
    log.SetEcho(false);
    const engine::UtcTime now = NowOf(options);
    std::unique_ptr<engine::SqliteSaveStore> store = OpenSave(save, log, now, "export");
    if (!store) return kExitBadInput;

    const std::vector<SaveRow> rows = CollectSaveRows(*store);
    const std::string text = FormatSaveTransfer(rows, kSaveFormatVersion);
    std::string why;
    // Whole under a fresh name beside it, then renamed into place: a crash leaves the old file or the new.
    const bool written = engine::ReplaceWholeFile(file, text, why);
    if (!written) why = "cannot write " + file.string() + ": " + why;
    store->Close();
    if (!written) {
        Say("cannot export: " + why);
        return kExitBadInput;
    }
    std::printf("exported %zu keys of %s to %s\n", rows.size(), save.string().c_str(), file.string().c_str());
    return 0;
}

int ImportSaveFile(const Options& options) {
    const fs::path save = SavePathOf(options);
    const fs::path& file = options.importSave;
    if (save.empty()) {
        Say("cannot import: no save location; set XDG_DATA_HOME or HOME, or pass --save PATH");
        return kExitBadInput;
    }
    // The whole file is checked before the save is even opened.
    std::string why;
    const std::optional<std::string> text = ReadExportFile(file, why);
    if (!text) {
        Say("cannot import: " + why);
        return kExitBadInput;
    }
    const engine::UtcTime now = NowOf(options);
    const ParsedSaveTransfer parsed = ParseSaveTransfer(*text, now);
    if (!parsed.error.empty()) {
        Say("cannot import " + file.string() + ": " + parsed.error + "; the save is unchanged");
        return kExitBadInput;
    }

    // An older save is replaced whole like any other: kept aside as it is, never brought up to date first.
    const bool hadSave = Exists(save);
    engine::DebugLog log(options.verbose);
    log.SetEcho(false);
    std::unique_ptr<engine::SqliteSaveStore> store = OpenSave(save, log, now, "import");
    if (!store) return kExitBadInput;

    std::vector<std::pair<std::string, engine::SaveValue>> rows;
    rows.reserve(parsed.rows.size());
    for (const SaveRow& row : parsed.rows) rows.emplace_back(row.key, row.value);
    std::string keptAt;
    if (!store->ReplaceAll(rows, parsed.formatVersion, kBeforeImportKind, now, hadSave, keptAt, why)) {
        store->Close();
        Say("cannot import: " + why + "; the save is unchanged");
        return kExitBadInput;
    }
    if (!store->Close()) {
        Say("imported " + file.string() + " but the save " + save.string() + " did not close cleanly (" +
            std::string(store->SaveFailure()) + ")");
        return kExitUnsaved;
    }
    std::printf("imported %zu keys from %s into %s", rows.size(), file.string().c_str(), save.string().c_str());
    if (!keptAt.empty()) std::printf("; the previous save is kept at %s", keptAt.c_str());
    std::printf("\n");
    return 0;
}

}  // namespace tarvokan::app
