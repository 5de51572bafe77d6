#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace tarvokan::app {

// Writes `surface` to `file` as a PNG, encoded whole in memory first and then written and flushed as
// engine::OutputFile checks it: false with one line in `error` naming the file when any byte did not
// reach it (a full disk, a file-size limit, /dev/full), and no cut-short file is left behind.
bool WritePngFile(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace tarvokan::app
