#pragma once

#include <filesystem>
#include <string>

#include "engine/SaveFileSystem.h"
#include "engine/SaveStore.h"

// Whole files put in the save's place: each is built under a temporary name beside it, synced, locked
// and renamed over it, so a kill at any moment leaves the old state or the whole new file.
namespace tarvokan::engine::savefile {

// A new save is made whole under this name beside the save, then renamed into place.
inline constexpr const char* kNewSaveSuffix = ".new";

// A new, empty save: the table, our application id and version, in one transaction in the rollback
// journal; closed, so its journal is gone and the file stands alone. `lock` holds its lock after.
bool CreateNewSave(const std::filesystem::path& path, const SaveKeySchema& schema, UniqueFd& lock, std::string& why);

// A save made from the bytes of a copy kept aside (without its sidecars).
bool RestoreCopy(const std::filesystem::path& path, const std::filesystem::path& copy, UniqueFd& lock,
                 std::string& why);

// The save's file made its own: a whole copy of the bytes read through `saveFd`, renamed over the path.
bool CopyOverItself(const std::filesystem::path& path, int saveFd, UniqueFd& lock, std::string& why);

}  // namespace tarvokan::engine::savefile
