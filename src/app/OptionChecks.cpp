/*
 * Reads option text as a finite number and finds out, before anything is written, whether a path
 * could take a plain file. Both only inspect: failure comes back as nullopt or as a message, and
 * the path check neither creates nor opens the file.
 */
#include "app/OptionChecks.h"

#include <unistd.h>

#include <cmath>

namespace tarvokan::app {

std::optional<double> ParseDecimal(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", so isfinite turns them away; "1.5x" parses as 1.5 but
    // leaves stop short of end.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string CheckOutputFile(const char* option, const std::filesystem::path& file,
                            std::string (*quote)(std::string_view)) {
    if (file.empty()) return std::string(option) + " must name a file, found an empty path";
    const std::string name = option + std::string(" ") + quote(file.string());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status)) {
        if (std::filesystem::is_directory(status)) return name + " is a directory, not a file";
        if (!std::filesystem::is_regular_file(status)) return name + " is not a plain file";
        if (::access(file.c_str(), W_OK) != 0) return name + " cannot be written";
        return {};
    }
    // A bare "out.txt" has an empty parent path, which means the current directory.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (!std::filesystem::is_directory(folder, error)) return name + ": there is no folder " + quote(folder.string());
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return name + ": the folder cannot be written";
    return {};
}

}  // namespace tarvokan::app
