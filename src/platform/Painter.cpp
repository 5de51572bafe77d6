/*
 * Queues triangles given in canvas units and draws them in batches. EmitTriangle drops what is
 * clipped away or too small and cuts the rest by the mask, PushTriangle puts corners on whole
 * pixels in software and queues them, and Flush draws the queue or hands it to the recorder. A
 * queue has a single blend mode and a single clip, so changing either flushes first. The mask
 * needs no flush, as triangles are cut before they are queued. Clear starts a frame and reads the
 * output scale again, on which the feather width and the snapping depend.
 */
#include "platform/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/FrameComposer.h"
#include "platform/PainterMath.h"

// The Painter's frame: output scale, clearing, queuing triangles in batches, clip and mask.

namespace tarvokan::app {

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // When the renderer's info cannot be read, software_ stays false and the accelerated path is
    // taken.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vertices_.reserve(8192);
    indices_.reserve(8192);
    contour_.reserve(512);
    cleaned_.reserve(512);
    normals_.reserve(512);
    inner_.reserve(512);
    outer_.reserve(512);
    refinedInner_.reserve(1024);
    refinedOuter_.reserve(1024);
    refinedEdge_.reserve(1024);
    rows_.reserve(512);
    chains_[0].reserve(512);
    chains_[1].reserve(512);
    FollowOutputScale();
}

void Painter::FollowOutputScale() {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The smaller axis decides. A scale of zero falls back to 1, because lengths are divided by it
    // below and in Snap. At a scale of 2 the feather is 0.5 canvas units wide, or 1 in software.
    pixelScale_ = std::min(scaleX, scaleY) > 0.0f ? std::min(scaleX, scaleY) : 1.0f;
    // Two pixels in software: with every corner on a whole pixel, one would leave rows uncovered.
    feather_ = (software_ ? 2.0f : 1.0f) / pixelScale_;
}

void Painter::Clear(engine::Color color) {
    // What is still queued belongs to the frame before; left in the queue, it would be drawn over
    // the new one.
    Flush();
    FollowOutputScale();
    maskCount_ = 0;
    clippedAway_ = false;
    // Set directly, without UseBatchMode, because the queue has just been emptied.
    batchMode_ = SDL_BLENDMODE_BLEND;
    const SDL_Color clear = ToSdl(color);
    if (recorder_ != nullptr) {
        recorder_->Clear(clear);
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

glm::vec2 Painter::Snap(glm::vec2 point) const {
    if (!software_) return point;
    // At a scale of 1.5, x = 3.1 lies at pixel 4.65, is rounded to 5 and comes back as 3.33 canvas
    // units.
    return glm::vec2{std::round(point.x * pixelScale_), std::round(point.y * pixelScale_)} / pixelScale_;
}

float Painter::Coverage(float distanceOutside) const {
    // Falls in a straight line from 1 at half a feather inside the true edge, through 0.5 on it,
    // to 0 at half a feather outside. With a feather of 2, a point 0.5 outside gets 0.25.
    return std::clamp(0.5f - distanceOutside / feather_, 0.0f, 1.0f);
}

bool Painter::IsOnPixel(float value) const {
    const float pixels = value * pixelScale_;
    return std::fabs(pixels - std::round(pixels)) < 1e-3f;
}

int Painter::SegmentsForRadius(float radius) const {
    // Keeps the gap between a chord and its arc under a quarter pixel.
    const float pixels = std::max(radius * pixelScale_, 1.0f);
    // The gap is about r * pi^2 / (2 * n^2) for n segments, which this n brings to a quarter. A
    // radius of 50 pixels gives 31.4, so 32 segments.
    const int segments = static_cast<int>(std::ceil(kPi * std::sqrt(2.0f * pixels)));
    // Rounded up to a multiple of four. From a radius of about 830 pixels the cap of 128 takes
    // over and the gap grows beyond a quarter pixel.
    return std::clamp((segments + 3) / 4 * 4, 12, 128);
}


void Painter::EmitQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, SDL_Color ca, SDL_Color cb, SDL_Color cc,
                       SDL_Color cd, bool blend) {
    // Split along the diagonal from a to c, so the corners must be passed in order around the
    // quad.
    EmitTriangle(a, b, c, ca, cb, cc, blend);
    EmitTriangle(a, c, d, ca, cc, cd, blend);
}

void Painter::EmitTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color ca, SDL_Color cb, SDL_Color cc,
                           bool blend) {
    if (clippedAway_) return;
    // The cross product is twice the triangle's area, here turned into square output pixels. Quads
    // with two equal corners rely on this to lose their empty half.
    if (std::fabs(Cross(b - a, c - a)) * pixelScale_ * pixelScale_ < 1e-4f) return;
    const MaskedVertex triangle[3] = {{a, ca}, {b, cb}, {c, cc}};
    if (maskCount_ > 0) {
        EmitMaskedTriangle(triangle, blend);
        return;
    }
    PushTriangle(triangle[0], triangle[1], triangle[2], blend);
}

void Painter::EmitMaskedTriangle(const MaskedVertex (&triangle)[3], bool blend) {
    MaskedVertex polygon[kClippedCorners];
    const int count = ClipTriangle(triangle, std::span<const HalfPlane>(mask_, static_cast<std::size_t>(maskCount_)),
                                   false, polygon);
    // The cut polygon is convex, so a fan from its first corner covers it. A count under 3 draws
    // nothing.
    for (int i = 1; i + 1 < count; ++i) PushTriangle(polygon[0], polygon[i], polygon[i + 1], blend);
}

int Painter::ClipTriangle(const MaskedVertex (&triangle)[3], std::span<const HalfPlane> planes, bool sameEnd,
                          MaskedVertex (&polygon)[kClippedCorners]) {
    // Each plane cuts a convex polygon into a convex polygon with at most one more corner.
    MaskedVertex buffers[2][kClippedCorners];
    int counts[2] = {3, 0};
    std::copy(std::begin(triangle), std::end(triangle), buffers[0]);
    int current = 0;
    // Walks round the polygon once per plane, reading one buffer and writing the other. A corner
    // exactly on a plane counts as inside.
    for (const HalfPlane& plane : planes) {
        const MaskedVertex* in = buffers[current];
        MaskedVertex* out = buffers[1 - current];
        int outCount = 0;
        const int inCount = counts[current];
        for (int i = 0; i < inCount; ++i) {
            const MaskedVertex& a = in[i];
            const MaskedVertex& b = in[(i + 1) % inCount];
            const float da = glm::dot(plane.normal, a.position) - plane.offset;
            const float db = glm::dot(plane.normal, b.position) - plane.offset;
            if (da <= 0.0f) out[outCount++] = a;
            if ((da <= 0.0f) == (db <= 0.0f)) continue;
            // Interpolating from a to b rounds differently than from b to a. Ordering the ends by
            // x, then y, gives neighbouring triangles the same cut point.
            const bool flip = sameEnd && (b.position.x < a.position.x ||
                                          (b.position.x == a.position.x && b.position.y < a.position.y));
            const MaskedVertex& from = flip ? b : a;
            const MaskedVertex& to = flip ? a : b;
            const float dFrom = flip ? db : da;
            const float dTo = flip ? da : db;
            // One distance is above zero and the other is not, so the divisor cannot be zero.
            // Distances of -1 and 3 cut a quarter of the way along.
            const float t = dFrom / (dFrom - dTo);
            out[outCount++] = {from.position + (to.position - from.position) * t, LerpColor(from.color, to.color, t)};
        }
        counts[1 - current] = outCount;
        current = 1 - current;
        // Returns with `polygon` unwritten, so a caller must look at the count before reading
        // corners.
        if (outCount < 3) return outCount;
    }
    std::copy(buffers[current], buffers[current] + counts[current], polygon);
    return counts[current];
}

void Painter::PushTriangle(const MaskedVertex& a, const MaskedVertex& b, const MaskedVertex& c, bool blend) {
    // Only the software renderer gains from unblended writes; elsewhere one batch is cheaper.
    UseBatchMode(software_ && !blend ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (const MaskedVertex* vertex : {&a, &b, &c}) {
        const glm::vec2 position = Snap(vertex->position);
        vertices_.push_back(SDL_Vertex{SDL_FPoint{position.x, position.y}, vertex->color, SDL_FPoint{0.0f, 0.0f}});
    }
}

void Painter::UseBatchMode(SDL_BlendMode mode) {
    if (mode == batchMode_) return;
    // The queued vertices were meant for the old mode, so they are drawn before it changes.
    Flush();
    batchMode_ = mode;
}

void Painter::Flush() {
    if (vertices_.empty()) return;
    if (recorder_ != nullptr) {
        recorder_->Geometry(nullptr, batchMode_, vertices_);
        vertices_.clear();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, batchMode_);
    const int count = static_cast<int>(vertices_.size());
    if (software_) {
        // SDL's software renderer takes two triangles in a row that share two corners for one rectangle
        // and fills its box, checking too little: a masked band followed by the side triangle sharing its
        // vertical edge came out as a one-pixel strip, leaving the band's lower half unfilled. Listed by
        // index, corners count as shared only by index, and no two of ours share one.
        while (indices_.size() < vertices_.size()) indices_.push_back(static_cast<int>(indices_.size()));
        // The index list keeps its longest length; its first `count` entries fit a shorter batch
        // as well.
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), count, indices_.data(), count);
    } else {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), count, nullptr, 0);
    }
    vertices_.clear();
}

void Painter::DropPending(int count) {
    // A negative count drops nothing and one that is too large empties the queue. A count that is
    // no multiple of three would regroup the remaining vertices into wrong triangles.
    const auto dropped = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                                               0, vertices_.size()));
    vertices_.erase(vertices_.begin(), vertices_.begin() + dropped);
}

void Painter::SetClip(const engine::Rect* rect) {
    // Geometry queued so far must still be drawn under the previous clip.
    Flush();
    clippedAway_ = false;
    if (rect == nullptr) {
        if (recorder_ != nullptr) {
            recorder_->SetClip(nullptr);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        return;
    }
    // Rounded outwards, so a partly covered unit stays visible: x = 10.4 with a width of 5.2
    // becomes 10 to 16.
    const int left = static_cast<int>(std::floor(rect->x));
    const int top = static_cast<int>(std::floor(rect->y));
    const int right = static_cast<int>(std::ceil(rect->x + rect->w));
    const int bottom = static_cast<int>(std::ceil(rect->y + rect->h));
    if (right <= left || bottom <= top) {
        // SDL reads an empty clip rectangle as no clipping at all.
        clippedAway_ = true;
        return;
    }
    const SDL_Rect clip{left, top, right - left, bottom - top};
    if (recorder_ != nullptr) {
        recorder_->SetClip(&clip);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Painter::SetMask(std::span<const HalfPlane> planes) {
    // Planes after the second are ignored.
    maskCount_ = static_cast<int>(std::min<std::size_t>(planes.size(), 2));
    for (int i = 0; i < maskCount_; ++i) mask_[i] = planes[static_cast<std::size_t>(i)];
}

void Painter::SetWedgeMask(glm::vec2 center, float startDegrees, float sweepDegrees) {
    // Two half-planes meet in a wedge of at most half a turn, so a wider sweep cannot be
    // expressed.
    sweepDegrees = std::clamp(sweepDegrees, 0.0f, 180.0f);
    const glm::vec2 start = DirectionFromTop(startDegrees);
    const glm::vec2 end = DirectionFromTop(startDegrees + sweepDegrees);
    // Clockwise of the start ray, and not yet past the end ray.
    const glm::vec2 startNormal{start.y, -start.x};
    const glm::vec2 endNormal{-end.y, end.x};
    // Start 0 and sweep 90 around the origin: the start ray (0, -1) gives the normal (-1, 0),
    // keeping x >= 0, and the end ray (1, 0) gives (0, 1), keeping y <= 0. That is the upper right
    // quarter.
    const HalfPlane planes[2] = {{startNormal, glm::dot(startNormal, center)},
                                 {endNormal, glm::dot(endNormal, center)}};
    SetMask(planes);
}

void Painter::ClearMask() { maskCount_ = 0; }

}  // namespace tarvokan::app
