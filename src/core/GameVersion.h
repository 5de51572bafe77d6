#pragma once

namespace tarvokan {

// The game's version, as --version prints it and the settings screen's small print shows it.
inline constexpr const char* kGameVersion = "0.1";

}  // namespace tarvokan
