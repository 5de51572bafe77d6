#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/SaveFileSystem.h"
#include "engine/SaveOpenOutcome.h"

// The two flocks an open save holds: on save.db.lock (one copy of the game per path, and one creator
// of a new save) and on the save file itself (so a copy reaching it by another name is refused too).
namespace tarvokan::engine::savefile {

// The lock file is never followed through a symbolic link, and only a file this call creates gets its
// mode set: a link planted there must not lead the game to create or change another file.
bool TakeNameLock(const std::filesystem::path& lockPath, UniqueFd& lock, std::string& error, bool& busy);

// Opens the save file for its lock (not through a link: the path is resolved already) and takes it;
// `found` is what the file was when locked.
Outcome LockSaveFile(const std::filesystem::path& file, UniqueFd& lock, struct stat& found, std::string& why);

}  // namespace tarvokan::engine::savefile
