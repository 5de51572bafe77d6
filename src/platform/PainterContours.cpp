/*
 * Fills a closed contour as a solid interior, pulled in by half a feather, and a ring of quads
 * around it that fades to nothing half a feather outside. FillContour cleans the points,
 * ComputeOffsetContours derives the edge normals and the two offset contours, and the smooth or
 * the snapped variant then emits triangles. The steps pass their results through the Painter's
 * scratch vectors, so they must run in this order, and the next contour overwrites them. In
 * software, larger convex shapes are also cut at pixel rows, which lets the middle of a band go
 * out as a plain rectangle.
 */
#include "platform/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/FrameComposer.h"
#include "platform/PainterMath.h"

// Filling a contour with its feathered edge: smooth for accelerated renderers, on whole pixels in software.

namespace tarvokan::app {

namespace {

// Shapes whose bounding box covers fewer output pixels than this are fanned: cutting them into bands
// would cost more triangles than the pixels it saves.
constexpr float kBandMinPixels = 400.0f;

// The shoelace sum. Its sign tells the winding: with y down, (0,0), (1,0), (1,1), (0,1) runs
// clockwise on the screen and gives +1.
float SignedArea(std::span<const glm::vec2> points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) area += Cross(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

}  // namespace

void Painter::FillContour(std::span<const glm::vec2> points, engine::Color color, const glm::vec2* fanCenter) {
    cleaned_.clear();
    for (const glm::vec2& point : points) {
        if (!cleaned_.empty()) {
            const glm::vec2 delta = point - cleaned_.back();
            // Points closer than 1e-4 units are merged, since normalizing an edge of no length
            // would give invalid normals.
            if (glm::dot(delta, delta) < 1e-8f) continue;
        }
        cleaned_.push_back(point);
    }
    // A contour may repeat its first point at the end; that closing edge would have no length
    // either.
    while (cleaned_.size() > 2) {
        const glm::vec2 delta = cleaned_.back() - cleaned_.front();
        if (glm::dot(delta, delta) >= 1e-8f) break;
        cleaned_.pop_back();
    }
    if (cleaned_.size() < 3) return;

    const float area = std::fabs(SignedArea(cleaned_));
    // Measured in square output pixels, so what counts as too small follows the scale. It also
    // keeps the perimeter used as a divisor below away from zero.
    if (area * pixelScale_ * pixelScale_ < 1e-3f) return;
    const SDL_Color solid = ToSdl(color);
    if (solid.a == 0) return;

    // Twice the area over the perimeter estimates a shape's width. With a feather of 1, a strip of
    // 100 x 3 gives 600 / 206 = 2.9 and is inset by 0.5, while one of 100 x 0.5 gives about 0.5
    // and is not inset.
    float perimeter = 0.0f;
    for (std::size_t i = 0; i < cleaned_.size(); ++i)
        perimeter += glm::length(cleaned_[(i + 1) % cleaned_.size()] - cleaned_[i]);
    const float half = feather_ * 0.5f;
    // A sliver thinner than the feather is not inset, or its inner contour would turn inside out.
    const float inset = 2.0f * area / perimeter > 2.0f * half ? half : 0.0f;
    ComputeOffsetContours(cleaned_, inset, half);
    if (software_) {
        FillContourSnapped(solid, fanCenter);
    } else {
        FillContourSmooth(solid, fanCenter);
    }
}

void Painter::ComputeOffsetContours(std::span<const glm::vec2> points, float inset, float outset) {
    const std::size_t count = points.size();
    // Flips the normals of a counter-clockwise contour, so that they point outwards for either
    // winding.
    const float orientation = SignedArea(points) > 0.0f ? 1.0f : -1.0f;
    normals_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 direction = glm::normalize(points[(i + 1) % count] - points[i]);
        normals_[i] = glm::vec2{direction.y, -direction.x} * orientation;
    }
    inner_.resize(count);
    outer_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t previousEdge = (i + count - 1) % count;
        const glm::vec2 n0 = normals_[previousEdge];
        const glm::vec2 n1 = normals_[i];
        // The offset that moves both neighbouring edges out by one (a mitre).
        const float determinant = n0.x * n1.y - n0.y * n1.x;
        // Solves dot(n0, offset) = 1 and dot(n1, offset) = 1. At the top right corner of a box the
        // normals (0, -1) and (1, 0) have determinant 1 and give (1, -1), straight out along the
        // diagonal.
        glm::vec2 offset;
        // Nearly parallel edges would divide by almost zero; the mean of the two normals serves
        // there.
        if (std::fabs(determinant) < 1e-3f) {
            offset = (n0 + n1) * 0.5f;
        } else {
            offset = glm::vec2{(n1.y - n0.y) / determinant, (n0.x - n1.x) / determinant};
            const float length = glm::length(offset);
            // The mitre of a sharp corner grows without limit as its angle closes, so it is cut to
            // four times the offset distance.
            if (length > 4.0f) offset *= 4.0f / length;
        }
        inner_[i] = points[i] - offset * inset;
        outer_[i] = points[i] + offset * outset;
    }
}

void Painter::FillContourSmooth(SDL_Color color, const glm::vec2* fanCenter) {
    // The interior and the ring use the same inner_ corners, so no gap opens between them.
    FillFan(inner_, color, fanCenter);
    const SDL_Color clear = Transparent(color);
    const std::size_t count = inner_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        EmitQuad(inner_[i], inner_[j], outer_[j], outer_[i], color, color, clear, clear, true);
    }
}

void Painter::RefineAtPixelRows(std::span<const glm::vec2> inner, std::span<const glm::vec2> outer) {
    // Every pixel row that holds a corner gets a corner on every edge crossing it, so each band of the
    // interior ends on corners it shares with the feather and nothing overlaps or leaves a gap.
    rows_.clear();
    for (const glm::vec2& point : inner) rows_.push_back(std::round(point.y * pixelScale_));
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());

    refinedInner_.clear();
    refinedOuter_.clear();
    refinedEdge_.clear();
    const std::size_t count = inner.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        const glm::vec2 a = inner[i];
        const glm::vec2 b = inner[j];
        refinedInner_.push_back(a);
        refinedOuter_.push_back(outer[i]);
        refinedEdge_.push_back(static_cast<int>(i));
        const float rowA = std::round(a.y * pixelScale_);
        const float rowB = std::round(b.y * pixelScale_);
        // Edges spanning fewer than two rows have no whole row strictly between their ends.
        if (std::fabs(rowB - rowA) < 2.0f) continue;
        const auto insertAt = [&](float row) {
            const float y = row / pixelScale_;
            // The ends lie at least two rows apart, so the divisor is not zero. The same t is used
            // on the outer contour, which keeps inner and outer points paired by index.
            const float t = std::clamp((y - a.y) / (b.y - a.y), 0.0f, 1.0f);
            refinedInner_.push_back(glm::vec2{a.x + (b.x - a.x) * t, y});
            refinedOuter_.push_back(outer[i] + (outer[j] - outer[i]) * t);
            refinedEdge_.push_back(static_cast<int>(i));
        };
        // New points must follow the direction of the edge. With rows 3, 5, 7 and 9, an edge from
        // 3 down to 9 gains 5 then 7, and one from 9 up to 3 gains 7 then 5.
        if (rowB > rowA) {
            for (auto it = std::upper_bound(rows_.begin(), rows_.end(), rowA); it != rows_.end() && *it < rowB; ++it)
                insertAt(*it);
        } else {
            auto it = std::lower_bound(rows_.begin(), rows_.end(), rowA);
            while (it != rows_.begin()) {
                --it;
                if (*it <= rowB) break;
                insertAt(*it);
            }
        }
    }
    // Snapped last, so that the points above are interpolated along the unrounded edges.
    for (glm::vec2& point : refinedInner_) point = Snap(point);
    for (glm::vec2& point : refinedOuter_) point = Snap(point);
}

void Painter::FillContourSnapped(SDL_Color color, const glm::vec2* fanCenter) {
    glm::vec2 low = inner_[0];
    glm::vec2 high = inner_[0];
    for (const glm::vec2& point : inner_) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const glm::vec2 extent = (high - low) * pixelScale_;
    // Bands assume one left and one right side per row, which holds for a convex contour but not
    // for a star, so a shape with a fan centre is fanned whatever its size.
    const bool rows = fanCenter == nullptr && extent.x * extent.y >= kBandMinPixels;
    if (rows) {
        RefineAtPixelRows(inner_, outer_);
        FillRows(refinedInner_, color);
    } else {
        // A fan needs no rows: the feather shares its snapped corners as they are.
        refinedInner_.clear();
        refinedOuter_.clear();
        refinedEdge_.clear();
        for (std::size_t i = 0; i < inner_.size(); ++i) {
            refinedInner_.push_back(Snap(inner_[i]));
            refinedOuter_.push_back(Snap(outer_[i]));
            refinedEdge_.push_back(static_cast<int>(i));
        }
        FillFan(refinedInner_, color, fanCenter);
    }

    const std::size_t count = refinedInner_.size();
    // Snapping moves a corner off the true edge, so its alpha comes from its distance to that
    // edge. normals_ and cleaned_ are indexed by the original edges, hence the edge number kept
    // with each refined point.
    const auto shade = [&](glm::vec2 point, std::size_t edge) {
        const float distance = glm::dot(normals_[edge], point - cleaned_[edge]);
        SDL_Color shaded = color;
        shaded.a = static_cast<Uint8>(std::lround(static_cast<float>(color.a) * Coverage(distance)));
        return shaded;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t edge = static_cast<std::size_t>(refinedEdge_[i]);
        const std::size_t j = (i + 1) % count;
        // Both ends are measured against edge i, although corner j may begin another edge; the
        // fade across a quad thus follows a single line.
        EmitQuad(refinedInner_[i], refinedInner_[j], refinedOuter_[j], refinedOuter_[i], shade(refinedInner_[i], edge),
                 shade(refinedInner_[j], edge), shade(refinedOuter_[j], edge), shade(refinedOuter_[i], edge), true);
    }
}

void Painter::FillFan(std::span<const glm::vec2> points, SDL_Color color, const glm::vec2* center) {
    // An opaque interior needs no blending, which PushTriangle turns into plain writes in
    // software.
    const bool blend = color.a < 255;
    if (center != nullptr) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            EmitTriangle(*center, points[i], points[(i + 1) % points.size()], color, color, color, blend);
        }
        return;
    }
    // Fanning from the first point is right for convex contours; others must bring a centre.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        EmitTriangle(points[0], points[i], points[i + 1], color, color, color, blend);
    }
}

void Painter::FillRows(std::span<const glm::vec2> points, SDL_Color color) {
    // Every corner is on a whole pixel and every row with a corner has one on both sides, so each band
    // between two rows is a rectangle for SDL_RenderFillRect and a side triangle on each end.
    const std::size_t count = points.size();
    std::size_t top = 0;
    float bottomY = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        if (points[i].y < points[top].y) top = i;
        bottomY = std::max(bottomY, points[i].y);
    }
    const float tolerance = 1e-3f / pixelScale_;
    if (bottomY - points[top].y <= tolerance) return;
    // Side 0 follows the contour forwards from the top corner and side 1 backwards, both down to
    // the bottom row.
    for (int side = 0; side < 2; ++side) {
        std::vector<ChainRow>& chain = chains_[side];
        chain.clear();
        std::size_t index = top;
        // The count ends the walk even if the bottom row is not met.
        for (std::size_t guard = 0; guard <= count; ++guard) {
            const glm::vec2 point = points[index];
            if (!chain.empty() && std::fabs(chain.back().y - point.y) <= tolerance) {
                // A flat run is kept as one row with two ends. A top edge from x = 2 to x = 8
                // enters at 2 and leaves at 8, so the band below starts at 8.
                chain.back().xLeave = point.x;
            } else if (chain.empty() || point.y > chain.back().y) {
                chain.push_back(ChainRow{point.y, point.x, point.x});
            }
            if (point.y >= bottomY - tolerance) break;
            index = side == 0 ? (index + 1) % count : (index + count - 1) % count;
        }
    }
    const std::vector<ChainRow>& a = chains_[0];
    const std::vector<ChainRow>& b = chains_[1];
    const bool blend = color.a < 255;
    std::size_t ia = 0;
    std::size_t ib = 0;
    // Both chains hold the same rows; walking them together keeps working if rounding dropped one.
    while (ia + 1 < a.size() && ib + 1 < b.size()) {
        const float y0 = std::max(a[ia].y, b[ib].y);
        const float y1 = std::min(a[ia + 1].y, b[ib + 1].y);
        const auto xAt = [](const ChainRow& from, const ChainRow& to, float y) {
            // Rows of no height would divide by zero. Otherwise the side runs straight from where
            // it leaves one row to where it enters the next.
            if (to.y - from.y <= 0.0f) return to.xEnter;
            return from.xLeave + (to.xEnter - from.xLeave) * (y - from.y) / (to.y - from.y);
        };
        const float a0 = xAt(a[ia], a[ia + 1], y0);
        const float a1 = xAt(a[ia], a[ia + 1], y1);
        const float b0 = xAt(b[ib], b[ib + 1], y0);
        const float b1 = xAt(b[ib], b[ib + 1], y1);
        // The winding is not known here, so the side whose two ends have the smaller sum is taken
        // as the left.
        const bool aIsLeft = a0 + a1 <= b0 + b1;
        const float l0 = aIsLeft ? a0 : b0;
        const float l1 = aIsLeft ? a1 : b1;
        const float r0 = aIsLeft ? b0 : a0;
        const float r1 = aIsLeft ? b1 : a1;
        // A left side going from 10 to 14 and a right side from 30 to 26 leave a rectangle from 14
        // to 26, with a triangle on either side of it.
        const float innerLeft = std::max(l0, l1);
        const float innerRight = std::min(r0, r1);
        // The rectangle must end on whole pixels to meet the snapped side triangles exactly. Where
        // it cannot, or where the sides leave no room for it, the band is drawn as one quad.
        if (y1 > y0 && IsOnPixel(innerLeft) && IsOnPixel(innerRight) && innerRight > innerLeft) {
            FillSolidRect(innerLeft, y0, innerRight, y1, color);
            EmitQuad({l0, y0}, {innerLeft, y0}, {innerLeft, y1}, {l1, y1}, color, color, color, color, blend);
            EmitQuad({innerRight, y0}, {r0, y0}, {r1, y1}, {innerRight, y1}, color, color, color, color, blend);
        } else if (y1 > y0) {
            EmitQuad({l0, y0}, {r0, y0}, {r1, y1}, {l1, y1}, color, color, color, color, blend);
        }
        // The chain whose row ends first moves on, or both when they end together.
        if (a[ia + 1].y <= y1 + tolerance) ++ia;
        if (b[ib + 1].y <= y1 + tolerance) ++ib;
    }
}

void Painter::FillSolidRect(float x0, float y0, float x1, float y1, SDL_Color color) {
    if (clippedAway_) return;
    // A rectangle fill cannot be cut along a slanted plane, so under a mask it goes through the
    // triangle path.
    if (maskCount_ > 0) {
        EmitQuad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color, color, color, color, color.a < 255);
        return;
    }
    // This fill bypasses the queue, so earlier geometry must be drawn first to stay beneath it.
    Flush();
    const SDL_BlendMode mode = color.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
    if (recorder_ != nullptr) {
        recorder_->FillRect(rect, color, mode);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
}


}  // namespace tarvokan::app
