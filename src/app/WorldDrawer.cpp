/*
 * Paints the scene's 3D shapes as flat polygons through a 2D painter, with fill order alone
 * deciding what covers what. Draw takes the camera's view for the frame, sorts the shown shapes by
 * draw order and then from far to near, and hands them one by one to the routine for their kind.
 * Those routines build world-space corners, project them to the screen and fill the result. The
 * view and the scratch vectors are members shared by the helpers, so the view has to be set before
 * a helper runs, and a scratch vector's contents last only until the next helper refills it.
 */
#include "app/WorldDrawer.h"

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

// Alpha is left as it is, so a darker face is exactly as opaque as the shape it belongs to.
Color Shade(Color color, float factor) { return Color{color.r * factor, color.g * factor, color.b * factor, color.a}; }

// Positive when origin, a, b turn counter-clockwise (with y up), negative when clockwise, zero
// when they lie on one line. For (0,0), (1,0), (1,1) it gives 1 * 1 - 0 * 1 = 1.
float Cross(glm::vec2 origin, glm::vec2 a, glm::vec2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// Andrew's monotone chain; sorts `points` in place and writes the hull, counter-clockwise, to `hull`.
void ConvexHull(std::vector<glm::vec2>& points, std::vector<glm::vec2>& hull) {
    hull.clear();
    // Fewer than three points enclose nothing, and the hull stays empty.
    if (points.size() < 3) return;
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Builds the lower chain from left to right. A last point that no longer makes a strict left
    // turn is popped, which also drops duplicates and points in the middle of a straight edge.
    for (const glm::vec2& point : points) {
        while (hull.size() >= 2 && Cross(hull[hull.size() - 2], hull.back(), point) <= 0.0f) hull.pop_back();
        hull.push_back(point);
    }
    // Keeps the return pass from popping into the finished lower chain. For the unit square the
    // lower chain is (0,0), (1,0), (1,1), so popping needs at least 4 points in the hull. The pass
    // starts one before the last point, which already ends the lower chain.
    const std::size_t lowerSize = hull.size() + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (hull.size() >= lowerSize && Cross(hull[hull.size() - 2], hull.back(), points[i]) <= 0.0f) {
            hull.pop_back();
        }
        hull.push_back(points[i]);
    }
    // The return pass closes on the point the hull began with; for the unit square that leaves 4
    // corners of 5.
    hull.pop_back();
}

}  // namespace

WorldDrawer::WorldDrawer(Painter& painter) : painter_(painter) {
    // The ring and the projected points are sized for a cylinder's two rims, and the hull for one
    // point more, the closing one that is popped at the end.
    order_.reserve(256);
    ring_.reserve(2 * kRingPoints);
    projected_.reserve(2 * kRingPoints);
    hull_.reserve(2 * kRingPoints + 1);
}

void WorldDrawer::Draw(const engine::Camera& camera, const engine::WorldShapes& shapes, Listener* listener) {
    if (!camera.enabled || !camera.Owner().ActiveInHierarchy()) return;
    view_ = View{&camera, camera.Owner().WorldPosition(), camera.Forward()};

    order_.clear();
    int index = 0;
    for (const WorldShape* shape : shapes.All()) {
        // Counted before the hidden shapes are skipped, so the index is the shape's place in the
        // whole list.
        const int creationIndex = index++;
        if (!shape->IsShown()) continue;
        // Boxes and cylinders stand on their position, so their distance is taken from half their
        // height: one at y 0 and 4 tall is measured from y 2.
        glm::vec3 middle = shape->Owner().WorldPosition();
        if (shape->kind == WorldShapeKind::Box || shape->kind == WorldShapeKind::Cylinder) {
            middle.y += shape->WorldSize().y * 0.5f;
        }
        order_.push_back(Entry{shape, glm::length(middle - view_.position), creationIndex});
    }
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        // The draw order outranks distance: a near shape with order 0 still goes under a far one
        // with order 1.
        if (a.shape->drawOrder != b.shape->drawOrder) return a.shape->drawOrder < b.shape->drawOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        // std::sort does not keep equal entries in place; without this last key, overlapping
        // shapes at the same distance could swap from frame to frame.
        return a.index < b.index;
    });
    for (const Entry& entry : order_) {
        // The listener hears of each shown shape after its turn, even when nothing of it was
        // filled because it was out of view.
        DrawShape(*entry.shape);
        if (listener != nullptr) listener->ShapeDrawn(*entry.shape);
    }
}

void WorldDrawer::DrawShape(const WorldShape& shape) {
    const glm::vec3 position = shape.Owner().WorldPosition();
    const glm::vec3 size = shape.WorldSize();
    switch (shape.kind) {
    case WorldShapeKind::FloorQuad: DrawFloorQuad(shape, position, size); break;
    case WorldShapeKind::Box: DrawBox(shape, position, size); break;
    case WorldShapeKind::Disc: DrawDisc(position, size, shape.color); break;
    case WorldShapeKind::Cylinder: DrawCylinder(shape, position, size); break;
    }
}

// Depth is measured along the view direction, not straight to the eye, and a point exactly on the
// near plane does not count as in front.
bool WorldDrawer::InFrontOfCamera(glm::vec3 point) const {
    return glm::dot(point - view_.position, view_.forward) > view_.camera->nearClip;
}

// One point at or before the near plane drops the whole polygon, as nothing is clipped here. True
// means that all points were projected, not that anything was filled.
bool WorldDrawer::FillProjected(std::span<const glm::vec3> points, Color color) {
    projected_.clear();
    for (const glm::vec3& point : points) {
        if (!InFrontOfCamera(point)) return false;
        projected_.push_back(view_.camera->WorldToScreen(point));
    }
    if (!OffView(projected_)) painter_.FillPolygon(projected_, color);
    return true;
}

// Wholly past one edge of the view: the other place's shapes, far out of sight, cost nothing to fill.
bool WorldDrawer::OffView(std::span<const glm::vec2> points) const {
    // The bounds start inside out, so the first point sets both. Only this bounding box is tested:
    // on a view 800 wide, points from x 810 to 900 are off, while a polygon whose box merely
    // touches the view is still filled.
    glm::vec2 low{1e30f};
    glm::vec2 high{-1e30f};
    for (const glm::vec2& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const glm::vec2 size = view_.camera->viewportSize;
    return high.x < 0.0f || high.y < 0.0f || low.x > size.x || low.y > size.y;
}

void WorldDrawer::FillFlatRect(float x0, float z0, float x1, float z1, float height, Color color) {
    // The corners go round the rectangle; in any crossing order the outline would fold into a bow
    // tie.
    const glm::vec3 corners[4] = {{x0, height, z0}, {x1, height, z0}, {x1, height, z1}, {x0, height, z1}};
    FillProjected(corners, color);
}

void WorldDrawer::DrawFloorQuad(const WorldShape& shape, glm::vec3 center, glm::vec3 size) {
    const float x0 = center.x - size.x * 0.5f;
    const float x1 = center.x + size.x * 0.5f;
    const float z0 = center.z - size.z * 0.5f;
    const float z1 = center.z + size.z * 0.5f;
    FillFlatRect(x0, z0, x1, z1, center.y, shape.color);
    // Zero spacing means no lines, and would also keep the loops below from ever advancing.
    if (shape.lineSpacing <= 0.0f || shape.lineWidth <= 0.0f) return;
    // Lines are centred on their position. A quad from 0 to 10 with spacing 2.5 and width 0.2 gets
    // them at 2.5, 5 and 7.5; the one at 10 fails against 9.9.
    const float half = shape.lineWidth * 0.5f;
    // Lines between the cells only: the quad's own edges are left clean.
    for (float x = x0 + shape.lineSpacing; x < x1 - half; x += shape.lineSpacing) {
        FillFlatRect(x - half, z0, x + half, z1, center.y, shape.lineColor);
    }
    for (float z = z0 + shape.lineSpacing; z < z1 - half; z += shape.lineSpacing) {
        FillFlatRect(x0, z - half, x1, z + half, center.y, shape.lineColor);
    }
}

// The base is the middle of the underside. A box is convex, so the faces turned to the camera
// never overlap each other on screen and need no sorting. At most three are drawn, and none from
// inside.
void WorldDrawer::DrawBox(const WorldShape& shape, glm::vec3 base, glm::vec3 size) {
    const float x0 = base.x - size.x * 0.5f;
    const float x1 = base.x + size.x * 0.5f;
    const float y0 = base.y;
    const float y1 = base.y + size.y;
    const float z0 = base.z - size.z * 0.5f;
    const float z1 = base.z + size.z * 0.5f;
    const glm::vec3 eye = view_.position;
    // A face shows when the camera is on its outer side. Light falls from above and a little from
    // the left, so the right and back faces are the darkest.
    if (eye.z < z0) {
        const glm::vec3 face[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
        FillProjected(face, shape.sideColor);
    }
    if (eye.z > z1) {
        const glm::vec3 face[4] = {{x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}};
        FillProjected(face, Shade(shape.sideColor, 0.75f));
    }
    if (eye.x < x0) {
        const glm::vec3 face[4] = {{x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}};
        FillProjected(face, Shade(shape.sideColor, 0.92f));
    }
    if (eye.x > x1) {
        const glm::vec3 face[4] = {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}};
        FillProjected(face, Shade(shape.sideColor, 0.84f));
    }
    if (eye.y < y0) FillFlatRect(x0, z0, x1, z1, y0, Shade(shape.sideColor, 0.6f));
    if (eye.y > y1) FillFlatRect(x0, z0, x1, z1, y1, shape.color);
}

// Appends without clearing, so a caller clears the ring first and can stack two rims in it. The x
// and z sizes are full widths, hence the halves, and unequal ones give an ellipse.
void WorldDrawer::BuildRing(glm::vec3 center, glm::vec3 size, float height) {
    for (int i = 0; i < kRingPoints; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kRingPoints);
        ring_.push_back(
            glm::vec3{center.x + std::cos(angle) * size.x * 0.5f, height, center.z + std::sin(angle) * size.z * 0.5f});
    }
}

void WorldDrawer::DrawDisc(glm::vec3 center, glm::vec3 size, Color color) {
    ring_.clear();
    BuildRing(center, size, center.y);
    FillProjected(ring_, color);
}

void WorldDrawer::DrawCylinder(const WorldShape& shape, glm::vec3 base, glm::vec3 size) {
    const float top = base.y + size.y;
    // The side is the outline of both rims together; the top rim then covers its own half of it.
    ring_.clear();
    BuildRing(base, size, base.y);
    BuildRing(base, size, top);
    projected_.clear();
    for (const glm::vec3& point : ring_) {
        // Leaves before any fill, so a cylinder reaching the near plane loses its rim along with
        // its side.
        if (!InFrontOfCamera(point)) return;
        projected_.push_back(view_.camera->WorldToScreen(point));
    }
    if (OffView(projected_)) return;
    // Reorders the projected points, which are not needed again. The disc drawn at the end refills
    // the same scratch vectors, so it has to come after this hull is filled.
    ConvexHull(projected_, hull_);
    painter_.FillPolygon(hull_, shape.sideColor);
    const glm::vec3 rim = view_.position.y > top ? glm::vec3{base.x, top, base.z} : base;
    DrawDisc(rim, size, view_.position.y > top ? shape.color : Shade(shape.sideColor, 0.6f));
}

}  // namespace tarvokan::app
