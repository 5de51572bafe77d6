#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvokan::app {

// A file one run of the program reads or writes, or a name it keeps for files it may make.
struct RunFile {
    // How messages name it: "--screenshot", "the save", "the save's write-ahead log".
    std::string role;
    std::filesystem::path path;
    // The path's file name is the start of the names the save gives its copies set aside
    // (save.db.damaged-<time>, ...): any name beginning so, in that folder, is one of them.
    bool namePrefix = false;
};

// The save at `save` and every file the game keeps beside it: its write-ahead log, index, journal,
// lock and new-save file (beside the file a symbolic link names, as the store keeps them), the names
// of its copies set aside, and analytics.jsonl and device-id beside the path as given.
std::vector<RunFile> SaveFiles(const std::filesystem::path& save);

// Why one of `outputs` would write over a file of the run: the same file (same device and inode, or
// the same path once resolved, a file not yet there by its resolved folder and name) as one of
// `kept` (the save's files and the inputs) or as another output. Empty when every output is a file of
// its own. `quote` shows a path as the caller's messages show what was typed.
std::string CheckOutputsApart(const std::vector<RunFile>& outputs, const std::vector<RunFile>& kept,
                              std::string (*quote)(std::string_view));

}  // namespace tarvokan::app
