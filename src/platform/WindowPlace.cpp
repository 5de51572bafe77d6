/*
 * Stores the window's position, size and fullscreen flag as one line of text in the save file's
 * directory. FormatWindowPlace and ParseWindowPlace are two halves of one format, a tag, a version
 * and five integers, so a change to one needs the same change in the other. Reading gives a
 * complete place or none, with a problem text when a file exists but cannot be used.
 */
#include "platform/WindowPlace.h"

#include <charconv>
#include <cstdio>

#include "engine/InputFile.h"
#include "engine/OutputFile.h"

namespace tarvokan::app {

namespace {

constexpr std::string_view kTag = "tarvokan-window";
constexpr std::string_view kVersion = "1";

// The next space-separated word of `text` from `at`, or empty at the end.
std::string_view NextWord(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
    const std::size_t begin = at;
    while (at < text.size() && text[at] != ' ') ++at;
    return text.substr(begin, at - begin);
}

// The whole word must be a number in range, so an empty word and "12px" both fail. `out` is
// written only on success.
bool ParseInt(std::string_view word, int low, int high, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<WindowPlace> ParseWindowPlace(std::string_view text) {
    if (text.size() > kMaxWindowPlaceBytes) return std::nullopt;
    // One line, its end optional.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // NextWord splits at spaces alone, so tabs and further line breaks are refused here; a line
    // ending in "\r\n" fails too.
    if (text.find_first_of("\r\n\t") != std::string_view::npos) return std::nullopt;
    std::size_t at = 0;
    if (NextWord(text, at) != kTag || NextWord(text, at) != kVersion) return std::nullopt;
    WindowPlace place;
    int fullscreen = 0;
    // Each NextWord call moves `at` on, so the order of these checks is the order of the fields in
    // the file.
    if (!ParseInt(NextWord(text, at), -WindowPlace::kMaxOffset, WindowPlace::kMaxOffset, place.x) ||
        !ParseInt(NextWord(text, at), -WindowPlace::kMaxOffset, WindowPlace::kMaxOffset, place.y) ||
        !ParseInt(NextWord(text, at), WindowPlace::kMinSide, WindowPlace::kMaxSide, place.width) ||
        !ParseInt(NextWord(text, at), WindowPlace::kMinSide, WindowPlace::kMaxSide, place.height) ||
        !ParseInt(NextWord(text, at), 0, 1, fullscreen)) {
        return std::nullopt;
    }
    // Anything after the fifth number makes the line invalid.
    if (!NextWord(text, at).empty()) return std::nullopt;
    place.fullscreen = fullscreen == 1;
    return place;
}

std::string FormatWindowPlace(const WindowPlace& place) {
    char line[kMaxWindowPlaceBytes];
    // %s needs a terminating null, which these views have only because they cover whole string
    // literals.
    std::snprintf(line, sizeof line, "%s %s %d %d %d %d %d\n", kTag.data(), kVersion.data(), place.x, place.y,
                  place.width, place.height, place.fullscreen ? 1 : 0);
    return line;
}

WindowPlaceRead ReadWindowPlace(const std::filesystem::path& file) {
    WindowPlaceRead read;
    std::error_code error;
    // No file yet is no fault: the first run opens where the desktop puts it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return read;
    // The existence check above does not follow links, so a link to a missing file gets this far
    // and is reported instead of passing for a first run.
    const engine::InputText input = engine::ReadInputFile(file, engine::InputRule{kMaxWindowPlaceBytes, true});
    if (!input.text) {
        read.problem = "window: " + file.string() + " " + input.why + "; ignored";
        return read;
    }
    read.place = ParseWindowPlace(*input.text);
    if (!read.place) read.problem = "window: " + file.string() + " is damaged; ignored";
    return read;
}

bool WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place, std::string& why) {
    return engine::ReplaceWholeFile(file, FormatWindowPlace(place), why);
}

std::filesystem::path WindowPlaceFile(const std::filesystem::path& savePath) {
    return savePath.parent_path() / "window.txt";
}

}  // namespace tarvokan::app
