/*
 * Turns shape parameters into geometry for the painter's fill and emit calls. Shapes of one colour
 * become a closed outline, which FillContour draws; several are built in the shared contour_
 * buffer, which each builder clears first, so an outline has to be filled before the next one is
 * built. The beam and the ring skip the outline and emit their own quads and triangles, because
 * their alpha varies across the shape. Empty, invisible or clipped-away shapes are dropped before
 * any geometry is made.
 */
#include "platform/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/PainterMath.h"

// The Painter's shapes built as contours: rectangles, rounded and turned ones, ellipses, stars, beams, rings.

namespace tarvokan::app {

void Painter::FillRect(engine::Rect rect, engine::Color color) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    const float x1 = rect.x + rect.w;
    const float y1 = rect.y + rect.h;
    // The shortcut needs all four edges on whole pixels and no mask in force; one fractional edge
    // or one mask sends the rectangle through the contour path instead.
    if (software_ && maskCount_ == 0 && IsOnPixel(rect.x) && IsOnPixel(rect.y) && IsOnPixel(x1) && IsOnPixel(y1)) {
        // Pixel-aligned edges need no feather.
        FillSolidRect(rect.x, rect.y, x1, y1, ToSdl(color));
        return;
    }
    contour_.clear();
    contour_.insert(contour_.end(), {{rect.x, rect.y}, {x1, rect.y}, {x1, y1}, {rect.x, y1}});
    // The null stands where the star fills pass a centre to fan from; a convex outline needs none.
    FillContour(contour_, color, nullptr);
}

// Leaves the outline in contour_, clockwise from the top of the right-hand corner. The radius must
// already be at most half the shorter side, which both callers ensure by clamping; a larger one
// would make the corner arcs cross.
void Painter::BuildRoundedRect(engine::Rect rect, float radius) {
    contour_.clear();
    const int perCorner = std::max(2, SegmentsForRadius(radius) / 4);
    // Top right, bottom right, bottom left, top left: this order matches the arcs, which start at
    // 0, 90, 180 and 270 degrees.
    const glm::vec2 centers[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                  {rect.x + rect.w - radius, rect.y + rect.h - radius},
                                  {rect.x + radius, rect.y + rect.h - radius},
                                  {rect.x + radius, rect.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each arc are included, so the straight sides are simply the gaps between
        // arcs: with perCorner 4, five points a corner and twenty in all. When the radius is half
        // a side, neighbouring arcs meet and that point appears twice.
        for (int step = 0; step <= perCorner; ++step) {
            const float degrees =
                90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(step) / static_cast<float>(perCorner);
            contour_.push_back(centers[corner] + DirectionFromTop(degrees) * radius);
        }
    }
}

void Painter::FillRoundedRect(engine::Rect rect, float radius, engine::Color color) {
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(rect.w, rect.h));
    // Rounding this small is dropped: at a pixelScale_ of 2, a radius of 0.2 gives 0.4 and is
    // drawn square, while 0.3 gives 0.6 and stays round. The square case can then use FillRect's
    // whole-pixel shortcut.
    if (radius * pixelScale_ < 0.5f) {
        FillRect(rect, color);
        return;
    }
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    BuildRoundedRect(rect, radius);
    FillContour(contour_, color, nullptr);
}

void Painter::FillRotatedRoundedRect(engine::Rect rect, float radius, glm::vec2 pivot, float rotationDegrees,
                                     engine::Color color) {
    // So small a turn moves a point 1000 units from the pivot by under 0.2, so the upright path
    // serves. A rotation of 360 is not caught here and takes the general path.
    if (std::fabs(rotationDegrees) < 0.01f) {
        FillRoundedRect(rect, radius, color);
        return;
    }
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(rect.w, rect.h));
    if (radius * pixelScale_ < 0.5f) {
        // FillRect cannot stand in here, since the corners still have to be turned.
        contour_.clear();
        contour_.insert(contour_.end(), {{rect.x, rect.y},
                                         {rect.x + rect.w, rect.y},
                                         {rect.x + rect.w, rect.y + rect.h},
                                         {rect.x, rect.y + rect.h}});
    } else {
        BuildRoundedRect(rect, radius);
    }
    const float radians = rotationDegrees * kPi / 180.0f;
    const float cosAngle = std::cos(radians);
    const float sinAngle = std::sin(radians);
    // Turned in place after building, so the arcs are made upright and one sine and cosine pair
    // serves all the points. The pivot is in the same coordinates as the rectangle and may lie
    // outside it.
    for (glm::vec2& point : contour_) point = Rotate(point, pivot, cosAngle, sinAngle);
    FillContour(contour_, color, nullptr);
}

void Painter::BuildEllipse(glm::vec2 center, glm::vec2 radii, float rotationDegrees) {
    contour_.clear();
    // The longer radius sets the count, so the widest curve stays smooth.
    const int segments = SegmentsForRadius(std::max(radii.x, radii.y));
    const float radians = rotationDegrees * kPi / 180.0f;
    const float cosAngle = std::cos(radians);
    const float sinAngle = std::sin(radians);
    // Stops one short of the full turn, as a point at 360 degrees would repeat the first: 36
    // segments give points from 0 to 350 degrees.
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 direction = DirectionFromTop(360.0f * static_cast<float>(i) / static_cast<float>(segments));
        // Stretched by the radii first and turned second; the other order would skew the ellipse
        // instead of rotating it.
        contour_.push_back(Rotate(center + direction * radii, center, cosAngle, sinAngle));
    }
}

void Painter::FillCircle(glm::vec2 center, float radius, engine::Color color) {
    FillEllipse(center, {radius, radius}, 0.0f, color);
}

void Painter::FillEllipse(glm::vec2 center, glm::vec2 radii, float rotationDegrees, engine::Color color) {
    if (radii.x <= 0.0f || radii.y <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    BuildEllipse(center, radii, rotationDegrees);
    FillContour(contour_, color, nullptr);
}

// The caller's points are passed on as they are, without going through contour_; keeping them
// convex is up to the caller.
void Painter::FillPolygon(std::span<const glm::vec2> convexPoints, engine::Color color) {
    if (color.a <= 0.0f || clippedAway_) return;
    FillContour(convexPoints, color, nullptr);
}

void Painter::FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, engine::Color color) {
    const glm::vec2 points[3] = {a, b, c};
    FillPolygon(points, color);
}

void Painter::FillStar(glm::vec2 center, float outerRadius, float innerRadius, float rotationDegrees,
                       engine::Color color) {
    if (outerRadius <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    glm::vec2 points[10];
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips and odd ones the notches, 36 degrees apart, so the five tips
        // stand 72 degrees apart, the first straight up at rotation 0.
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        points[i] = center + DirectionFromTop(rotationDegrees + 36.0f * static_cast<float>(i)) * radius;
    }
    // Not convex, but every edge is seen from the centre, so a fan from there fills it.
    FillContour(points, color, &center);
}

void Painter::FillBeam(engine::Rect rect, float topWidth, float edge, engine::Color top, engine::Color bottom) {
    // One visible end is enough to draw, so a beam can fade out completely along its length.
    if (clippedAway_ || rect.w <= 0.0f || rect.h <= 0.0f || (top.a <= 0.0f && bottom.a <= 0.0f)) return;
    const float middle = rect.x + 0.5f * rect.w;
    const float y0 = rect.y;
    const float y1 = rect.y + rect.h;
    const float topHalf = 0.5f * std::max(topWidth, 0.0f);
    const float bottomHalf = 0.5f * rect.w;
    // The share of each half-width that stays lit. With edge 0.25 and a width of 200, the bottom
    // is lit to 75 either side of the middle and fades out by 100; edge 1 leaves full colour only
    // on the centre line.
    const float inner = 1.0f - std::clamp(edge, 0.0f, 1.0f);
    const SDL_Color topColor = ToSdl(top);
    const SDL_Color bottomColor = ToSdl(bottom);
    const SDL_Color topClear = ToSdl(top.WithAlpha(0.0f));
    const SDL_Color bottomClear = ToSdl(bottom.WithAlpha(0.0f));
    // Four columns at the top and the bottom: the clear outer edges and the lit inner ones.
    const glm::vec2 t[4] = {{middle - topHalf, y0}, {middle - topHalf * inner, y0}, {middle + topHalf * inner, y0},
                            {middle + topHalf, y0}};
    const glm::vec2 b[4] = {{middle - bottomHalf, y1}, {middle - bottomHalf * inner, y1},
                            {middle + bottomHalf * inner, y1}, {middle + bottomHalf, y1}};
    const SDL_Color tc[4] = {topClear, topColor, topColor, topClear};
    const SDL_Color bc[4] = {bottomClear, bottomColor, bottomColor, bottomClear};
    // Left fade, lit middle, right fade. Blending is on for all three, since the sides run to zero
    // alpha and either end colour may be translucent.
    for (int i = 0; i < 3; ++i) EmitQuad(t[i], t[i + 1], b[i + 1], b[i], tc[i], tc[i + 1], bc[i + 1], bc[i], true);
}

// Each edge must be visible from the given centre, or the fan drawn from there would spill outside
// the outline.
void Painter::FillStarShaped(std::span<const glm::vec2> points, glm::vec2 center, engine::Color color) {
    if (color.a <= 0.0f || clippedAway_ || points.size() < 3) return;
    FillContour(points, color, &center);
}

void Painter::FillRing(glm::vec2 center, float outerRadius, float thickness, float startDegrees, float sweepDegrees,
                       engine::Color color) {
    if (outerRadius <= 0.0f || thickness <= 0.0f || sweepDegrees <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    // A longer sweep would cover its own start and blend twice there.
    sweepDegrees = std::min(sweepDegrees, 360.0f);
    // Keeps the inner radius from going negative; at the limit the hole closes and the ring
    // becomes a pie.
    thickness = std::min(thickness, outerRadius);
    const SDL_Color solid = ToSdl(color);
    const SDL_Color clear = Transparent(solid);
    const bool blendSolid = solid.a < 255;
    const float half = feather_ * 0.5f;
    const float innerRadius = outerRadius - thickness;
    const bool pie = innerRadius <= 0.0f;
    // The feather straddles each true edge. With outer radius 50, thickness 10 and feather 1, full
    // colour spans 40.5 to 49.5, and the fades reach 39.5 and 50.5.
    float solidInner = pie ? 0.0f : innerRadius + half;
    float solidOuter = outerRadius - half;
    // A ring thinner than the feather has no solid band left, so both limits meet midway: outer
    // radius 50, thickness 0.4 and feather 1 would give 50.1 and 49.5, and both become 49.8.
    if (solidOuter < solidInner) solidInner = solidOuter = 0.5f * (innerRadius + outerRadius);
    const bool full = sweepDegrees >= 359.99f;
    // The arc takes its share of a whole circle's segments, rounded up: 64 for the circle and a
    // 100-degree sweep give 17.8, so 18.
    const int segments = std::max(
        1, static_cast<int>(std::ceil(static_cast<float>(SegmentsForRadius(outerRadius)) * sweepDegrees / 360.0f)));

    // The feather's alpha: nominal on accelerated renderers, from the true circles at the snapped point
    // in software.
    const auto edge = [&](glm::vec2 point, bool inside) {
        if (!software_) return inside ? solid : clear;
        const float distance = glm::length(Snap(point) - center);
        float coverage = Coverage(distance - outerRadius);
        // The lower coverage wins, so a point beyond either circle fades; a pie has no inner
        // circle to test.
        if (!pie) coverage = std::min(coverage, Coverage(innerRadius - distance));
        SDL_Color shaded = solid;
        shaded.a = static_cast<Uint8>(std::lround(static_cast<float>(solid.a) * coverage));
        return shaded;
    };

    glm::vec2 previous = DirectionFromTop(startDegrees);
    for (int i = 1; i <= segments; ++i) {
        const glm::vec2 next =
            DirectionFromTop(startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(segments));
        const glm::vec2 solidOuterA = center + previous * solidOuter;
        const glm::vec2 solidOuterB = center + next * solidOuter;
        const glm::vec2 edgeOuterA = center + previous * (outerRadius + half);
        const glm::vec2 edgeOuterB = center + next * (outerRadius + half);
        if (pie) {
            EmitTriangle(center, solidOuterA, solidOuterB, solid, solid, solid, blendSolid);
        } else {
            const glm::vec2 solidInnerA = center + previous * solidInner;
            const glm::vec2 solidInnerB = center + next * solidInner;
            const glm::vec2 edgeInnerA = center + previous * (innerRadius - half);
            const glm::vec2 edgeInnerB = center + next * (innerRadius - half);
            EmitQuad(solidInnerA, solidOuterA, solidOuterB, solidInnerB, solid, solid, solid, solid, blendSolid);
            EmitQuad(edgeInnerA, solidInnerA, solidInnerB, edgeInnerB, edge(edgeInnerA, false), edge(solidInnerA, true),
                     edge(solidInnerB, true), edge(edgeInnerB, false), true);
        }
        EmitQuad(solidOuterA, edgeOuterA, edgeOuterB, solidOuterB, edge(solidOuterA, true), edge(edgeOuterA, false),
                 edge(edgeOuterB, false), edge(solidOuterB, true), true);
        // Reusing the same direction gives neighbouring segments identical corners, so no gap
        // opens between them.
        previous = next;
    }
    // A closed ring has no ends, and end strips would blend a second time over the join.
    if (full) return;

    // Soft ends: a strip half a feather wide beyond each end, fading away from the arc.
    for (int end = 0; end < 2; ++end) {
        const float degrees = end == 0 ? startDegrees : startDegrees + sweepDegrees;
        const glm::vec2 radial = DirectionFromTop(degrees);
        // A quarter turn clockwise on the y-down canvas: straight up (0, -1) becomes right (1, 0).
        const glm::vec2 clockwise{-radial.y, radial.x};
        // Backwards at the start and forwards at the finish, so neither strip overlaps the arc
        // already drawn.
        const glm::vec2 away = (end == 0 ? -clockwise : clockwise) * half;
        // The same radial steps as the segments, so each end strip meets the arc with matching
        // inner fade, solid band and outer fade. A pie begins at its centre in full colour.
        const float radii[4] = {pie ? 0.0f : innerRadius - half, solidInner, solidOuter, outerRadius + half};
        const SDL_Color alphas[4] = {pie ? solid : clear, solid, solid, clear};
        for (int k = 0; k < 3; ++k) {
            const glm::vec2 a = center + radial * radii[k];
            const glm::vec2 b = center + radial * radii[k + 1];
            EmitQuad(a, b, b + away, a + away, alphas[k], alphas[k + 1], clear, clear, true);
        }
    }
}


}  // namespace tarvokan::app
