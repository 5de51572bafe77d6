#include "platform/WorldLayerCache.h"

#include <algorithm>
#include <cstring>

#include "platform/FrameComposer.h"
#include "platform/OutputTexture.h"

namespace tarvokan::app {

namespace {

SDL_Color ToSdlColor(engine::Color color) {
    const auto channel = [](float value) {
        return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

WorldLayerCache::WorldLayerCache(SDL_Renderer* renderer, Painter& painter, WorldDrawer& drawer)
    : renderer_(renderer), painter_(painter), drawer_(drawer) {
    slices_.reserve(256);
    lastSlices_.reserve(256);
    cachedSlices_.reserve(256);
    lastVertices_.reserve(16384);
    cachedVertices_.reserve(16384);
}

WorldLayerCache::~WorldLayerCache() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void WorldLayerCache::ShapeDrawn(const engine::WorldShape& shape) {
    const int end = static_cast<int>(painter_.Pending().size());
    const int begin = slices_.empty() ? 0 : slices_.back().end;
    if (end < begin) batchBroken_ = true;
    slices_.push_back(Slice{&shape, begin, end});
}

WorldLayerCache::Mapping WorldLayerCache::CurrentMapping() const {
    Mapping mapping;
    SDL_GetRendererOutputSize(renderer_, &mapping.outputWidth, &mapping.outputHeight);
    SDL_RenderGetViewport(renderer_, &mapping.viewport);
    SDL_RenderGetScale(renderer_, &mapping.scaleX, &mapping.scaleY);
    return mapping;
}

int WorldLayerCache::MatchingPrefix(const std::vector<Slice>& slices, const std::vector<SDL_Vertex>& vertices) const {
    const std::span<const SDL_Vertex> now = painter_.Pending();
    const std::size_t count = std::min(slices.size(), slices_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Slice& then = slices[i];
        const Slice& current = slices_[i];
        if (then.shape != current.shape || then.end - then.begin != current.end - current.begin) {
            return static_cast<int>(i);
        }
        const auto bytes = static_cast<std::size_t>(current.end - current.begin) * sizeof(SDL_Vertex);
        if (bytes > 0 && std::memcmp(&vertices[static_cast<std::size_t>(then.begin)],
                                     &now[static_cast<std::size_t>(current.begin)], bytes) != 0) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(count);
}

void WorldLayerCache::Remember(std::vector<Slice>& slices, std::vector<SDL_Vertex>& vertices, int count) const {
    const std::span<const SDL_Vertex> now = painter_.Pending();
    slices.assign(slices_.begin(), slices_.begin() + count);
    const int end = count > 0 ? slices_[static_cast<std::size_t>(count - 1)].end : 0;
    vertices.assign(now.begin(), now.begin() + end);
}

bool WorldLayerCache::EnsureTexture(const Mapping& mapping) {
    bool remade = false;
    return EnsureOutputTexture(renderer_, texture_, mapping.outputWidth, mapping.outputHeight, remade);
}

void WorldLayerCache::Redraw(engine::Color background, int count) {
    const SDL_Color clear = ToSdlColor(background);
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalWidth, &logicalHeight);
    SDL_SetRenderTarget(renderer_, texture_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    // The texture has the window's size, so the renderer works out the very same canvas-to-pixel
    // mapping for it, and every triangle lands on the same pixels. (Setting a scale and viewport by hand
    // would round the viewport to whole canvas units and move everything by a fraction of a pixel.)
    if (logicalWidth > 0 && logicalHeight > 0) SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
    const int end = count > 0 ? slices_[static_cast<std::size_t>(count - 1)].end : 0;
    if (end > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, painter_.BatchMode());
        SDL_RenderGeometry(renderer_, nullptr, painter_.Pending().data(), end, nullptr, 0);
    }
    // Back to the window, its own mapping restored as it was.
    SDL_SetRenderTarget(renderer_, nullptr);
    cachedBackground_ = clear;
    cacheValid_ = true;
    if (FrameComposer* composer = painter_.Recorder()) composer->TextureChanged();
}

void WorldLayerCache::CopyToWindow() {
    // A composed frame takes the copy as one of its draws.
    if (FrameComposer* composer = painter_.Recorder()) {
        composer->CopyOutput(texture_);
        return;
    }
    CopyOutputTexture(renderer_, texture_);
}

void WorldLayerCache::Draw(engine::Color background, const engine::Camera* camera, const engine::WorldShapes& shapes) {
    cachedCount_ = 0;
    redrew_ = false;
    painter_.Clear(background);
    slices_.clear();
    batchBroken_ = false;
    if (camera != nullptr) drawer_.Draw(*camera, shapes, this);
    if (painter_.IsSoftware() || batchBroken_) {
        cacheValid_ = false;
        lastSlices_.clear();
        return;
    }

    const Mapping mapping = CurrentMapping();
    const bool sameFrame =
        cacheValid_ && mapping.SameAs(cachedMapping_) && SameColor(ToSdlColor(background), cachedBackground_);
    int cached = sameFrame && MatchingPrefix(cachedSlices_, cachedVertices_) == static_cast<int>(cachedSlices_.size())
                     ? static_cast<int>(cachedSlices_.size())
                     : -1;
    // Worth a texture only for shapes that already stood still for a frame: during a drag every frame
    // differs, and redrawing the texture each time would cost more than it saves. Shapes that have come
    // to rest join the texture.
    const int stable = MatchingPrefix(lastSlices_, lastVertices_);
    if (cached < 0 || stable > cached) {
        if (stable > 0 && EnsureTexture(mapping)) {
            Redraw(background, stable);
            cachedMapping_ = mapping;
            Remember(cachedSlices_, cachedVertices_, stable);
            cached = stable;
            redrew_ = true;
            ++redraws_;
        } else if (cached < 0) {
            cacheValid_ = false;
        }
    }
    Remember(lastSlices_, lastVertices_, static_cast<int>(slices_.size()));
    if (cached <= 0) return;
    CopyToWindow();
    painter_.DropPending(slices_[static_cast<std::size_t>(cached - 1)].end);
    cachedCount_ = cached;
    ++framesFromTexture_;
}

}  // namespace tarvokan::app
