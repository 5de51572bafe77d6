#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvokan::app {

// Where the window stood and how large it was when the game last quit, kept in a small text file
// beside the save (never in it): one line "tarvokan-window 1 X Y WIDTH HEIGHT FULLSCREEN". The size and
// position are the windowed ones, in the desktop's window coordinates, even when it quit in full screen.
struct WindowPlace {
    static constexpr int kMinSide = 200;     // a window smaller than this could not show a button
    static constexpr int kMaxSide = 16384;   // past any display
    static constexpr int kMaxOffset = 65536; // a position this far off lies on no desktop

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    bool operator==(const WindowPlace&) const = default;
};

// The file's longest sound content; a longer file is not ours and is not read past this.
inline constexpr std::size_t kMaxWindowPlaceBytes = 128;

// The line, or nothing when it is not one this version writes or a number lies outside its range.
std::optional<WindowPlace> ParseWindowPlace(std::string_view text);
std::string FormatWindowPlace(const WindowPlace& place);

struct WindowPlaceRead {
    std::optional<WindowPlace> place;
    // Why a file that exists was not used ("window: ... ignored: ..."); empty when there was none.
    std::string problem;
};

// Reads a regular file of at most kMaxWindowPlaceBytes, never further.
WindowPlaceRead ReadWindowPlace(const std::filesystem::path& file);
// Written whole or not at all (a new file renamed over the old); false with why when it could not be.
bool WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place, std::string& why);

// The file's place beside the save.
std::filesystem::path WindowPlaceFile(const std::filesystem::path& savePath);

}  // namespace tarvokan::app
