/*
 * Draws known pictures through the painter and the text renderer, then checks exact pixel values
 * in what comes out. A picture leaves either as a PNG that SDL_image loads back, or through a
 * direct read of the renderer's output into a vector. The headless cases run on a canvas that must
 * report itself ready; the window cases need an offscreen window and are skipped without one. The
 * painter is flushed before its picture is saved, copied or read, so that shapes it still holds
 * are part of the result.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessCanvas.h"
#include "app/DeviceSkip.h"
#include "platform/Painter.h"
#include "platform/RenderTarget.h"
#include "platform/TextRenderer.h"

namespace tarvokan::app {
namespace {

using testing::HeadlessCanvas;

// The environment variable wins when it is set; otherwise a folder under the system's temporary
// directory is used. An existing folder is fine, so files of an earlier run can still be there.
std::filesystem::path TempDirectory() {
    const char* fromBuild = std::getenv("TARVOKAN_TEST_TMP");
    std::filesystem::path directory = fromBuild != nullptr ? std::filesystem::path(fromBuild)
                                                           : std::filesystem::temp_directory_path() / "tarvokan-render";
    std::filesystem::create_directories(directory);
    return directory;
}

// Converts the whole surface first, so the answer does not depend on the pixel format the PNG was
// loaded in. The mask drops the unused top byte, which leaves 0xRRGGBB. The caller keeps ownership
// of the surface passed in.
Uint32 PixelOf(SDL_Surface* surface, int x, int y) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    // The pitch is in bytes and may include padding, so the row step comes from it and not from
    // the width. With a pitch of 4320, pixel (250, 400) is at 400 * 1080 + 250 = 432250.
    const Uint32 pixel = static_cast<const Uint32*>(converted->pixels)[y * (converted->pitch / 4) + x];
    SDL_FreeSurface(converted);
    return pixel & 0xffffff;
}

TEST(RenderTarget, HeadlessPngLoadsBackWithTheDrawnPixels) {
    HeadlessCanvas canvas;
    ASSERT_TRUE(canvas.Ready()) << canvas.Error();
    canvas.Paint().Clear(engine::Color::FromHex(0x1f3b2d));
    // Covers x 100 to 400 and y 200 to 600, so (250, 400) below is its centre and (50, 50) is
    // plain background.
    canvas.Paint().FillRect({100, 200, 300, 400}, engine::Color::FromHex(0xe63946));
    canvas.Paint().Flush();
    const std::filesystem::path file = TempDirectory() / "headless.png";
    // Without this, a PNG left by an earlier run could be loaded in place of the one saved here.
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
    // The middle folder is not created, so the file cannot be opened for writing.
    const std::filesystem::path file = TempDirectory() / "no-such-directory" / "shot.png";
    std::string error;
    EXPECT_FALSE(canvas.Target().SavePng(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// A window of another shape letterboxes the canvas; the screenshot holds the canvas only.
TEST(RenderTarget, WindowScreenshotIsTheLetterboxedCanvasWithoutBars) {
    // The height limits the scale: 1000 / 1920 is about 0.521, while 600 / 1080 is about 0.556.
    // The canvas is then 562.5 pixels wide, which leaves bars of about 19 pixels on each side.
    const testing::OffscreenWindow window(600, 1000);
    if (window.Window() == nullptr) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << window.Error());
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
        // Exact, unlike the width, because the canvas fills the window's whole height and nothing
        // is rounded.
        EXPECT_EQ(loaded->h, 1000);
        // One pixel in from each corner: the canvas edge itself is feathered.
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{loaded->w - 2, 1}, std::pair{1, loaded->h - 2},
                                   std::pair{loaded->w - 2, loaded->h - 2}}) {
            EXPECT_EQ(PixelOf(loaded, x, y), 0xffd166u) << x << "," << y;
        }
        SDL_FreeSurface(loaded);
    }
}

// The window's renderer runs without the OpenGL renderer's shaders (they held half the heap on a software
// driver): feathered shapes, outlined text from an atlas and a texture copied back (the world layer's
// cache) must come out pixel for pixel as they do with them.
TEST(RenderTarget, WindowDrawsTheSamePixelsWithoutTheRenderersShaders) {
    const testing::OffscreenWindow window(540, 960);
    if (window.Window() == nullptr) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << window.Error());
    // Makes a new target on each call, so the renderer is created under the hints in force at that
    // moment. Results go out through references because the ASSERT macros need a function that
    // returns void; a failed one leaves the lambda, not the test.
    const auto draw = [&](std::vector<Uint32>& pixels, std::string& rendererName) {
        std::string error;
        auto target = RenderTarget::CreateForWindow(window.Window(), error);
        ASSERT_NE(target, nullptr) << error;
        SDL_Renderer* renderer = target->Renderer();
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        rendererName = info.name;
        {
            // Painter and text sit in an inner block so that they are destroyed while the target's
            // renderer still exists.
            Painter painter(renderer);
            TextRenderer text(renderer, error);
            ASSERT_TRUE(text.Ok()) << error;
            int width = 0;
            int height = 0;
            // The layer gets the output's real pixel size, so copying it back over the whole
            // window needs no scaling that could blur the comparison.
            SDL_GetRendererOutputSize(renderer, &width, &height);
            SDL_Texture* layer =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
            ASSERT_NE(layer, nullptr) << SDL_GetError();
            SDL_SetRenderTarget(renderer, layer);
            painter.Clear(engine::Color::FromHex(0x1f3b2d));
            painter.FillRoundedRect({60, 200, 900, 500}, 24, engine::Color::FromHex(0x264653, 0.92f));
            painter.FillEllipse({540, 1200}, {300, 120}, 20, engine::Color::FromHex(0xe9d8a6));
            // Flushed before the render target changes, so that the shapes land in the layer and
            // not in the window.
            painter.Flush();
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderSetLogicalSize(renderer, RenderTarget::kCanvasWidth, RenderTarget::kCanvasHeight);
            painter.Clear(engine::Color::FromHex(0x000000));
            SDL_RenderCopy(renderer, layer, nullptr, nullptr);
            painter.FillCircle({300, 1500}, 90, engine::Color::FromHex(0xe63946, 0.6f));
            painter.Flush();
            text.Draw("Lvl. 3 <color=#ffd166>+12</color>", {100, 300, 880, 120}, 64, engine::FontFace::Bold,
                      engine::TextAlign::Center, engine::Color::FromHex(0xffffff), 3, engine::Color::FromHex(0x10201a),
                      true, -1);
            SDL_DestroyTexture(layer);
            pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            // SDL clips a read to the current viewport; resetting it lets the rectangle below
            // cover the full output.
            SDL_RenderSetViewport(renderer, nullptr);
            const SDL_Rect everything{0, 0, width, height};
            ASSERT_EQ(SDL_RenderReadPixels(renderer, &everything, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4),
                      0)
                << SDL_GetError();
        }
    };
    std::vector<Uint32> without;
    std::vector<Uint32> with;
    std::string name;
    draw(without, name);
    // The hint only affects SDL's desktop OpenGL renderer. With another one both pictures would be
    // drawn the same way and the comparison would prove nothing.
    if (name != "opengl") TARVOKAN_SKIP_WITHOUT_DEVICE("the window's renderer is " << name << ", which has no shader switch");
    // Above the window's own choice, for the reference picture only.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_OPENGL_SHADERS, "1", SDL_HINT_OVERRIDE);
    draw(with, name);
    // Hints are global to the process, so the override must not reach tests that run later.
    SDL_ResetHint(SDL_HINT_RENDER_OPENGL_SHADERS);
    // Must hold before the loop indexes both vectors by one counter. It also stops here if the
    // second drawing gave up early and left its vector empty.
    ASSERT_EQ(without.size(), with.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < with.size(); ++i) differing += without[i] != with[i];
    EXPECT_EQ(differing, 0u) << "of " << with.size() << " pixels";
    // Something was drawn: the picture is not one colour.
    EXPECT_NE(std::adjacent_find(with.begin(), with.end(), std::not_equal_to<>()), with.end());
}

}  // namespace
}  // namespace tarvokan::app
