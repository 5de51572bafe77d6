// The rows of a save, as an open reads and checks them with the game's key table: the input is the
// database image, opened in memory, so nothing is locked, renamed or written.
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/SaveKeys.h"
#include "engine/SqliteSaveStore.h"

namespace {

using tarvokan::engine::SaveType;
using tarvokan::engine::SqliteSaveStore;

constexpr tarvokan::engine::UtcTime kNow{1'798'020'000'000};  // 2026-12-23T10:00:00.000Z

// A value the store hands the game is of its key's type and inside the key's range.
bool Usable(const SqliteSaveStore::Entry& entry) {
    if (!entry.rule) return true;
    const tarvokan::engine::SaveValue& value = entry.value;
    if (value.type != entry.rule->type) return false;
    if (value.type == SaveType::Bool) return value.integer == 0 || value.integer == 1;
    const bool isReal = value.type == SaveType::Float || value.type == SaveType::Double;
    const double number = isReal ? value.real : static_cast<double>(value.integer);
    if (isReal && !std::isfinite(number)) return false;
    if (value.type == SaveType::Float && !std::isfinite(static_cast<float>(number))) return false;
    return number >= entry.rule->min && number <= entry.rule->max;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One thread: SQLite's mutexes would only slow each run down.
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size > 0 ? size : 1));
    if (image == nullptr) {
        sqlite3_close(db);
        return 0;
    }
    if (size > 0) std::memcpy(image, data, size);
    // Every save the game closes is marked for the write-ahead log, with the log folded in; an image in
    // memory has no log, so it is read as the same file in rollback mode.
    if (size > 19 && image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;
    // SQLite owns the copy from here, and frees it even when the call fails.
    if (sqlite3_deserialize(db, "main", image, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    tarvokan::engine::DebugLog log;
    const SqliteSaveStore::TableCheck check = SqliteSaveStore::CheckTable(db, tarvokan::GameSaveSchema(), log, kNow);
    if (check.why.find('\n') != std::string::npos) __builtin_trap();
    using Verdict = SqliteSaveStore::TableCheck::Verdict;
    if ((check.verdict == Verdict::Sound) != check.why.empty()) __builtin_trap();
    for (const auto& [key, entry] : check.values) {
        if (!Usable(entry)) __builtin_trap();
    }
    sqlite3_close(db);
    return 0;
}
