/*
 * Turns the visible world shapes into flat screen polygons, ordered back to front, and hands them
 * to the painter. Draw stores the camera in view_, sorts the shown shapes into order_, then sends
 * each through DrawShape to the routine for its kind. Those routines build corners in the shape's
 * own axes, move them into the world with Frame::At and project them with WorldToScreen.
 * Everything below Draw relies on view_ being set for the current call, and the scratch vectors
 * are overwritten from one polygon to the next, so nothing may hold on to them.
 */
#include "platform/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace tarvokan::app {

namespace {

using engine::Color;
using engine::WorldShape;
using engine::WorldShapeKind;

constexpr float kPi = 3.14159265358979f;
// Enough corners that a disc the width of the room still reads as round.
constexpr int kRingPoints = 32;

// Scales the colour channels only; alpha is kept, so a translucent shape stays equally translucent
// on every face.
Color Shade(Color color, float factor) { return Color{color.r * factor, color.g * factor, color.b * factor, color.a}; }

// Positive when origin, a, b turn counter-clockwise with y pointing up, zero when they are
// collinear: (0,0), (1,0), (0,1) gives 1.
float Cross(glm::vec2 origin, glm::vec2 a, glm::vec2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// Andrew's monotone chain; sorts `points` in place and writes the hull, counter-clockwise, to `hull`.
void ConvexHull(std::vector<glm::vec2>& points, std::vector<glm::vec2>& hull) {
    hull.clear();
    // Fewer than three points leave the hull empty.
    if (points.size() < 3) return;
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Lower chain, left to right. Popping on zero as well as on negative turns drops collinear and
    // duplicate points, so only true corners stay.
    for (const glm::vec2& point : points) {
        while (hull.size() >= 2 && Cross(hull[hull.size() - 2], hull.back(), point) <= 0.0f) hull.pop_back();
        hull.push_back(point);
    }
    // The upper chain may not pop into the finished lower one: its last point must stay, so
    // popping needs at least one more point than the lower chain holds.
    const std::size_t lowerSize = hull.size() + 1;
    // The test decrements i before the body runs, so the walk starts at the second to last point;
    // the last one already ends the lower chain.
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (hull.size() >= lowerSize && Cross(hull[hull.size() - 2], hull.back(), points[i]) <= 0.0f) {
            hull.pop_back();
        }
        hull.push_back(points[i]);
    }
    // The upper chain finishes on the leftmost point, which already opens the hull, so the repeat
    // is removed.
    hull.pop_back();
}

}  // namespace

WorldDrawer::WorldDrawer(Painter& painter) : painter_(painter) {
    order_.reserve(256);
    ring_.reserve(2 * kRingPoints);
    projected_.reserve(2 * kRingPoints);
    // Two rims of points for a cylinder, plus one for the starting point that ConvexHull pushes a
    // second time before removing it.
    hull_.reserve(2 * kRingPoints + 1);
}

void WorldDrawer::Draw(const engine::Camera& camera, const engine::WorldShapes& shapes, Listener* listener) {
    if (!camera.enabled || !camera.Owner().ActiveInHierarchy()) return;
    view_ = View{&camera, camera.Owner().WorldPosition(), camera.Forward()};

    order_.clear();
    int index = 0;
    for (const WorldShape* shape : shapes.All()) {
        // Counted before the visibility test, so hiding one shape does not change the tie order of
        // the others.
        const int creationIndex = index++;
        if (!shape->IsShown()) continue;
        glm::vec3 middle = shape->Owner().WorldPosition();
        // These kinds stand on their origin, so the distance is taken to half their height: a box
        // 2 high is measured 1 above its position.
        if (shape->kind == WorldShapeKind::Box || shape->kind == WorldShapeKind::Cylinder) {
            middle.y += shape->WorldSize().y * 0.5f;
        }
        order_.push_back(Entry{shape, glm::length(middle - view_.position), creationIndex});
    }
    // std::sort may leave equal entries in any order, so the creation index has to settle ties, or
    // coinciding shapes could swap.
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        if (a.shape->drawOrder != b.shape->drawOrder) return a.shape->drawOrder < b.shape->drawOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    for (const Entry& entry : order_) {
        DrawShape(*entry.shape);
        // Called even when the shape queued nothing, for instance because it was out of view, so
        // the listener hears of each shown shape once.
        if (listener != nullptr) listener->ShapeDrawn(*entry.shape);
    }
}

void WorldDrawer::DrawShape(const WorldShape& shape) {
    const Frame frame{shape.Owner().WorldPosition(), shape.Owner().WorldRotation()};
    const glm::vec3 size = shape.WorldSize();
    switch (shape.kind) {
    case WorldShapeKind::FloorQuad: DrawFloorQuad(shape, frame, size); break;
    case WorldShapeKind::Box: DrawBox(shape, frame, size); break;
    case WorldShapeKind::Disc: DrawDisc(frame, size, shape.color); break;
    case WorldShapeKind::Cylinder: DrawCylinder(shape, frame, size); break;
    }
}

bool WorldDrawer::InFrontOfCamera(glm::vec3 point) const {
    return glm::dot(point - view_.position, view_.forward) > view_.camera->nearClip;
}

bool WorldDrawer::FillProjected(std::span<const glm::vec3> points, Color color) {
    projected_.clear();
    for (const glm::vec3& point : points) {
        // One point at or behind the near plane drops the whole polygon; nothing is clipped
        // against the plane.
        if (!InFrontOfCamera(point)) return false;
        projected_.push_back(view_.camera->WorldToScreen(point));
    }
    // A polygon out of view is skipped but still counts as success; false is kept for the near
    // plane.
    if (!OffView(projected_)) painter_.FillPolygon(projected_, color);
    return true;
}

// Wholly past one edge of the view: the other place's shapes, far out of sight, cost nothing to fill.
bool WorldDrawer::OffView(std::span<const glm::vec2> points) const {
    // The bounds start inverted, so the first point replaces both.
    glm::vec2 low{1e30f};
    glm::vec2 high{-1e30f};
    for (const glm::vec2& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const glm::vec2 size = view_.camera->viewportSize;
    return high.x < 0.0f || high.y < 0.0f || low.x > size.x || low.y > size.y;
}

void WorldDrawer::FillFlatRect(const Frame& frame, float x0, float z0, float x1, float z1, float height,
                               Color color) {
    const glm::vec3 corners[4] = {frame.At({x0, height, z0}), frame.At({x1, height, z0}), frame.At({x1, height, z1}),
                                  frame.At({x0, height, z1})};
    FillProjected(corners, color);
}

// The first line of a repeating fill at or after `from`, for lines every `spacing` shifted by `offset` cells.
static float FirstLine(float from, float spacing, float offset) {
    // Only the fractional part of the offset counts, also below zero: with spacing 2, an offset of
    // 0.25 shifts by 0.5 and -0.25 by 1.5. A whole offset shifts by nothing, and the first line
    // then lies one full spacing in, off the edge.
    const float shift = (offset - std::floor(offset)) * spacing;
    return from + (shift > 0.0f ? shift : spacing);
}

void WorldDrawer::DrawFloorQuad(const WorldShape& shape, const Frame& frame, glm::vec3 size) {
    const float x0 = -size.x * 0.5f;
    const float x1 = size.x * 0.5f;
    const float z0 = -size.z * 0.5f;
    const float z1 = size.z * 0.5f;
    FillFlatRect(frame, x0, z0, x1, z1, 0.0f, shape.color);
    // Beyond meaning "no pattern", this guards the loops below, which would never advance with a
    // spacing of zero.
    if (shape.lineSpacing <= 0.0f || shape.lineWidth <= 0.0f) return;
    const float half = shape.lineWidth * 0.5f;
    // Lines between the cells only: the quad's own edges are left clean. A scrolled pattern clips its
    // lines at the edges.
    for (float x = FirstLine(x0, shape.lineSpacing, shape.patternOffset.x); shape.linesAlongX && x < x1 - half;
         x += shape.lineSpacing) {
        // Only the low side needs clamping, as the loop condition already keeps x + half inside
        // x1. A quad from -2 to 2 with spacing 1, width 0.1 and no offset gets lines at -1, 0 and
        // 1; 2 fails the test against 1.95.
        FillFlatRect(frame, std::max(x - half, x0), z0, x + half, z1, 0.0f, shape.lineColor);
    }
    for (float z = FirstLine(z0, shape.lineSpacing, shape.patternOffset.y); shape.linesAlongZ && z < z1 - half;
         z += shape.lineSpacing) {
        FillFlatRect(frame, x0, std::max(z - half, z0), x1, z + half, 0.0f, shape.lineColor);
    }
}

void WorldDrawer::DrawBox(const WorldShape& shape, const Frame& frame, glm::vec3 size) {
    const float x0 = -size.x * 0.5f;
    const float x1 = size.x * 0.5f;
    const float y0 = 0.0f;
    const float y1 = size.y;
    const float z0 = -size.z * 0.5f;
    const float z1 = size.z * 0.5f;
    // A face shows when the camera is on its outer side. Light falls from above and a little from
    // the left, so the right and back faces are the darkest.
    const auto facing = [&](glm::vec3 localCentre, glm::vec3 localNormal) {
        // The sign tells which side of the face's plane the camera is on; exactly edge-on gives
        // zero and the face is skipped.
        return glm::dot(frame.rotation * localNormal, view_.position - frame.At(localCentre)) > 0.0f;
    };
    const auto fill = [&](const glm::vec3 (&local)[4], Color color) {
        const glm::vec3 face[4] = {frame.At(local[0]), frame.At(local[1]), frame.At(local[2]), frame.At(local[3])};
        FillProjected(face, color);
    };
    const float ym = 0.5f * (y0 + y1);
    if (facing({0.0f, ym, z0}, {0.0f, 0.0f, -1.0f})) {
        fill({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, shape.sideColor);
    }
    if (facing({0.0f, ym, z1}, {0.0f, 0.0f, 1.0f})) {
        fill({{x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}}, Shade(shape.sideColor, 0.75f));
    }
    if (facing({x0, ym, 0.0f}, {-1.0f, 0.0f, 0.0f})) {
        fill({{x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}}, Shade(shape.sideColor, 0.92f));
    }
    if (facing({x1, ym, 0.0f}, {1.0f, 0.0f, 0.0f})) {
        fill({{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}, Shade(shape.sideColor, 0.84f));
    }
    if (facing({0.0f, y0, 0.0f}, {0.0f, -1.0f, 0.0f})) {
        FillFlatRect(frame, x0, z0, x1, z1, y0, Shade(shape.sideColor, 0.6f));
    }
    if (facing({0.0f, y1, 0.0f}, {0.0f, 1.0f, 0.0f})) FillFlatRect(frame, x0, z0, x1, z1, y1, shape.color);
}

void WorldDrawer::BuildRing(const Frame& frame, glm::vec3 size, float height) {
    for (int i = 0; i < kRingPoints; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kRingPoints);
        // Appends without clearing, so DrawCylinder can gather both rims; callers must clear ring_
        // first. Width and depth scale separately, so unequal sizes give an ellipse.
        ring_.push_back(frame.At(glm::vec3{std::cos(angle) * size.x * 0.5f, height, std::sin(angle) * size.z * 0.5f}));
    }
}

void WorldDrawer::DrawDisc(const Frame& frame, glm::vec3 size, Color color) {
    ring_.clear();
    BuildRing(frame, size, 0.0f);
    FillProjected(ring_, color);
}

void WorldDrawer::DrawCylinder(const WorldShape& shape, const Frame& frame, glm::vec3 size) {
    const float top = size.y;
    // The side is the outline of both rims together; the top rim then covers its own half of it.
    ring_.clear();
    BuildRing(frame, size, 0.0f);
    BuildRing(frame, size, top);
    projected_.clear();
    for (const glm::vec3& point : ring_) {
        // Any rim point too near the camera drops the whole cylinder, cap included.
        if (!InFrontOfCamera(point)) return;
        projected_.push_back(view_.camera->WorldToScreen(point));
    }
    if (OffView(projected_)) return;
    // This reorders projected_, which is harmless here because only the hull is filled.
    ConvexHull(projected_, hull_);
    painter_.FillPolygon(hull_, shape.sideColor);
    const glm::vec3 topCentre = frame.At({0.0f, top, 0.0f});
    const bool topShows = glm::dot(frame.rotation * glm::vec3{0.0f, 1.0f, 0.0f}, view_.position - topCentre) > 0.0f;
    const Frame rim{topShows ? topCentre : frame.origin, frame.rotation};
    // DrawDisc reuses ring_ and projected_, so the side has to be filled before this call.
    DrawDisc(rim, size, topShows ? shape.color : Shade(shape.sideColor, 0.6f));
}

}  // namespace tarvokan::app
