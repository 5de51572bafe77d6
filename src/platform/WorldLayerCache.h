#pragma once

#include <SDL.h>

#include <vector>

#include "platform/Painter.h"
#include "platform/WorldDrawer.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/WorldShape.h"

namespace tarvokan::app {

// Keeps the background and the start of the world's draw order that did not change in a texture of
// the window's own pixels, so an idle room is copied once a frame instead of rasterised again.
//
// Change is found per shape from what it drew: each shape's triangles, as the painter queued them,
// are compared with the last frame's. Whatever moves a shape (a tween, a rotation, a scrolled pattern,
// the camera) changes its triangles, so nothing has to be declared static. The texture holds the
// shapes up to the first one that changed; that one and every shape after it in the draw order are
// drawn live over the copy, as before. The copy is opaque and pixel for pixel, so the picture is the
// same as drawing everything. The texture is redrawn when its shapes change, and not used while
// everything changes every frame (a camera drag) or on the software renderer (headless runs draw
// only the frames they must). In a composed frame (FrameComposer) the copy is one of the frame's draws.
class WorldLayerCache final : public WorldDrawer::Listener {
public:
    WorldLayerCache(SDL_Renderer* renderer, Painter& painter, WorldDrawer& drawer);
    ~WorldLayerCache();
    WorldLayerCache(const WorldLayerCache&) = delete;
    WorldLayerCache& operator=(const WorldLayerCache&) = delete;

    // Clears the canvas to `background` and draws the world as the camera sees it (no camera: the
    // background only). What is not taken from the texture is left queued in the painter.
    void Draw(engine::Color background, const engine::Camera* camera, const engine::WorldShapes& shapes);

    // How many shapes of the last Draw came from the texture, and whether the texture was redrawn for it.
    int CachedShapes() const { return cachedCount_; }
    bool RedrewLastFrame() const { return redrew_; }
    // Since construction: frames that copied the texture, and of them those that redrew it first.
    long FramesFromTexture() const { return framesFromTexture_; }
    long Redraws() const { return redraws_; }

    void ShapeDrawn(const engine::WorldShape& shape) override;

private:
    // One shape's part of the painter's batch: vertices [begin, end).
    struct Slice {
        const engine::WorldShape* shape = nullptr;
        int begin = 0;
        int end = 0;
    };
    // The renderer's mapping of the canvas onto the window: a texture is valid only for the one it
    // was drawn with.
    struct Mapping {
        int outputWidth = 0;   // output pixels
        int outputHeight = 0;  // output pixels
        SDL_Rect viewport{};   // canvas units
        float scaleX = 1.0f;   // output pixels per canvas unit
        float scaleY = 1.0f;
        bool SameAs(const Mapping& other) const {
            return outputWidth == other.outputWidth && outputHeight == other.outputHeight &&
                   SDL_RectEquals(&viewport, &other.viewport) && scaleX == other.scaleX && scaleY == other.scaleY;
        }
    };

    Mapping CurrentMapping() const;
    // How many leading slices of this frame match `slices` over `vertices` (same shape, same triangles).
    int MatchingPrefix(const std::vector<Slice>& slices, const std::vector<SDL_Vertex>& vertices) const;
    bool EnsureTexture(const Mapping& mapping);
    void Redraw(engine::Color background, int count);
    void CopyToWindow();
    void Remember(std::vector<Slice>& slices, std::vector<SDL_Vertex>& vertices, int count) const;

    SDL_Renderer* renderer_;
    Painter& painter_;
    WorldDrawer& drawer_;
    SDL_Texture* texture_ = nullptr;

    // This frame, as the painter queued it.
    std::vector<Slice> slices_;
    bool batchBroken_ = false;  // the painter flushed inside the world: the slices do not hold
    // The last frame's slices and triangles, to tell what stayed the same.
    std::vector<Slice> lastSlices_;
    std::vector<SDL_Vertex> lastVertices_;
    // What the texture holds over its background.
    std::vector<Slice> cachedSlices_;
    std::vector<SDL_Vertex> cachedVertices_;
    bool cacheValid_ = false;
    Mapping cachedMapping_{};
    SDL_Color cachedBackground_{};

    int cachedCount_ = 0;
    bool redrew_ = false;
    long framesFromTexture_ = 0;
    long redraws_ = 0;
};

}  // namespace tarvokan::app
