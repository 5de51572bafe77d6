/*
 * Checks the icon file that WriteIcon produces by reading its pixels back and comparing them with
 * the colours in the game content. For every fixture test, SetUp loads the content, writes a PNG
 * into a scratch directory, decodes it and stores it row by row in pixels_. The tests then look up
 * expected colours through Starter, the first dinosaur listed, and StarterRarity. A separate test
 * at the end covers the command line option that names the output file.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/CommandLine.h"
#include "platform/IconWriter.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::app {
namespace {

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

int Channel(float value) { return static_cast<int>(value * 255.0f + 0.5f); }

// Alpha is not compared, so callers check it themselves.
bool Near(const Rgba& pixel, engine::Color color, int tolerance) {
    return std::abs(pixel.r - Channel(color.r)) <= tolerance && std::abs(pixel.g - Channel(color.g)) <= tolerance &&
           std::abs(pixel.b - Channel(color.b)) <= tolerance;
}

class IconWriter : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = LoadGameContent(TARVOKAN_ASSET_DIR);
        ASSERT_TRUE(std::holds_alternative<GameContent>(loaded));
        content_ = std::get<GameContent>(std::move(loaded));
        const std::filesystem::path file = scratch_.Path() / "icon.png";
        std::string error;
        ASSERT_TRUE(WriteIcon(content_, file, error)) << error;
        SDL_Surface* loadedIcon = IMG_Load(file.string().c_str());
        ASSERT_NE(loadedIcon, nullptr) << IMG_GetError();
        width_ = loadedIcon->w;
        height_ = loadedIcon->h;
        // RGBA32 puts the bytes in the order R, G, B, A in memory on any machine, which the
        // indexing below relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loadedIcon, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed before the assertion, whose early return would otherwise leak it.
        SDL_FreeSurface(loadedIcon);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();
        for (int y = 0; y < rgba->h; ++y) {
            // Steps by pitch, the bytes in a stored row, since SDL may pad rows beyond 4 * w.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x)
                pixels_.push_back(Rgba{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
        SDL_FreeSurface(rgba);
    }

    Rgba At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    const DinoInfo& Starter() const { return content_.dinosaurs.dinosaurs.front(); }
    // The rarity's numeric value is the index into the colour table.
    const RarityColours& StarterRarity() const {
        return content_.dinosaurs.rarityColours[static_cast<std::size_t>(Starter().dinoRarity)];
    }

    test::ScratchDirectory scratch_;
    GameContent content_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

TEST_F(IconWriter, IsASquareTileOfTheStartersRarityWithClearCorners) {
    ASSERT_EQ(width_, kIconSide);
    ASSERT_EQ(height_, kIconSide);
    // The last point, (12, 12), is deeper in than the rim sampled below at row 11, yet must be
    // clear: this shows the corner is rounded.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {kIconSide - 1, 0}, {0, kIconSide - 1}, {kIconSide - 1, kIconSide - 1}, {12, 12}}) {
        EXPECT_EQ(At(x, y).a, 0) << x << ", " << y;
    }
    // The rim in the glow colour, then the tile in the background colour, both opaque.
    const Rgba rim = At(kIconSide / 2, 11);
    EXPECT_EQ(rim.a, 255);
    EXPECT_TRUE(Near(rim, StarterRarity().glow, 3)) << rim.r << " " << rim.g << " " << rim.b;
    const Rgba tile = At(kIconSide / 2, 20);
    EXPECT_EQ(tile.a, 255);
    EXPECT_TRUE(Near(tile, StarterRarity().background, 3)) << tile.r << " " << tile.g << " " << tile.b;
    // The tile's rounded edge is smooth: partly covered pixels, with the colour and not darkened.
    int partly = 0;
    for (int x = 0; x < kIconSide; ++x) {
        for (int y = 0; y < 40; ++y) {
            const Rgba pixel = At(x, y);
            // Takes alpha 41 to 214 only, leaving out pixels that are almost clear or almost
            // solid. An edge blended with black would fail here: a channel of 200 at half cover
            // would read about 100, far outside the tolerance of 24.
            if (pixel.a > 40 && pixel.a < 215) {
                ++partly;
                EXPECT_TRUE(Near(pixel, StarterRarity().glow, 24)) << x << ", " << y;
            }
        }
    }
    // Without this, a hard edge would pass, as the loop would find no pixel to check.
    EXPECT_GT(partly, 10);
}

TEST_F(IconWriter, ShowsTheStartersFigureInItsOwnColours) {
    ASSERT_FALSE(Starter().figure.parts.empty());
    std::vector<engine::Color> colours;
    for (const FigurePart& part : Starter().figure.parts) colours.push_back(part.color);
    int figure = 0;
    int outline = 0;
    for (const Rgba& pixel : pixels_) {
        // Blended edge pixels are skipped, so only solid colour counts.
        if (pixel.a != 255) continue;
        if (Near(pixel, Starter().figure.outlineColor, 2)) ++outline;
        for (const engine::Color colour : colours) {
            if (Near(pixel, colour, 2)) {
                ++figure;
                // Parts may share a colour; stopping at the first match counts each pixel once.
                break;
            }
        }
    }
    // A figure across the tile: thousands of pixels of its parts, rimmed by its outline.
    EXPECT_GT(figure, 3000);
    EXPECT_GT(outline, 500);
}

TEST(IconOption, WriteIconTakesTheFileToWrite) {
    const char* args[] = {"tarvokan", "--write-icon", "out/tarvokan.png"};
    const CommandLine parsed = ParseCommandLine(3, args);
    // The options are dereferenced next, so a failed parse has to end the test here.
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->writeIcon, std::filesystem::path("out/tarvokan.png"));
    // With no option given, the path stays empty.
    const char* none[] = {"tarvokan"};
    EXPECT_TRUE(ParseCommandLine(1, none).options->writeIcon.empty());
}

}  // namespace
}  // namespace tarvokan::app
