#pragma once

#include <filesystem>
#include <string>

#include "content/GameContent.h"

namespace tarvokan::app {

// The desktop icon: the starter dinosaur's portrait on a rounded tile of its rarity's colours, drawn by
// the game's own headless renderer. Square, kIconSide pixels, the corners outside the tile clear.
inline constexpr int kIconSide = 256;

bool WriteIcon(const GameContent& content, const std::filesystem::path& file, std::string& error);

// `tarvokan --write-icon FILE`: loads the content, writes the icon, returns the process exit code.
int WriteIconFile(const std::filesystem::path& file);

}  // namespace tarvokan::app
