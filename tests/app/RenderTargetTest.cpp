#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "HeadlessCanvas.h"
#include "app/Painter.h"
#include "app/RenderTarget.h"

namespace tarvokan::app {
namespace {

using testing::HeadlessCanvas;

std::filesystem::path TempDirectory() {
    const char* fromBuild = std::getenv("TARVOKAN_TEST_TMP");
    std::filesystem::path directory = fromBuild != nullptr ? std::filesystem::path(fromBuild)
                                                           : std::filesystem::temp_directory_path() / "tarvokan-render";
    std::filesystem::create_directories(directory);
    return directory;
}

Uint32 PixelOf(SDL_Surface* surface, int x, int y) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    const Uint32 pixel = static_cast<const Uint32*>(converted->pixels)[y * (converted->pitch / 4) + x];
    SDL_FreeSurface(converted);
    return pixel & 0xffffff;
}

TEST(RenderTarget, HeadlessPngLoadsBackWithTheDrawnPixels) {
    HeadlessCanvas canvas;
    ASSERT_TRUE(canvas.Ready()) << canvas.Error();
    canvas.Paint().Clear(engine::Color::FromHex(0x1f3b2d));
    canvas.Paint().FillRect({100, 200, 300, 400}, engine::Color::FromHex(0xe63946));
    canvas.Paint().Flush();
    const std::filesystem::path file = TempDirectory() / "headless.png";
    std::filesystem::remove(file);
    std::string error;
    ASSERT_TRUE(canvas.Target().SavePng(file, error)) << error;

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, RenderTarget::kCanvasWidth);
    EXPECT_EQ(loaded->h, RenderTarget::kCanvasHeight);
    EXPECT_EQ(PixelOf(loaded, 250, 400), 0xe63946u);
    EXPECT_EQ(PixelOf(loaded, 50, 50), 0x1f3b2du);
    SDL_FreeSurface(loaded);
}

TEST(RenderTarget, SavePngNamesTheFileItCannotWrite) {
    HeadlessCanvas canvas;
    ASSERT_TRUE(canvas.Ready()) << canvas.Error();
    const std::filesystem::path file = TempDirectory() / "no-such-directory" / "shot.png";
    std::string error;
    EXPECT_FALSE(canvas.Target().SavePng(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// A window of another shape letterboxes the canvas; the screenshot holds the canvas only.
TEST(RenderTarget, WindowScreenshotIsTheLetterboxedCanvasWithoutBars) {
    const testing::OffscreenWindow window(600, 1000);
    if (window.Window() == nullptr) GTEST_SKIP() << "no offscreen video: " << window.Error();
    std::string error;
    {
        auto target = RenderTarget::CreateForWindow(window.Window(), error);
        ASSERT_NE(target, nullptr) << error;
        Painter painter(target->Renderer());
        painter.Clear(engine::Color::FromHex(0x000000));
        painter.FillRect({0, 0, 1080, 1920}, engine::Color::FromHex(0xffd166));
        painter.Flush();
        const std::filesystem::path file = TempDirectory() / "window.png";
        ASSERT_TRUE(target->SavePng(file, error)) << error;

        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // 1000 / 1920 of the canvas: 562 x 1000, bars at the sides cut away.
        EXPECT_NEAR(loaded->w, 562, 1);
        EXPECT_EQ(loaded->h, 1000);
        // One pixel in from each corner: the canvas edge itself is feathered.
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{loaded->w - 2, 1}, std::pair{1, loaded->h - 2},
                                   std::pair{loaded->w - 2, loaded->h - 2}}) {
            EXPECT_EQ(PixelOf(loaded, x, y), 0xffd166u) << x << "," << y;
        }
        SDL_FreeSurface(loaded);
    }
}

}  // namespace
}  // namespace tarvokan::app
