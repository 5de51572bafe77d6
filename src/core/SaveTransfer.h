#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SaveStore.h"
#include "engine/UtcTime.h"

namespace tarvokan {

// A save moved between machines as a small text file:
//
//   tarvokan-save 1
//   format 2
//   goldStash double 1234.5
//   savedDateTime datetime 2026-12-23T10:00:00.000Z
//   ...
//   sha256 <64 hex digits over every byte above>
//
// One line per key of the game's table: key, type, value. Doubles and floats are written in the
// shortest decimal that reads back to the same bits. The first line versions the file layout, the
// second the meaning of the keys (kSaveFormatVersion of the game that wrote it).
inline constexpr int kSaveTransferVersion = 1;
// Far above the game's table (about 90 keys, some 4 KB): a larger file is not an export.
inline constexpr std::size_t kMaxSaveTransferBytes = 256 * 1024;

struct SaveRow {
    std::string key;
    engine::SaveValue value;
};

// Every key of the game's table that the store holds, in table order.
std::vector<SaveRow> CollectSaveRows(const engine::SaveStore& store);

std::string FormatSaveTransfer(const std::vector<SaveRow>& rows, std::int32_t formatVersion);

struct ParsedSaveTransfer {
    std::vector<SaveRow> rows;
    std::int32_t formatVersion = 0;  // the save format the file was written in, 1..engine::kSaveFormatVersion
    // Empty when the whole file passed; else one line saying what is wrong and where.
    std::string error;
};

// Checks the whole text before anything is used: the layout version, the checksum, then every line's key
// (one of the game's, once), type (the key's) and value (readable, finite, within the key's range; a saved
// time no further past `now` than the key allows).
ParsedSaveTransfer ParseSaveTransfer(std::string_view text, engine::UtcTime now);

}  // namespace tarvokan
