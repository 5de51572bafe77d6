#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SaveStore.h"
#include "engine/UtcTime.h"

// How a save's values are read from their rows and judged: by the checks every stored value passes,
// and by the game's range for its key.
namespace tarvokan::engine::savefile {

// Keys and messages come from the file: keep the report on one readable line.
std::string Printable(std::string_view text);

// The text of a column, empty for a null.
std::string_view ColumnText(sqlite3_stmt* statement, int column);

// The checks a value must pass to be in the file, whoever wrote it. Empty when it passes.
std::string_view ProblemWithValue(const SaveValue& value);

// The game's range for the key; `openedAt` is the clock at open, for a date-time's limit past it (only
// checked at open: a write is the game's own time). Empty when the value is in range.
std::string ProblemWithRange(const SaveValue& value, const SaveKeyRule& rule, std::optional<UtcTime> openedAt);

// Reads column `column` of a row as a value of `type`; on failure says why in `why`.
std::optional<SaveValue> DecodeValue(SaveType type, sqlite3_stmt* row, int column, std::string& why);

}  // namespace tarvokan::engine::savefile
