#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/CanvasSize.h"

namespace tarvokan::app {

// Owns the SDL renderer and what it draws into: a software surface for headless runs, or the window.
// Either way the drawing code sees a 1080 x 1920 canvas.
class RenderTarget {
public:
    static constexpr int kCanvasWidth = static_cast<int>(engine::kCanvasWidth);
    static constexpr int kCanvasHeight = static_cast<int>(engine::kCanvasHeight);

    // No video subsystem needed: a 1080 x 1920 RGB888 surface and a software renderer on it.
    static std::unique_ptr<RenderTarget> CreateHeadless(std::string& error);
    // The caller has run SDL_Init(SDL_INIT_VIDEO) and made the window. Accelerated with vsync when it
    // can be, software otherwise; the canvas letterboxes into the window at any size.
    static std::unique_ptr<RenderTarget> CreateForWindow(SDL_Window* window, std::string& error);

    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    // Destroy the text renderer (its atlases are textures of this renderer) before this.
    ~RenderTarget();

    SDL_Renderer* Renderer() { return renderer_; }
    bool IsHeadless() const { return surface_ != nullptr; }
    void Present();
    // Reads back what was drawn (the canvas area of a window, at its pixel size) and writes a PNG.
    bool SavePng(const std::filesystem::path& file, std::string& error);

private:
    RenderTarget(SDL_Renderer* renderer, SDL_Surface* surface, void* pixels = nullptr)
        : renderer_(renderer), surface_(surface), pixels_(pixels) {}

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    void* pixels_ = nullptr;  // the headless surface's, from calloc; freed after the surface
};

}  // namespace tarvokan::app
