/*
 * Lets tests draw with no visible window and check the resulting pixels as plain colours. A test
 * builds a HeadlessCanvas, checks Ready, draws through its painter or drawer, then calls ReadBack.
 * At and Count look only at the copy ReadBack made, so later drawing stays unseen until it is
 * called again. AddAt places widgets by canvas rectangle, while ToRgb and Near turn an engine
 * colour into something a pixel can be compared with. OffscreenWindow stands apart from these and
 * supplies a real SDL window.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Painter.h"
#include "platform/RenderTarget.h"
#include "platform/TextRenderer.h"
#include "platform/WidgetDrawer.h"
#include "engine/Color.h"
#include "engine/Widget.h"

namespace tarvokan::app::testing {

// Channels are ints, not bytes, so Near can subtract them and get a negative difference.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& rgb) {
    return out << "rgb(" << rgb.r << ", " << rgb.g << ", " << rgb.b << ")";
}

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5, then 128. Alpha is dropped.
inline Rgb ToRgb(engine::Color color) {
    return Rgb{static_cast<int>(color.r * 255.0f + 0.5f), static_cast<int>(color.g * 255.0f + 0.5f),
               static_cast<int>(color.b * 255.0f + 0.5f)};
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A new child widget placed at a canvas rectangle, whatever its parent.
template <class T>
T& AddAt(engine::Widget& parent, const std::string& name, engine::Rect rect, engine::Color color = engine::Color{}) {
    T& widget = parent.AddChild<T>(name);
    widget.size = {rect.w, rect.h};
    widget.pivot = {0.0f, 0.0f};
    // The local position counts from the parent's pivot point: with that at (100, 50), a rectangle
    // at (120, 80) gets (20, 30).
    const glm::vec2 origin = parent.CanvasPivotPoint();
    widget.localPosition = {rect.x - origin.x, rect.y - origin.y, 0.0f};
    widget.color = color;
    return widget;
}

// The whole headless front end: target, text, painter and drawer, and the pixels read back.
class HeadlessCanvas {
public:
    // Each stage needs the one before it, so the first failure keeps its message and leaves the
    // later pointers null.
    HeadlessCanvas() {
        std::string error;
        target_ = RenderTarget::CreateHeadless(error);
        if (!target_) {
            error_ = error;
            return;
        }
        text_ = std::make_unique<TextRenderer>(target_->Renderer(), error);
        if (!text_->Ok()) {
            error_ = error;
            return;
        }
        painter_ = std::make_unique<Painter>(target_->Renderer());
        drawer_ = std::make_unique<WidgetDrawer>(*painter_, *text_);
    }
    // Reverse order of building: the drawer was given the painter and text, and those two the
    // target's renderer.
    ~HeadlessCanvas() {
        drawer_.reset();
        painter_.reset();
        text_.reset();
        target_.reset();
    }

    // The drawer is built last, so having it means all four parts exist. The accessors below
    // dereference their pointers, so check this first.
    bool Ready() const { return drawer_ != nullptr; }
    const std::string& Error() const { return error_; }
    RenderTarget& Target() { return *target_; }
    TextRenderer& Text() { return *text_; }
    Painter& Paint() { return *painter_; }
    WidgetDrawer& Drawer() { return *drawer_; }

    // Runs every queued draw and keeps a copy of the frame.
    void ReadBack() {
        painter_->Flush();
        pixels_.assign(static_cast<std::size_t>(RenderTarget::kCanvasWidth) * RenderTarget::kCanvasHeight, 0);
        SDL_RenderReadPixels(target_->Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels_.data(),
                             RenderTarget::kCanvasWidth * 4);
    }
    Rgb At(int x, int y) const {
        // Rows lie end to end, red in the higher bits: 0x00ff8000 reads as rgb(255, 128, 0). Needs
        // an earlier ReadBack and a point on the canvas.
        const std::uint32_t pixel = pixels_[static_cast<std::size_t>(y) * RenderTarget::kCanvasWidth + x];
        return Rgb{static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                   static_cast<int>(pixel & 0xff)};
    }
    // Pixels inside [x0, x1) x [y0, y1) for which `test` holds.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += test(At(x, y)) ? 1 : 0;
        }
        return count;
    }

private:
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<WidgetDrawer> drawer_;
    std::vector<std::uint32_t> pixels_;
    std::string error_;
};

// A hidden window on SDL's offscreen video driver, for the windowed paths; `window` is null when the
// driver is not available here.
class OffscreenWindow {
public:
    OffscreenWindow(int width, int height) {
        // SDL picks its video driver when the subsystem starts, so the hint has to come before
        // that.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        // Recorded apart from the window, so the destructor still balances the init when creating
        // the window fails.
        started_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) error_ = SDL_GetError();
    }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;
    ~OffscreenWindow() {
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* Window() const { return window_; }
    const std::string& Error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    bool started_ = false;
    std::string error_;
};

}  // namespace tarvokan::app::testing
