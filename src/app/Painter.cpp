/*
 * Turns flat shapes into coloured triangles with soft edges and passes them to SDL, or to a
 * recorder when one is set. Outlined shapes go through FillContour, which insets and outsets the
 * outline by half a feather, fills the inside and fades the band between; beams, rings and panels
 * with a hole build their triangles directly. Triangles pass the area check and the mask, then
 * wait in vertices_ until Flush, which runs before a change of blend mode, clip or clear and
 * before a directly filled rectangle, so painting order holds. The contour, ring and row vectors
 * are scratch space shared between calls, so a nested fill would overwrite its caller's points.
 * The feather and the curve detail follow the output scale last read by FollowOutputScale, which
 * Clear calls.
 */
#include "app/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "app/FrameComposer.h"

namespace tarvokan::app {

namespace {

constexpr float kPi = 3.14159265358979f;
// Shapes whose bounding box covers fewer output pixels than this are fanned: cutting them into bands
// would cost more triangles than the pixels it saves.
constexpr float kBandMinPixels = 400.0f;

// Rounds to the nearest step after clamping, so 0.5 becomes 128 and 1.7 becomes 255. An alpha of
// 0.001 passes a test for greater than zero yet rounds to 0 here, which is why some fills test the
// converted alpha as well.
SDL_Color ToSdl(engine::Color color) {
    const auto channel = [](float value) {
        return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// Keeps red, green and blue so that a fade to this colour changes the alpha alone; fading to
// transparent black would darken the soft edge.
SDL_Color Transparent(SDL_Color color) { return SDL_Color{color.r, color.g, color.b, 0}; }

// Twice the signed area of the triangle spanned by the two vectors. On a y-down canvas it is
// positive when b lies clockwise of a: right (1, 0) with down (0, 1) gives 1.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Unit vector at `degrees` clockwise from straight up, on a y-down canvas.
glm::vec2 DirectionFromTop(float degrees) {
    const float radians = degrees * kPi / 180.0f;
    // 0 degrees gives (0, -1), which is up, 90 gives (1, 0), right, and 180 gives (0, 1), down.
    return {std::sin(radians), -std::cos(radians)};
}

// A positive angle turns clockwise on the y-down canvas: a point straight above the pivot moves to
// its right at 90 degrees. The sine and cosine come ready made so that a whole contour shares one
// computation.
glm::vec2 Rotate(glm::vec2 point, glm::vec2 pivot, float cosAngle, float sinAngle) {
    const glm::vec2 local = point - pivot;
    return pivot + glm::vec2{local.x * cosAngle - local.y * sinAngle, local.x * sinAngle + local.y * cosAngle};
}

// Mixes in float because y - x may be negative, which a Uint8 cannot hold: from 200 to 100 at t =
// 0.25 gives 175. Expects t within 0 to 1.
SDL_Color LerpColor(SDL_Color a, SDL_Color b, float t) {
    const auto mix = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return SDL_Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Shoelace sum, with the last point joined back to the first. Points running clockwise on the
// y-down canvas give a positive area: (0,0), (1,0), (1,1), (0,1) gives 1. An empty span gives 0,
// as the loop holding the modulo does not run.
float SignedArea(std::span<const glm::vec2> points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) area += Cross(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // The flag picks between two ways of drawing: software output snaps corners to whole pixels
    // and fills in bands and rectangles, while other renderers take the unsnapped triangles.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Room for a typical load up front, so that early frames do not keep reallocating; the vectors
    // still grow past these sizes.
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
    // Has to follow the renderer query, because the feather's width depends on software_.
    FollowOutputScale();
}

// Sets how many output pixels one canvas unit covers and, from that, the feather in canvas units.
// At a scale of 2 the feather is 0.5 units, or 1 unit in software. It has to run again after the
// render scale changes, or the snapping and edge widths belong to the old scale.
void Painter::FollowOutputScale() {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // Unequal scales use the smaller, so 2 and 1.5 give 1.5. A scale of zero or less becomes 1,
    // which keeps the divisions by pixelScale_ finite.
    pixelScale_ = std::min(scaleX, scaleY) > 0.0f ? std::min(scaleX, scaleY) : 1.0f;
    // Two pixels in software: with every corner on a whole pixel, one would leave rows uncovered.
    feather_ = (software_ ? 2.0f : 1.0f) / pixelScale_;
}

void Painter::Clear(engine::Color color) {
    // Waiting triangles go out first, under the blend mode they were batched for and ahead of the
    // clear. The batch is then empty, so batchMode_ can be set below without going through
    // UseBatchMode.
    Flush();
    FollowOutputScale();
    maskCount_ = 0;
    clippedAway_ = false;
    batchMode_ = SDL_BLENDMODE_BLEND;
    const SDL_Color clear = ToSdl(color);
    if (recorder_ != nullptr) {
        recorder_->Clear(clear);
        return;
    }
    // SDL clears the whole target whatever the clip is; the clip is lifted here for the shapes
    // that follow, in step with clippedAway_ above.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// Moves a point to the nearest whole output pixel: at a scale of 2, 3.3 becomes 6.6 pixels, then
// 7, then 3.5 units. Other renderers get the point back unchanged, so callers can apply it without
// checking software_.
glm::vec2 Painter::Snap(glm::vec2 point) const {
    if (!software_) return point;
    return glm::vec2{std::round(point.x * pixelScale_), std::round(point.y * pixelScale_)} / pixelScale_;
}

float Painter::Coverage(float distanceOutside) const {
    // The distance is negative inside the shape. The edge itself gets 0.5, half a feather inside
    // gets 1 and half a feather outside gets 0; with a feather of 2, a point 0.5 outside gets
    // 0.25.
    return std::clamp(0.5f - distanceOutside / feather_, 0.0f, 1.0f);
}

bool Painter::IsOnPixel(float value) const {
    const float pixels = value * pixelScale_;
    // The tolerance of a thousandth of a pixel absorbs float error from scaling: 10.0005 pixels
    // counts as whole, 10.01 does not.
    return std::fabs(pixels - std::round(pixels)) < 1e-3f;
}

int Painter::SegmentsForRadius(float radius) const {
    // Keeps the gap between a chord and its arc under a quarter pixel.
    const float pixels = std::max(radius * pixelScale_, 1.0f);
    // A chord of n segments strays from its arc by about r * pi^2 / (2 * n^2), and n = pi *
    // sqrt(2r) makes that a quarter. A radius of 50 pixels gives 31.4, so 32 segments.
    const int segments = static_cast<int>(std::ceil(kPi * std::sqrt(2.0f * pixels)));
    // Rounding up to a multiple of four lets the corner and ring builders divide the count into
    // equal quarters: 33 becomes 36. The limits keep tiny curves round and bound the cost of huge
    // ones.
    return std::clamp((segments + 3) / 4 * 4, 12, 128);
}

void Painter::FillRect(engine::Rect rect, engine::Color color) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    const float x1 = rect.x + rect.w;
    const float y1 = rect.y + rect.h;
    // All four edges must lie on pixels, since one fractional edge needs the feather. With a mask
    // set the contour path is used instead, as its triangles can be cut while keeping soft edges.
    if (software_ && maskCount_ == 0 && IsOnPixel(rect.x) && IsOnPixel(rect.y) && IsOnPixel(x1) && IsOnPixel(y1)) {
        // Pixel-aligned edges need no feather.
        FillSolidRect(rect.x, rect.y, x1, y1, ToSdl(color));
        return;
    }
    contour_.clear();
    // Clockwise from the top left corner.
    contour_.insert(contour_.end(), {{rect.x, rect.y}, {x1, rect.y}, {x1, y1}, {rect.x, y1}});
    FillContour(contour_, color, nullptr);
}

// Leaves a clockwise contour in contour_, starting at the top of the top right arc; the straight
// sides arise where one arc's last point joins the next arc's first. The radius must already lie
// between 0 and half the shorter side. At exactly half, neighbouring arcs meet in a repeated
// point, which FillContour drops.
void Painter::BuildRoundedRect(engine::Rect rect, float radius) {
    contour_.clear();
    const int perCorner = std::max(2, SegmentsForRadius(radius) / 4);
    // Top right, bottom right, bottom left, top left: the order in which the angle grows by 90
    // degrees per corner. Another order would make the outline cross itself.
    const glm::vec2 centers[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                  {rect.x + rect.w - radius, rect.y + rect.h - radius},
                                  {rect.x + radius, rect.y + rect.h - radius},
                                  {rect.x + radius, rect.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the quarter are included, because the next corner turns about another
        // centre and does not supply this arc's end point.
        for (int step = 0; step <= perCorner; ++step) {
            const float degrees =
                90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(step) / static_cast<float>(perCorner);
            contour_.push_back(centers[corner] + DirectionFromTop(degrees) * radius);
        }
    }
}

void Painter::FillRoundedRect(engine::Rect rect, float radius, engine::Color color) {
    // A radius too large for the rectangle is cut to half the shorter side: 30 on a 100 by 20
    // rectangle becomes 10, which gives a pill.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(rect.w, rect.h));
    // Below half a pixel the rounding would not show, and a plain rectangle may qualify for the
    // direct pixel-aligned fill.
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
    // A turn this small goes to the upright version, which can still use the pixel-aligned fill
    // for square corners.
    if (std::fabs(rotationDegrees) < 0.01f) {
        FillRoundedRect(rect, radius, color);
        return;
    }
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(rect.w, rect.h));
    // FillRect cannot serve here as it does for the upright shape, since the four corners still
    // have to be turned.
    if (radius * pixelScale_ < 0.5f) {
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
    // Turning keeps the order of the points, so the contour stays clockwise and convex. The pivot
    // may lie anywhere, also outside the rectangle.
    for (glm::vec2& point : contour_) point = Rotate(point, pivot, cosAngle, sinAngle);
    FillContour(contour_, color, nullptr);
}

void Painter::BuildEllipse(glm::vec2 center, glm::vec2 radii, float rotationDegrees) {
    contour_.clear();
    // The longer radius sets the detail, so the flatter sides of a narrow ellipse get more points
    // than they need rather than the long ones too few.
    const int segments = SegmentsForRadius(std::max(radii.x, radii.y));
    const float radians = rotationDegrees * kPi / 180.0f;
    const float cosAngle = std::cos(radians);
    const float sinAngle = std::sin(radians);
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 direction = DirectionFromTop(360.0f * static_cast<float>(i) / static_cast<float>(segments));
        // The unit circle is stretched along the ellipse's own axes first and turned afterwards.
        // The other way round, the stretch would follow the canvas axes and the rotation would be
        // lost.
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

// The points may run either way round, because the edge normals are oriented by the sign of the
// area, but they must be convex: the inside is filled as a fan from the first point or as one span
// per row. Fewer than three distinct points draw nothing.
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
        // Even points are the five tips and odd ones the notches between them. Without rotation
        // the tips stand at 0, 72, 144, 216 and 288 degrees, the first straight up.
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        points[i] = center + DirectionFromTop(rotationDegrees + 36.0f * static_cast<float>(i)) * radius;
    }
    // Not convex, but every edge is seen from the centre, so a fan from there fills it.
    FillContour(points, color, &center);
}

// Fills a trapezoid centred in the rectangle, topWidth wide at the top and rect.w wide at the
// bottom, blending from one colour to the other. The sides fade out, while the top and bottom
// edges are cut hard.
void Painter::FillBeam(engine::Rect rect, float topWidth, float edge, engine::Color top, engine::Color bottom) {
    if (clippedAway_ || rect.w <= 0.0f || rect.h <= 0.0f || (top.a <= 0.0f && bottom.a <= 0.0f)) return;
    const float middle = rect.x + 0.5f * rect.w;
    const float y0 = rect.y;
    const float y1 = rect.y + rect.h;
    const float topHalf = 0.5f * std::max(topWidth, 0.0f);
    const float bottomHalf = 0.5f * rect.w;
    // The share of each half width that keeps the full colour. With edge 0.25 and a half width of
    // 40, the colour is full up to 30 from the middle and fades over the last 10.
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
    // Left fade, lit middle and right fade share their columns, so no gap opens between them. With
    // a topWidth of 0 the top corners coincide and EmitTriangle drops the empty half of each quad.
    for (int i = 0; i < 3; ++i) EmitQuad(t[i], t[i + 1], b[i + 1], b[i], tc[i], tc[i + 1], bc[i + 1], bc[i], true);
}

// The outline may have notches, but each edge must be visible from the given centre, because the
// inside is a fan from there; a hidden edge would spread colour outside the outline.
void Painter::FillStarShaped(std::span<const glm::vec2> points, glm::vec2 center, engine::Color color) {
    if (color.a <= 0.0f || clippedAway_ || points.size() < 3) return;
    FillContour(points, color, &center);
}

// Fills inner_ with points on the hole's edge and outer_ with the matching points softness further
// out, clockwise from the top, and returns how many points each quarter holds. Point i of one ring
// pairs with point i of the other. Both sides of the hole must be positive, as an ellipse divides
// by its radii.
int Painter::BuildHoleRings(engine::Rect hole, bool ellipse, float cornerRadius, float softness) {
    const glm::vec2 half{hole.w * 0.5f, hole.h * 0.5f};
    const glm::vec2 center = hole.Center();
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 radii = ellipse ? half : glm::vec2{radius};
    // The centre each quarter's arc turns about: the hole's centre for an ellipse, else its corners'.
    const glm::vec2 straight = ellipse ? glm::vec2{0.0f} : half - glm::vec2{radius};
    const glm::vec2 corners[4] = {center + glm::vec2{straight.x, -straight.y}, center + straight,
                                  center + glm::vec2{-straight.x, straight.y}, center - straight};
    // Counted for the outer ring, which is the larger of the two and would show its corners first.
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

// Covers the rectangle with pieces that meet without overlapping, since a translucent colour would
// show darker where two pieces overlap. The hole may reach past the rectangle or lie outside it;
// what sticks out is cut off.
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
    // The soft edge is at least one feather wide, so a softness of 0 still gives a smooth rim
    // rather than a jagged one.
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
    // With a panel from 0 to 100 and a box from 30 to 60 down it, these are 0 to 30 and 60 to 100
    // at full width, then the strips on either side of the box. A hole wholly above the panel
    // clamps both box edges to its top, so the second rectangle covers everything and the others
    // are empty.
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
        // With 5 points per quarter, the last quarter starts at index 15 and its next point, 20
        // modulo 20, is the first of the ring.
        const int first = quarter * perQuarter;
        for (int i = first; i < first + perQuarter - 1; ++i) {
            const MaskedVertex fan[3] = {corner, {outer_[i], solid}, {outer_[i + 1], solid}};
            EmitTriangleInRect(fan, rect, blendSolid);
        }
        const MaskedVertex last{outer_[first + perQuarter - 1], solid};
        const MaskedVertex next{outer_[(first + perQuarter) % count], solid};
        const MaskedVertex run[3] = {corner, last, next};
        // Fills what is left between this box corner, the next one and the first point of the next
        // quarter. Without it a wedge along each side of the box would stay empty.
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
        // Blended even for an opaque colour, because the alpha varies across the triangle.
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
        // Snapping can shrink a strip thinner than a pixel to nothing. Its neighbours' corners
        // snap to the same lines, so they close up over it.
        if (to.x > from.x && to.y > from.y) FillSolidRect(from.x, from.y, to.x, to.y, color);
        return;
    }
    EmitQuad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color, color, color, color, color.a < 255);
}

// Cuts the triangle to the rectangle one side at a time, then draws the remaining convex polygon
// as a fan. A triangle wholly inside skips the cutting. The mask, if set, is applied afterwards by
// EmitTriangle.
void Painter::EmitTriangleInRect(const MaskedVertex (&triangle)[3], const engine::Rect& bounds, bool blend) {
    const auto inside = [&](glm::vec2 p) {
        return p.x >= bounds.x && p.x <= bounds.x + bounds.w && p.y >= bounds.y && p.y <= bounds.y + bounds.h;
    };
    if (inside(triangle[0].position) && inside(triangle[1].position) && inside(triangle[2].position)) {
        EmitTriangle(triangle[0].position, triangle[1].position, triangle[2].position, triangle[0].color,
                     triangle[1].color, triangle[2].color, blend);
        return;
    }
    // Each normal points out of the rectangle, and a point is kept when its dot product with the
    // normal is at most the offset. For the left side that reads -x <= -bounds.x, so x >=
    // bounds.x.
    const HalfPlane planes[4] = {{{-1.0f, 0.0f}, -bounds.x},
                                 {{1.0f, 0.0f}, bounds.x + bounds.w},
                                 {{0.0f, -1.0f}, -bounds.y},
                                 {{0.0f, 1.0f}, bounds.y + bounds.h}};
    // A triangle cut by four planes keeps at most seven corners.
    MaskedVertex buffers[2][8];
    int counts[2] = {3, 0};
    std::copy(std::begin(triangle), std::end(triangle), buffers[0]);
    // The two buffers swap roles after each plane: the polygon just cut becomes the input of the
    // next cut.
    int current = 0;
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
            // Both ends on the same side means the edge is not cut. Past this line one distance is
            // above zero and the other is not, so the division below cannot be by zero.
            if ((da <= 0.0f) == (db <= 0.0f)) continue;
            // Cut from the same end whichever way the edge runs, so the neighbour sharing this edge is
            // cut at exactly the same point and no seam opens between them.
            const bool flip =
                b.position.x < a.position.x || (b.position.x == a.position.x && b.position.y < a.position.y);
            const MaskedVertex& from = flip ? b : a;
            const MaskedVertex& to = flip ? a : b;
            const float dFrom = flip ? db : da;
            const float dTo = flip ? da : db;
            // Distances of -3 and 1 give t = 0.75, three quarters of the way along the edge, and
            // the colour is mixed by the same share so that gradients run on unbroken.
            const float t = dFrom / (dFrom - dTo);
            out[outCount++] = {from.position + (to.position - from.position) * t, LerpColor(from.color, to.color, t)};
        }
        counts[1 - current] = outCount;
        current = 1 - current;
        // The triangle lies outside this plane, or touches it in a point or a line, so nothing is
        // left to fill.
        if (outCount < 3) return;
    }
    const MaskedVertex* polygon = buffers[current];
    for (int i = 1; i + 1 < counts[current]; ++i) {
        EmitTriangle(polygon[0].position, polygon[i].position, polygon[i + 1].position, polygon[0].color,
                     polygon[i].color, polygon[i + 1].color, blend);
    }
}

void Painter::FillRing(glm::vec2 center, float outerRadius, float thickness, float startDegrees, float sweepDegrees,
                       engine::Color color) {
    if (outerRadius <= 0.0f || thickness <= 0.0f || sweepDegrees <= 0.0f || color.a <= 0.0f || clippedAway_) return;
    sweepDegrees = std::min(sweepDegrees, 360.0f);
    // A thickness of the whole radius or more leaves no inner edge, and the ring is drawn as a pie
    // slice from the centre.
    thickness = std::min(thickness, outerRadius);
    const SDL_Color solid = ToSdl(color);
    const SDL_Color clear = Transparent(solid);
    const bool blendSolid = solid.a < 255;
    const float half = feather_ * 0.5f;
    const float innerRadius = outerRadius - thickness;
    const bool pie = innerRadius <= 0.0f;
    float solidInner = pie ? 0.0f : innerRadius + half;
    float solidOuter = outerRadius - half;
    // A ring thinner than the feather has no solid part, so both solid edges collapse onto its
    // middle line. Radius 10, thickness 0.5 and feather 1 give 10 and 9.5, which both become 9.75;
    // the solid quads then have no area and are dropped.
    if (solidOuter < solidInner) solidInner = solidOuter = 0.5f * (innerRadius + outerRadius);
    const bool full = sweepDegrees >= 359.99f;
    // The arc gets its share of a full circle's segments: 32 segments and a sweep of 90 degrees
    // give 8, and a tiny sweep still gets one.
    const int segments = std::max(
        1, static_cast<int>(std::ceil(static_cast<float>(SegmentsForRadius(outerRadius)) * sweepDegrees / 360.0f)));

    // The feather's alpha: nominal on accelerated renderers, from the true circles at the snapped point
    // in software.
    const auto edge = [&](glm::vec2 point, bool inside) {
        if (!software_) return inside ? solid : clear;
        // Snapping can move a corner up to half a pixel along each axis, so its alpha is taken
        // from where it lands. The nominal alpha would make the rim look uneven.
        const float distance = glm::length(Snap(point) - center);
        float coverage = Coverage(distance - outerRadius);
        if (!pie) coverage = std::min(coverage, Coverage(innerRadius - distance));
        SDL_Color shaded = solid;
        shaded.a = static_cast<Uint8>(std::lround(static_cast<float>(solid.a) * coverage));
        return shaded;
    };

    glm::vec2 previous = DirectionFromTop(startDegrees);
    for (int i = 1; i <= segments; ++i) {
        // Computed from the index rather than by adding up steps, so rounding does not build up.
        // Each segment starts from the previous one's end, which leaves no cracks between them.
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
        previous = next;
    }
    // A closed ring has no ends; fading strips here would show as a seam where it starts.
    if (full) return;

    // Soft ends: a strip half a feather wide beyond each end, fading away from the arc.
    for (int end = 0; end < 2; ++end) {
        const float degrees = end == 0 ? startDegrees : startDegrees + sweepDegrees;
        const glm::vec2 radial = DirectionFromTop(degrees);
        const glm::vec2 clockwise{-radial.y, radial.x};
        // For an end pointing straight up, clockwise is to the right, so the start fades to the
        // left and the other end goes on to the right.
        const glm::vec2 away = (end == 0 ? -clockwise : clockwise) * half;
        // Three quads span these four radii: inner feather, solid part and outer feather, with the
        // corners fading in both directions. A pie has no inner feather, so its first quad is
        // empty and is dropped.
        const float radii[4] = {pie ? 0.0f : innerRadius - half, solidInner, solidOuter, outerRadius + half};
        const SDL_Color alphas[4] = {pie ? solid : clear, solid, solid, clear};
        for (int k = 0; k < 3; ++k) {
            const glm::vec2 a = center + radial * radii[k];
            const glm::vec2 b = center + radial * radii[k + 1];
            EmitQuad(a, b, b + away, a + away, alphas[k], alphas[k + 1], clear, clear, true);
        }
    }
}

// Cleans the outline, works out its inset and outset copies and fills in the way that suits the
// renderer. A null fanCenter promises a convex outline; otherwise the inside is fanned from that
// point, which must see each edge. The points may be contour_ itself, as the cleaned copy goes
// elsewhere.
void Painter::FillContour(std::span<const glm::vec2> points, engine::Color color, const glm::vec2* fanCenter) {
    cleaned_.clear();
    for (const glm::vec2& point : points) {
        if (!cleaned_.empty()) {
            const glm::vec2 delta = point - cleaned_.back();
            // Points closer than 0.0001 units count as one. A repeated point would make an edge of
            // no length, and normalizing that gives a NaN normal that would spoil the corners
            // beside it.
            if (glm::dot(delta, delta) < 1e-8f) continue;
        }
        cleaned_.push_back(point);
    }
    // An outline closed by repeating its first point gets the same treatment at the seam.
    while (cleaned_.size() > 2) {
        const glm::vec2 delta = cleaned_.back() - cleaned_.front();
        if (glm::dot(delta, delta) >= 1e-8f) break;
        cleaned_.pop_back();
    }
    if (cleaned_.size() < 3) return;

    const float area = std::fabs(SignedArea(cleaned_));
    if (area * pixelScale_ * pixelScale_ < 1e-3f) return;
    const SDL_Color solid = ToSdl(color);
    if (solid.a == 0) return;

    float perimeter = 0.0f;
    for (std::size_t i = 0; i < cleaned_.size(); ++i)
        perimeter += glm::length(cleaned_[(i + 1) % cleaned_.size()] - cleaned_[i]);
    // Twice the area over the perimeter approximates the width of a thin strip: 100 by 1 gives
    // 0.99, under a feather of 1, so it is not inset. A 10 by 10 square gives 5 and is inset by
    // half the feather.
    const float half = feather_ * 0.5f;
    // A sliver thinner than the feather is not inset, or its inner contour would turn inside out.
    const float inset = 2.0f * area / perimeter > 2.0f * half ? half : 0.0f;
    // Fills normals_, inner_ and outer_ with the same indices as cleaned_, which both fill methods
    // below rely on.
    ComputeOffsetContours(cleaned_, inset, half);
    if (software_) {
        FillContourSnapped(solid, fanCenter);
    } else {
        FillContourSmooth(solid, fanCenter);
    }
}

void Painter::ComputeOffsetContours(std::span<const glm::vec2> points, float inset, float outset) {
    const std::size_t count = points.size();
    // Lets outlines of either direction share the formula below by flipping the normals of a
    // counter-clockwise one.
    const float orientation = SignedArea(points) > 0.0f ? 1.0f : -1.0f;
    normals_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 direction = glm::normalize(points[(i + 1) % count] - points[i]);
        // Normal i belongs to the edge from point i to the next and points outwards: a clockwise
        // outline's top edge runs right, (1, 0), and gets (0, -1), up.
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
        glm::vec2 offset;
        // Nearly parallel edges would divide by almost zero. On a straight run both normals agree,
        // so their average is the offset itself.
        if (std::fabs(determinant) < 1e-3f) {
            offset = (n0 + n1) * 0.5f;
        } else {
            // Solves for the offset whose dot product with both normals is 1. Normals (0, -1) and
            // (1, 0) at a top right corner give (1, -1), moving both edges out by one.
            offset = glm::vec2{(n1.y - n0.y) / determinant, (n0.x - n1.x) / determinant};
            const float length = glm::length(offset);
            // A corner sharper than about 29 degrees would throw its mitre out more than four
            // times the offset, drawing a long spike, so it is cut to four.
            if (length > 4.0f) offset *= 4.0f / length;
        }
        inner_[i] = points[i] - offset * inset;
        outer_[i] = points[i] + offset * outset;
    }
}

void Painter::FillContourSmooth(SDL_Color color, const glm::vec2* fanCenter) {
    FillFan(inner_, color, fanCenter);
    const SDL_Color clear = Transparent(color);
    const std::size_t count = inner_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        // The fade runs from half a feather inside the true edge to half outside, so the edge
        // itself sits at half strength. An uninset sliver starts its fade on the edge.
        EmitQuad(inner_[i], inner_[j], outer_[j], outer_[i], color, color, clear, clear, true);
    }
}

// Writes three lists of equal length: inner corners, the outer corners that pair with them, and
// the original edge each one starts. FillContourSnapped needs that edge to measure distances after
// the corners have moved.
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
        // Rows less than two apart have no whole row strictly between them, so there is nothing to
        // insert.
        if (std::fabs(rowB - rowA) < 2.0f) continue;
        const auto insertAt = [&](float row) {
            const float y = row / pixelScale_;
            const float t = std::clamp((y - a.y) / (b.y - a.y), 0.0f, 1.0f);
            refinedInner_.push_back(glm::vec2{a.x + (b.x - a.x) * t, y});
            // The outer corner sits at the same share of its own edge as the inner one, which
            // keeps the feather's quads from twisting.
            refinedOuter_.push_back(outer[i] + (outer[j] - outer[i]) * t);
            refinedEdge_.push_back(static_cast<int>(i));
        };
        if (rowB > rowA) {
            for (auto it = std::upper_bound(rows_.begin(), rows_.end(), rowA); it != rows_.end() && *it < rowB; ++it)
                insertAt(*it);
        } else {
            // Walks the rows backwards for an edge that runs upwards, so that the new corners
            // follow the contour's direction. With rows 0, 3, 10 and 14, an edge from 0 to 14
            // gains 3 then 10, and one from 14 to 0 gains 10 then 3.
            auto it = std::lower_bound(rows_.begin(), rows_.end(), rowA);
            while (it != rows_.begin()) {
                --it;
                if (*it <= rowB) break;
                insertAt(*it);
            }
        }
    }
    // Snapping waits until the end so that the positions along each edge come from the exact
    // corners rather than from rounded ones.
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
    // Bands need a single span in each row, which a shape fanned from a centre may not have, as a
    // star shows. The size is that of the box in output pixels: 20 by 20 reaches the limit of 400
    // and is banded.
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
    const auto shade = [&](glm::vec2 point, std::size_t edge) {
        // The distance to the unsnapped edge, positive outside, so that the alpha makes up for the
        // corner having moved. A nominal alpha would give slanted edges visible steps.
        const float distance = glm::dot(normals_[edge], point - cleaned_[edge]);
        SDL_Color shaded = color;
        shaded.a = static_cast<Uint8>(std::lround(static_cast<float>(color.a) * Coverage(distance)));
        return shaded;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t edge = static_cast<std::size_t>(refinedEdge_[i]);
        const std::size_t j = (i + 1) % count;
        // All four corners are shaded against this quad's own edge. The next quad shades the
        // shared corners against its edge, which is a different line at a true corner.
        EmitQuad(refinedInner_[i], refinedInner_[j], refinedOuter_[j], refinedOuter_[i], shade(refinedInner_[i], edge),
                 shade(refinedInner_[j], edge), shade(refinedOuter_[j], edge), shade(refinedOuter_[i], edge), true);
    }
}

// With a centre, each edge gets a triangle, the closing one included. Without one the fan starts
// at the first point, which stays within the outline when that is convex; fewer than three points
// then give no triangle.
void Painter::FillFan(std::span<const glm::vec2> points, SDL_Color color, const glm::vec2* center) {
    const bool blend = color.a < 255;
    if (center != nullptr) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            EmitTriangle(*center, points[i], points[(i + 1) % points.size()], color, color, color, blend);
        }
        return;
    }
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
    // All corners ended up on one row, so there is no area to fill.
    if (bottomY - points[top].y <= tolerance) return;
    // Walks from the top corner to the bottom once in each direction, giving the two sides of the
    // shape as lists of rows going down. Which of them is the left one depends on the outline's
    // direction and is settled for each band below.
    for (int side = 0; side < 2; ++side) {
        std::vector<ChainRow>& chain = chains_[side];
        chain.clear();
        std::size_t index = top;
        // The guard ends the walk after one trip round the outline, should the bottom row not be
        // recognised.
        for (std::size_t guard = 0; guard <= count; ++guard) {
            const glm::vec2 point = points[index];
            if (!chain.empty() && std::fabs(chain.back().y - point.y) <= tolerance) {
                // A flat stretch keeps one row with two x values, where the side arrives and where
                // it leaves. A rectangle's top from 10 to 50, walked rightwards, arrives at 10 and
                // leaves at 50, so the side below starts at 50.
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
        // The side between two rows runs from where it leaves the upper one to where it enters the
        // lower one, flat stretches excluded.
        const auto xAt = [](const ChainRow& from, const ChainRow& to, float y) {
            if (to.y - from.y <= 0.0f) return to.xEnter;
            return from.xLeave + (to.xEnter - from.xLeave) * (y - from.y) / (to.y - from.y);
        };
        const float a0 = xAt(a[ia], a[ia + 1], y0);
        const float a1 = xAt(a[ia], a[ia + 1], y1);
        const float b0 = xAt(b[ib], b[ib + 1], y0);
        const float b1 = xAt(b[ib], b[ib + 1], y1);
        // Comparing the sums compares the middles of the two sides, so they may meet at the top or
        // bottom of the band.
        const bool aIsLeft = a0 + a1 <= b0 + b1;
        const float l0 = aIsLeft ? a0 : b0;
        const float l1 = aIsLeft ? a1 : b1;
        const float r0 = aIsLeft ? b0 : a0;
        const float r1 = aIsLeft ? b1 : a1;
        // The widest upright rectangle within the band. A left side going from 10 to 14 and a
        // right one from 40 to 38 leave 14 to 38, with a triangle on each side.
        const float innerLeft = std::max(l0, l1);
        const float innerRight = std::min(r0, r1);
        if (y1 > y0 && IsOnPixel(innerLeft) && IsOnPixel(innerRight) && innerRight > innerLeft) {
            FillSolidRect(innerLeft, y0, innerRight, y1, color);
            EmitQuad({l0, y0}, {innerLeft, y0}, {innerLeft, y1}, {l1, y1}, color, color, color, color, blend);
            EmitQuad({innerRight, y0}, {r0, y0}, {r1, y1}, {innerRight, y1}, color, color, color, color, blend);
        } else if (y1 > y0) {
            // The sides lean too far for a rectangle to fit, or its edges miss the pixels, so the
            // whole band goes out as two triangles.
            EmitQuad({l0, y0}, {r0, y0}, {r1, y1}, {l1, y1}, color, color, color, color, blend);
        }
        // The side whose row ends this band moves on, or both when they end together. The band
        // ends at the nearer row, so at least one moves and the loop finishes.
        if (a[ia + 1].y <= y1 + tolerance) ++ia;
        if (b[ib + 1].y <= y1 + tolerance) ++ib;
    }
}

void Painter::FillSolidRect(float x0, float y0, float x1, float y1, SDL_Color color) {
    if (clippedAway_) return;
    // SDL's rectangle fill cannot be cut along a slanted line, so a masked rectangle goes out as
    // triangles.
    if (maskCount_ > 0) {
        EmitQuad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color, color, color, color, color.a < 255);
        return;
    }
    // The rectangle skips the batch, so triangles painted before it must be drawn first or they
    // would land on top of it.
    Flush();
    // An opaque colour replaces what is there, which spares the software renderer from reading and
    // mixing each pixel.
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

// Takes the corners in order around the quad and splits it from a to c. Two corners may coincide:
// the half without area is dropped and a triangle remains.
void Painter::EmitQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, SDL_Color ca, SDL_Color cb, SDL_Color cc,
                       SDL_Color cd, bool blend) {
    EmitTriangle(a, b, c, ca, cb, cc, blend);
    EmitTriangle(a, c, d, ca, cc, cd, blend);
}

void Painter::EmitTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color ca, SDL_Color cb, SDL_Color cc,
                           bool blend) {
    if (clippedAway_) return;
    // The cross product is twice the area, converted here to square pixels. Dropping empty
    // triangles at this point lets callers pass collapsed quads and repeated points freely.
    if (std::fabs(Cross(b - a, c - a)) * pixelScale_ * pixelScale_ < 1e-4f) return;
    const MaskedVertex triangle[3] = {{a, ca}, {b, cb}, {c, cc}};
    if (maskCount_ > 0) {
        EmitMaskedTriangle(triangle, blend);
        return;
    }
    PushTriangle(triangle[0], triangle[1], triangle[2], blend);
}

// Keeps the part of the triangle on the inner side of each mask plane. Two planes turn three
// corners into at most five, well within the buffers.
void Painter::EmitMaskedTriangle(const MaskedVertex (&triangle)[3], bool blend) {
    // Each plane cuts a convex polygon into a convex polygon with at most one more corner.
    MaskedVertex buffers[2][8];
    int counts[2] = {3, 0};
    std::copy(std::begin(triangle), std::end(triangle), buffers[0]);
    int current = 0;
    for (int p = 0; p < maskCount_; ++p) {
        const HalfPlane& plane = mask_[p];
        const MaskedVertex* in = buffers[current];
        MaskedVertex* out = buffers[1 - current];
        int outCount = 0;
        const int inCount = counts[current];
        for (int i = 0; i < inCount; ++i) {
            const MaskedVertex& from = in[i];
            const MaskedVertex& to = in[(i + 1) % inCount];
            const float fromDistance = glm::dot(plane.normal, from.position) - plane.offset;
            const float toDistance = glm::dot(plane.normal, to.position) - plane.offset;
            if (fromDistance <= 0.0f) out[outCount++] = from;
            if ((fromDistance <= 0.0f) != (toDistance <= 0.0f)) {
                // The ends lie on different sides, so the difference is not zero. Distances of -1
                // and 3 give t = 0.25.
                const float t = fromDistance / (fromDistance - toDistance);
                out[outCount++] = {from.position + (to.position - from.position) * t,
                                   LerpColor(from.color, to.color, t)};
            }
        }
        counts[1 - current] = outCount;
        current = 1 - current;
        if (outCount < 3) return;
    }
    const MaskedVertex* polygon = buffers[current];
    for (int i = 1; i + 1 < counts[current]; ++i) PushTriangle(polygon[0], polygon[i], polygon[i + 1], blend);
}

void Painter::PushTriangle(const MaskedVertex& a, const MaskedVertex& b, const MaskedVertex& c, bool blend) {
    // Only the software renderer gains from unblended writes; elsewhere one batch is cheaper.
    UseBatchMode(software_ && !blend ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (const MaskedVertex* vertex : {&a, &b, &c}) {
        // Snapped last, so that corners created by a mask cut land on whole pixels too. Points
        // that were snapped earlier stay where they are.
        const glm::vec2 position = Snap(vertex->position);
        vertices_.push_back(SDL_Vertex{SDL_FPoint{position.x, position.y}, vertex->color, SDL_FPoint{0.0f, 0.0f}});
    }
}

// A batch is drawn with one blend mode, so a change sends out what is waiting first. Alternating
// modes therefore costs a draw call at each switch.
void Painter::UseBatchMode(SDL_BlendMode mode) {
    if (mode == batchMode_) return;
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
    // Geometry without a texture takes its blending from the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer_, batchMode_);
    const int count = static_cast<int>(vertices_.size());
    if (software_) {
        // SDL's software renderer takes two triangles in a row that share two corners for one rectangle
        // and fills its box, checking too little: a masked band followed by the side triangle sharing its
        // vertical edge came out as a one-pixel strip, leaving the band's lower half unfilled. Listed by
        // index, corners count as shared only by index, and no two of ours share one.
        while (indices_.size() < vertices_.size()) indices_.push_back(static_cast<int>(indices_.size()));
        // Each index equals its own position, so the list only has to grow and a smaller batch
        // uses the front of it.
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), count, indices_.data(), count);
    } else {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), count, nullptr, 0);
    }
    vertices_.clear();
}

// Takes the given number of vertices off the front of the batch before they are drawn. The count
// is in vertices, so it should be a multiple of three, or the rest would regroup into different
// triangles. A negative count drops nothing and one too large drops all.
void Painter::DropPending(int count) {
    const auto dropped = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                                               0, vertices_.size()));
    vertices_.erase(vertices_.begin(), vertices_.begin() + dropped);
}

void Painter::SetClip(const engine::Rect* rect) {
    // Waiting triangles belong under the old clip and have to be drawn before it changes.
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
    // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21.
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

// Keeps the first two planes, and an empty span removes the mask. No flush is needed, as triangles
// are cut before they enter the batch and those already waiting keep their shape. A point stays
// when its dot product with the normal is at most the offset.
void Painter::SetMask(std::span<const HalfPlane> planes) {
    maskCount_ = static_cast<int>(std::min<std::size_t>(planes.size(), 2));
    for (int i = 0; i < maskCount_; ++i) mask_[i] = planes[static_cast<std::size_t>(i)];
}

void Painter::SetWedgeMask(glm::vec2 center, float startDegrees, float sweepDegrees) {
    // Two half planes can meet in a wedge of up to half a turn; a wider one is not convex and
    // cannot be described this way.
    sweepDegrees = std::clamp(sweepDegrees, 0.0f, 180.0f);
    const glm::vec2 start = DirectionFromTop(startDegrees);
    const glm::vec2 end = DirectionFromTop(startDegrees + sweepDegrees);
    // Clockwise of the start ray, and not yet past the end ray.
    const glm::vec2 startNormal{start.y, -start.x};
    const glm::vec2 endNormal{-end.y, end.x};
    // A start of 0 with a sweep of 90 gives the normals (-1, 0) and (0, 1), which keep what lies
    // right of the centre and above it: the upper right quarter.
    const HalfPlane planes[2] = {{startNormal, glm::dot(startNormal, center)},
                                 {endNormal, glm::dot(endNormal, center)}};
    SetMask(planes);
}

void Painter::ClearMask() { maskCount_ = 0; }

}  // namespace tarvokan::app
