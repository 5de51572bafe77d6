// What stands where a content file should be: only a regular file of a few megabytes is read, and
// anything else is named in one line at once, never waited on or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/ContentText.h"
#include "content/GameContent.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan {
namespace {

namespace fs = std::filesystem;

TEST(ContentFile, AnythingButAFewMegabytesOfRegularFileIsRefusedNamingIt) {
    const test::ScratchDirectory scratch;
    struct Case {
        const char* name;
        const char* file;
        void (*plant)(const fs::path& file);
        const char* said;
    };
    const Case cases[] = {
        {"a link to /dev/zero", "ads.json", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "is not a regular file"},
        {"a FIFO nobody writes", "music.json", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a folder", "gyms.json", [](const fs::path& file) { fs::create_directory(file); }, "is a directory, not a file"},
        {"a file past the bound", "dialogues.json",
         [](const fs::path& file) {
             std::ofstream(file) << "{}";
             fs::resize_file(file, kMaxContentFileBytes + 1);  // sparse
         },
         "is larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = scratch.Path() / c.name;
        fs::create_directories(assets);
        fs::copy(fs::path(TARVOKAN_ASSET_DIR) / "content", assets / "content");
        const fs::path file = assets / "content" / c.file;
        fs::remove(file);
        c.plant(file);
        const auto loaded = LoadGameContent(assets);
        ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
        const std::string& message = std::get<ContentError>(loaded).message;
        EXPECT_EQ(message, file.string() + ": " + c.said);
    }
    // At the bound it is read (and judged as JSON).
    const fs::path atBound = scratch.Path() / "at-bound.json";
    std::ofstream(atBound) << "{}";
    fs::resize_file(atBound, kMaxContentFileBytes);
    const auto text = ReadContentFile(atBound);
    ASSERT_TRUE(std::holds_alternative<std::string>(text));
    EXPECT_EQ(std::get<std::string>(text).size(), kMaxContentFileBytes);
}

}  // namespace
}  // namespace tarvokan
