/*
 * Opens real files from a scratch directory and checks both outcomes. A mapped file must keep its
 * bytes after its name is removed and hand them over on a move, while a refusal must leave the
 * object closed and empty, with a one-line reason. The size bound is tried at its exact value and
 * one byte above.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ScratchDirectory.h"
#include "platform/MappedFile.h"

namespace tarvokan::app {
namespace {

TEST(MappedFile, HoldsTheFileBytesAfterItsNameIsGone) {
    const test::ScratchDirectory scratch;
    const std::filesystem::path path = scratch.Path() / "font.ttf";
    // The length is given because the bytes begin with a zero, where a plain literal would end: 4
    // + 7 + 1 = 12.
    const std::string bytes("\x00\x01\x00\x00 glyphs\xff", 12);
    std::ofstream(path, std::ios::binary) << bytes;

    MappedFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    // A package upgrade replaces the font under the running game.
    std::filesystem::remove(path);
    // Stops the test on a wrong size, before the next line reads that many bytes.
    ASSERT_EQ(file.Bytes().size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Bytes().data()), file.Bytes().size()), bytes);

    MappedFile moved = std::move(file);
    // Looks at the moved-from object on purpose: it must no longer count as open once `moved` has
    // the bytes.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(moved.Bytes().size(), bytes.size());
}

TEST(MappedFile, RefusesWhatIsNoFontInOneLineNamingIt) {
    const test::ScratchDirectory scratch;
    const std::filesystem::path empty = scratch.Path() / "empty.ttf";
    std::ofstream(empty).flush();
    // Sparse: a size past the bound without writing it.
    const std::filesystem::path huge = scratch.Path() / "huge.ttf";
    std::ofstream(huge).flush();
    std::filesystem::resize_file(huge, MappedFile::kMaxBytes + 1);
    const std::filesystem::path exact = scratch.Path() / "exact.ttf";
    std::ofstream(exact).flush();
    std::filesystem::resize_file(exact, MappedFile::kMaxBytes);

    struct Case {
        std::filesystem::path path;
        std::string said;  // empty: the file maps
    };
    const Case cases[] = {
        {scratch.Path() / "missing.ttf", "cannot open " + (scratch.Path() / "missing.ttf").string()},
        {scratch.Path(), scratch.Path().string() + " is not a regular file"},
        {empty, empty.string() + " is empty"},
        {huge, huge.string() + " is larger than 67108864 bytes"},
        {exact, ""},
    };
    for (const Case& c : cases) {
        MappedFile file;
        std::string error;
        // One table serves both outcomes: an empty `said` expects Open to succeed.
        EXPECT_EQ(file.Open(c.path, error), c.said.empty()) << c.path;
        if (c.said.empty()) {
            EXPECT_EQ(file.Bytes().size(), MappedFile::kMaxBytes);
            continue;
        }
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(file.Bytes().empty());
        // Compares the beginning only, so more may follow the expected words.
        EXPECT_EQ(error.rfind(c.said, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tarvokan::app
