/*
 * Checks the order in which the asset directory is chosen: a non-empty override first, then the
 * assets installed relative to the executable, then those of the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/GameContent.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan {
namespace {

// A prefix laid out as an install leaves it: bin/ for the program, and optionally its assets.
class AssetDirectoryLookup : public ::testing::Test {
protected:
    std::filesystem::path Executable() const { return scratch_.Path() / "bin" / "tarvokan"; }
    // Normalised because paths compare element by element, so a ".." left inside would make two
    // names for the same place unequal.
    std::filesystem::path Installed() const {
        return (scratch_.Path() / "bin" / TARVOKAN_INSTALLED_ASSET_DIR).lexically_normal();
    }
    void SetUp() override { std::filesystem::create_directories(scratch_.Path() / "bin"); }

    test::ScratchDirectory scratch_;
};

TEST_F(AssetDirectoryLookup, AnInstalledProgramReadsTheAssetsInstalledBesideIt) {
    std::filesystem::create_directories(Installed() / "content");
    EXPECT_EQ(FindAssetDirectory(nullptr, Executable()), Installed());
    EXPECT_EQ(FindAssetDirectory("", Executable()), Installed());
    EXPECT_EQ(Installed(), (scratch_.Path() / "share" / "tarvokan").lexically_normal());
}

TEST_F(AssetDirectoryLookup, TheVariableOverridesTheInstalledAssets) {
    // The installed assets exist here, so the result shows the override winning over them. The
    // override's own path is returned as given.
    std::filesystem::create_directories(Installed());
    EXPECT_EQ(FindAssetDirectory("/somewhere/else", Executable()), std::filesystem::path("/somewhere/else"));
}

TEST_F(AssetDirectoryLookup, AProgramWithNoAssetsBesideItReadsTheSourceTrees) {
    // SetUp makes bin/ but no asset directory, which is what triggers the fallback.
    EXPECT_EQ(FindAssetDirectory(nullptr, Executable()), std::filesystem::path(TARVOKAN_ASSET_DIR));
    EXPECT_EQ(FindAssetDirectory(nullptr, std::filesystem::path()), std::filesystem::path(TARVOKAN_ASSET_DIR));
}

}  // namespace
}  // namespace tarvokan
