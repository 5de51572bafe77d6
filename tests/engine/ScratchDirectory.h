#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvokan::test {

// A directory of the running test's own, removed when the test ends: under $TARVOKAN_TEST_TMP when
// set, else the system temporary directory; named after the test and the process.
class ScratchDirectory {
public:
    ScratchDirectory() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const char* root = std::getenv("TARVOKAN_TEST_TMP");
        const std::filesystem::path base =
            root != nullptr && root[0] != '\0' ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
        std::string name = "tarvokan-";
        name += test != nullptr ? std::string(test->test_suite_name()) + "-" + test->name() : "scratch";
        name += "-" + std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = base / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tarvokan::test
