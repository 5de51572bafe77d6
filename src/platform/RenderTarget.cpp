#include "platform/RenderTarget.h"

#include "platform/PngFile.h"


#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace tarvokan::app {

std::unique_ptr<RenderTarget> RenderTarget::CreateHeadless(std::string& error) {
    // A block this large comes from the system already zeroed, page by page as it is first touched:
    // a run that draws nothing (most headless runs) never pays for its 8 MB, which a surface that
    // allocates its own pixels clears at once.
    constexpr int kPitch = kCanvasWidth * 4;  // bytes a row: RGB888 keeps 4 a pixel
    void* pixels = std::calloc(static_cast<std::size_t>(kPitch) * kCanvasHeight, 1);
    if (pixels == nullptr) {
        error = "cannot create the headless surface: out of memory";
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, kCanvasWidth, kCanvasHeight, 32, kPitch, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        error = std::string("cannot create the headless surface: ") + SDL_GetError();
        std::free(pixels);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        std::free(pixels);
        return nullptr;
    }
    return std::unique_ptr<RenderTarget>(new RenderTarget(renderer, surface, pixels));
}

std::unique_ptr<RenderTarget> RenderTarget::CreateForWindow(SDL_Window* window, std::string& error) {
    // Textures made from here on filter linearly when the canvas is scaled to the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // We draw only coloured and textured triangles, which the OpenGL renderer's fixed pipeline draws to
    // the same pixels as its shaders. Its shader programs stay compiled for the renderer's life: with a
    // software driver (llvmpipe) that held 18 MB of heap, half the process's. SDL_RENDER_OPENGL_SHADERS=1
    // in the environment still overrides this.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        SDL_Log("no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderSetLogicalSize(renderer, kCanvasWidth, kCanvasHeight) != 0) {
        error = std::string("cannot set the canvas size: ") + SDL_GetError();
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::unique_ptr<RenderTarget>(new RenderTarget(renderer, nullptr));
}

RenderTarget::~RenderTarget() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    std::free(pixels_);
}

void RenderTarget::Present() {
    if (surface_ == nullptr) SDL_RenderPresent(renderer_);
}

bool RenderTarget::SavePng(const std::filesystem::path& file, std::string& error) {
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        error = std::string("cannot read the output size: ") + SDL_GetError();
        return false;
    }
    // The canvas area in output pixels: the viewport (in canvas units) times the scale, bars left out.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect area{static_cast<int>(std::lround(static_cast<float>(viewport.x) * scaleX)),
                  static_cast<int>(std::lround(static_cast<float>(viewport.y) * scaleY)),
                  static_cast<int>(std::lround(static_cast<float>(viewport.w) * scaleX)),
                  static_cast<int>(std::lround(static_cast<float>(viewport.h) * scaleY))};
    area.w = std::clamp(area.w, 1, outputWidth - std::clamp(area.x, 0, outputWidth - 1));
    area.h = std::clamp(area.h, 1, outputHeight - std::clamp(area.y, 0, outputHeight - 1));
    area.x = std::clamp(area.x, 0, outputWidth - 1);
    area.y = std::clamp(area.y, 0, outputHeight - 1);

    // SDL reads at most the viewport; reading the whole output into an output-sized image puts every
    // pixel where it belongs, and the canvas is cut from that.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (whole == nullptr) {
        error = std::string("cannot create the screenshot surface: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(whole, nullptr, 0);
    const SDL_Rect everything{0, 0, outputWidth, outputHeight};
    if (SDL_RenderReadPixels(renderer_, &everything, SDL_PIXELFORMAT_RGB888, whole->pixels, whole->pitch) != 0) {
        error = std::string("cannot read the drawn pixels: ") + SDL_GetError();
        SDL_FreeSurface(whole);
        return false;
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGB888);
    if (canvas == nullptr) {
        error = std::string("cannot create the screenshot surface: ") + SDL_GetError();
        SDL_FreeSurface(whole);
        return false;
    }
    SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(whole, &area, canvas, nullptr);
    SDL_FreeSurface(whole);
    const bool saved = WritePngFile(canvas, file, error);
    SDL_FreeSurface(canvas);
    return saved;
}

}  // namespace tarvokan::app
