#include "platform/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/PainterMath.h"

// A panel with a soft-edged hole cut in it: a mask widget's dimming around what it leaves seen.

namespace tarvokan::app {

int Painter::BuildHoleRings(engine::Rect hole, bool ellipse, float cornerRadius, float softness) {
    const glm::vec2 half{hole.w * 0.5f, hole.h * 0.5f};
    const glm::vec2 center = hole.Center();
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 radii = ellipse ? half : glm::vec2{radius};
    // The centre each quarter's arc turns about: the hole's centre for an ellipse, else its corners'.
    const glm::vec2 straight = ellipse ? glm::vec2{0.0f} : half - glm::vec2{radius};
    const glm::vec2 corners[4] = {center + glm::vec2{straight.x, -straight.y}, center + straight,
                                  center + glm::vec2{-straight.x, straight.y}, center - straight};
    const int steps = std::max(2, SegmentsForRadius(std::max(radii.x, radii.y) + softness) / 4);
    inner_.clear();
    outer_.clear();
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int step = 0; step <= steps; ++step) {
            const float degrees =
                90.0f * static_cast<float>(quarter) + 90.0f * static_cast<float>(step) / static_cast<float>(steps);
            const glm::vec2 direction = DirectionFromTop(degrees);
            const glm::vec2 point = corners[quarter] + direction * radii;
            // An ellipse's normal leans towards its flatter side; a circle's is the direction itself.
            const glm::vec2 normal = ellipse ? glm::normalize(direction / radii) : direction;
            inner_.push_back(point);
            outer_.push_back(point + normal * softness);
        }
    }
    return steps + 1;
}

void Painter::FillRectWithHole(engine::Rect rect, engine::Rect hole, bool ellipse, float cornerRadius, float softness,
                               engine::Color color) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || clippedAway_) return;
    const SDL_Color solid = ToSdl(color);
    if (solid.a == 0) return;
    const float left = rect.x;
    const float top = rect.y;
    const float right = rect.x + rect.w;
    const float bottom = rect.y + rect.h;
    if (hole.w <= 0.0f || hole.h <= 0.0f) {
        FillPanelPart(left, top, right, bottom, solid);
        return;
    }
    const int perQuarter = BuildHoleRings(hole, ellipse, cornerRadius, std::max(softness, feather_));
    glm::vec2 low = outer_[0];
    glm::vec2 high = outer_[0];
    for (const glm::vec2& point : outer_) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }

    // Outside the box around the soft edge: up to four plain rectangles.
    const float boxTop = std::clamp(low.y, top, bottom);
    const float boxBottom = std::clamp(high.y, top, bottom);
    FillPanelPart(left, top, right, boxTop, solid);
    FillPanelPart(left, boxBottom, right, bottom, solid);
    FillPanelPart(left, boxTop, std::min(right, low.x), boxBottom, solid);
    FillPanelPart(std::max(left, high.x), boxTop, right, boxBottom, solid);

    // Inside the box, each quarter of the ring is fanned from the box corner it faces (every edge of a
    // convex quarter is seen from there), and the straight run to the next quarter joins the next corner.
    const glm::vec2 boxCorners[4] = {{high.x, low.y}, high, {low.x, high.y}, low};
    const bool blendSolid = solid.a < 255;
    const int count = static_cast<int>(outer_.size());
    for (int quarter = 0; quarter < 4; ++quarter) {
        const MaskedVertex corner{boxCorners[quarter], solid};
        const int first = quarter * perQuarter;
        for (int i = first; i < first + perQuarter - 1; ++i) {
            const MaskedVertex fan[3] = {corner, {outer_[i], solid}, {outer_[i + 1], solid}};
            EmitTriangleInRect(fan, rect, blendSolid);
        }
        const MaskedVertex last{outer_[first + perQuarter - 1], solid};
        const MaskedVertex next{outer_[(first + perQuarter) % count], solid};
        const MaskedVertex run[3] = {corner, last, next};
        const MaskedVertex turn[3] = {corner, next, {boxCorners[(quarter + 1) % 4], solid}};
        EmitTriangleInRect(run, rect, blendSolid);
        EmitTriangleInRect(turn, rect, blendSolid);
    }

    // The soft edge: from nothing on the hole's edge to the full colour.
    const SDL_Color clear = Transparent(solid);
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const MaskedVertex a[3] = {{inner_[i], clear}, {inner_[j], clear}, {outer_[j], solid}};
        const MaskedVertex b[3] = {{inner_[i], clear}, {outer_[j], solid}, {outer_[i], solid}};
        EmitTriangleInRect(a, rect, true);
        EmitTriangleInRect(b, rect, true);
    }
}

void Painter::FillPanelPart(float x0, float y0, float x1, float y1, SDL_Color color) {
    if (x1 <= x0 || y1 <= y0) return;
    if (software_) {
        // On whole pixels, a filled rectangle meets the snapped triangles beside it exactly.
        const glm::vec2 from = Snap({x0, y0});
        const glm::vec2 to = Snap({x1, y1});
        if (to.x > from.x && to.y > from.y) FillSolidRect(from.x, from.y, to.x, to.y, color);
        return;
    }
    EmitQuad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color, color, color, color, color.a < 255);
}

void Painter::EmitTriangleInRect(const MaskedVertex (&triangle)[3], const engine::Rect& bounds, bool blend) {
    const auto inside = [&](glm::vec2 p) {
        return p.x >= bounds.x && p.x <= bounds.x + bounds.w && p.y >= bounds.y && p.y <= bounds.y + bounds.h;
    };
    if (inside(triangle[0].position) && inside(triangle[1].position) && inside(triangle[2].position)) {
        EmitTriangle(triangle[0].position, triangle[1].position, triangle[2].position, triangle[0].color,
                     triangle[1].color, triangle[2].color, blend);
        return;
    }
    const HalfPlane planes[4] = {{{-1.0f, 0.0f}, -bounds.x},
                                 {{1.0f, 0.0f}, bounds.x + bounds.w},
                                 {{0.0f, -1.0f}, -bounds.y},
                                 {{0.0f, 1.0f}, bounds.y + bounds.h}};
    // Cut from the same end whichever way an edge runs, so the neighbour sharing the edge is cut at exactly
    // the same point and no seam opens between them.
    MaskedVertex polygon[kClippedCorners];
    const int count = ClipTriangle(triangle, planes, true, polygon);
    for (int i = 1; i + 1 < count; ++i) {
        EmitTriangle(polygon[0].position, polygon[i].position, polygon[i + 1].position, polygon[0].color,
                     polygon[i].color, polygon[i + 1].color, blend);
    }
}


}  // namespace tarvokan::app
