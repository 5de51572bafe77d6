#pragma once

#include <string>

namespace tarvokan::app {

// One line to the player on stderr, under the game's name: how every command reports what went wrong.
void Say(const std::string& line);

}  // namespace tarvokan::app
