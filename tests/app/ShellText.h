#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace tarvokan::test {

// Small helpers of the tests that run the program through the shell and look at its files.

// The text in single quotes for /bin/sh, each quote inside written as '\''.
inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// The whole file, or nothing when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file with exactly these bytes.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct RunResult {
    int exitCode = -1;  // -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Runs `program` with these arguments (already quoted for the shell) from `dir`, with no display and
// XDG_DATA_HOME inside `dir`; what it printed is kept in dir/stdout.txt and dir/stderr.txt.
inline RunResult RunIn(const std::filesystem::path& dir, const std::string& program, const std::string& args) {
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    const std::string command = "cd " + Quote(dir) + " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" +
                                Quote(dir / "data") + " " + Quote(program) + " " + args + " >" + Quote(out) + " 2>" +
                                Quote(err);
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

}  // namespace tarvokan::test
