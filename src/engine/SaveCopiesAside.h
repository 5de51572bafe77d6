#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/UtcTime.h"

// The copies of the save kept beside it, `save.db.<kind>-<time>[-n]` with their sidecars: as found
// after a crash ("found"), damaged ("damaged"), with values reset ("reset"), before an import.
namespace tarvokan::engine::savefile {

// A name beside the save for a copy of it and its sidecars that no earlier copy has:
// `save.db.<kind>-<time>`, then "-1", "-2", ... after it. Creating with O_EXCL or link() refuses an
// existing name, so nothing kept is ever replaced.
bool FreeAsideName(const std::filesystem::path& path, std::string_view kind, UtcTime now, std::string& stem,
                   std::string& error);

// Copies the save, read through `saveFd`, and (with `withSidecars`, only while SQLite does not have
// the file open) each sidecar beside it, under a free name of `kind`. On a failure nothing of the copy
// is left behind.
bool CopyAside(const std::filesystem::path& path, int saveFd, std::string_view kind, UtcTime now, bool withSidecars,
               std::string& copiedTo, std::string& error);

// Moves the save (when `withSave`) and its sidecar files aside under a free name of `kind`.
bool MoveAside(const std::filesystem::path& path, std::string_view kind, UtcTime now, bool withSave,
               std::string& movedTo, std::string& error);

// The copies of a kind beside the save, each as its stem (whose sidecars go with it), oldest first.
std::vector<std::string> CopiesAside(const std::filesystem::path& file, std::string_view kind);

// Once an open has succeeded: the copies kept as found after crashes are cut to the newest few (never
// the ones this open made, whatever the clock says); the copies of damaged, mended or replaced saves
// are the player's, never removed by the game, and only counted in the log.
void TidyCopiesAside(const std::filesystem::path& file, const std::string& keptNow, const std::string& movedNow,
                     DebugLog& log);

}  // namespace tarvokan::engine::savefile
