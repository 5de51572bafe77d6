/*
 * Turns a widget tree into calls on the Painter and the TextRenderer. Draw sorts the root's
 * children and hands them to DrawTree and DrawChildren, which recurse with the current clip while
 * DrawSelf picks a routine by widget kind. An image's colour passes through DrawImage,
 * DrawFilledShape, which may set a mask, and DrawShape, which picks the geometry. The painter's
 * clip and mask are shared by all that is drawn, so a routine that sets one must put it back
 * before it returns. Shapes queue up in the painter, so the queue is flushed before text and at
 * the end of Draw.
 */
#include "platform/WidgetDrawer.h"
#include "ui/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvokan::app {

namespace {

using engine::Color;
using engine::Rect;

constexpr float kPi = 3.14159265358979f;
// Corners of the polygon an egg is drawn as: one for every 5 degrees of its parameter.
constexpr int kEggPoints = 72;
// A beam fades out over this share of its half width on each side.
constexpr float kBeamEdge = 0.45f;
const Color kSparkleColor = Color::FromHex(0xffd166);
const Color kRainColor = Color::FromHex(0x9fd8ff);
constexpr float kRainAlpha = 0.85f;
constexpr float kRainWidth = 5.0f;  // canvas units across a streak

Color Multiply(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color White(float alpha) { return Color{1.0f, 1.0f, 1.0f, alpha}; }

// Unit vector for an angle counted clockwise from straight up, with y growing downwards: 0 gives
// (0, -1) and 90 gives (1, 0).
glm::vec2 DirectionFromTop(float degrees) {
    const float radians = degrees * kPi / 180.0f;
    return {std::sin(radians), -std::cos(radians)};
}

// Turns clockwise on the screen, because y grows downwards: a point 10 to the right of the pivot
// ends up 10 below it after 90 degrees. Zero degrees returns the point exactly as given, without
// rounding.
glm::vec2 RotateAbout(glm::vec2 point, glm::vec2 pivot, float degrees) {
    if (degrees == 0.0f) return point;
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const glm::vec2 local = point - pivot;
    return pivot + glm::vec2{local.x * c - local.y * s, local.x * s + local.y * c};
}

// `out` is written even when the result is false, and rectangles that only touch count as apart.
// `out` may be one of the inputs, as in DrawChildren, because all four edges are computed before
// it is assigned.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w);
    const float bottom = std::min(a.y + a.h, b.y + b.h);
    out = Rect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    return right > left && bottom > top;
}

// A canvas with a negative sortOrder goes under plain widgets, which count as 0.
int DrawOrder(const engine::Widget& widget) {
    return widget.Kind() == engine::WidgetKind::Canvas ? static_cast<const engine::Canvas&>(widget).sortOrder : 0;
}

// Callers return on false before they reach the children, which is how a disabled canvas hides its
// whole subtree.
bool IsShown(const engine::Widget& widget) {
    if (!widget.ActiveInHierarchy()) return false;
    return widget.Kind() != engine::WidgetKind::Canvas || static_cast<const engine::Canvas&>(widget).enabled;
}

// One factor for lengths without a direction, such as a corner radius or a band's thickness. It
// takes the smaller axis, so at scale (2, 1) a thickness of 4 stays 4, and it drops the sign so
// that a mirrored widget gives no negative length.
float UniformScale(const engine::Widget& widget) {
    const glm::vec3 scale = widget.WorldScale();
    return std::min(std::fabs(scale.x), std::fabs(scale.y));
}

// The icons, drawn in a square of side `size` centred on `center`, turned by `rotation`.

void DrawCoin(Painter& painter, glm::vec2 center, float size, float rotation, Color color) {
    const float radius = size * 0.5f;
    // Painted back to front: the darker full disc stays visible as a rim around the face, which
    // has 0.8 of its radius.
    painter.FillCircle(center, radius, Darker(color, 0.72f));
    painter.FillCircle(center, radius * 0.8f, color);
    painter.FillRing(center, radius * 0.62f, radius * 0.07f, 0.0f, 360.0f, Darker(color, 0.84f));
    // The other parts are round, so the turning of a coin shows only in this highlight.
    const glm::vec2 shine = RotateAbout(center + glm::vec2{-0.34f, -0.36f} * radius, center, rotation);
    painter.FillEllipse(shine, glm::vec2{radius * 0.1f, radius * 0.2f}, rotation + 45.0f, White(0.6f * color.a));
}

// `grow` pushes the outline outwards: the bar takes it on both sides, each knuckle once in its
// radius. At size 100 the bar is 20 thick with knuckles of radius 15; a grow of 4.5 makes that 29
// and 19.5. The length stays, since the knuckles cover the bar's ends.
void DrawBone(Painter& painter, glm::vec2 center, float size, float rotation, float grow, Color color) {
    // A bar from the lower left to the upper right with two knuckles at each end.
    const float length = size * 0.52f;
    const float thickness = size * 0.2f + 2.0f * grow;
    const float knuckle = size * 0.15f + grow;
    const float angle = rotation + 45.0f;
    const glm::vec2 along = DirectionFromTop(angle);
    const glm::vec2 across{-along.y, along.x};
    // The bar is laid out upright and turned by `angle` about the centre, which brings its long
    // side onto `along`, where the knuckles are placed.
    const Rect bar{center.x - thickness * 0.5f, center.y - length * 0.5f, thickness, length};
    painter.FillRotatedRoundedRect(bar, thickness * 0.5f, center, angle, color);
    for (const float end : {-1.0f, 1.0f}) {
        const glm::vec2 tip = center + along * (end * length * 0.5f);
        painter.FillCircle(tip + across * (size * 0.11f), knuckle, color);
        painter.FillCircle(tip - across * (size * 0.11f), knuckle, color);
    }
}

// The same bone twice: the wider dark one must come first, so that a rim of 0.045 of the size is
// left showing around the second.
void DrawFossil(Painter& painter, glm::vec2 center, float size, float rotation, Color color) {
    DrawBone(painter, center, size, rotation, size * 0.045f, Darker(color, 0.55f));
    DrawBone(painter, center, size, rotation, 0.0f, color);
}

void DrawGear(Painter& painter, glm::vec2 center, float size, float rotation, Color color) {
    const float radius = size * 0.5f;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float angle = rotation + 360.0f * static_cast<float>(i) / kTeeth;
        const glm::vec2 along = DirectionFromTop(angle);
        const glm::vec2 across{-along.y, along.x};
        // A tooth narrows outwards, from 0.4 of the radius at its foot to 0.26 at its tip. The
        // feet start at 0.6 of the radius, inside the ring drawn below, so no gap shows between
        // tooth and body.
        const glm::vec2 tooth[4] = {center + along * (radius * 0.6f) - across * (radius * 0.2f),
                                    center + along * radius - across * (radius * 0.13f),
                                    center + along * radius + across * (radius * 0.13f),
                                    center + along * (radius * 0.6f) + across * (radius * 0.2f)};
        painter.FillPolygon(tooth, color);
    }
    // The band reaches from 0.76 of the radius inwards to 0.32, which leaves the hole in the
    // middle open.
    painter.FillRing(center, radius * 0.76f, radius * 0.44f, 0.0f, 360.0f, color);
}

void DrawEgg(Painter& painter, glm::vec2 center, glm::vec2 size, float rotation, Color color) {
    // Narrower at the top; fitted to the rectangle at an egg's own proportions.
    constexpr float kAspect = 0.78f;
    // The largest egg that fits: in a 100 by 100 rectangle it is 100 high and 78 wide, in one of
    // 39 by 100 the width limits it to 50 high.
    const float height = std::min(size.y, size.x / kAspect);
    const float width = height * kAspect;
    // At least one unit, so that a small egg keeps a visible outline.
    const float rim = std::max(height * 0.05f, 1.0f);
    // Unit outline first: an ellipse squeezed towards the top, then scaled so its widest row fits.
    std::array<glm::vec2, kEggPoints> unit;
    // The squeeze moves the widest row a little below the middle and makes it slightly more than 1
    // from the axis. Dividing by the measured value below makes the egg exactly as wide as
    // intended.
    float widest = 0.0f;
    for (int i = 0; i < kEggPoints; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / kEggPoints;
        const float down = -std::cos(t);
        unit[static_cast<std::size_t>(i)] = {std::sin(t) * (1.0f + 0.16f * down), down};
        widest = std::max(widest, std::fabs(unit[static_cast<std::size_t>(i)].x));
    }
    std::array<glm::vec2, kEggPoints> points;
    // Layer 0 is the full egg in the dark colour, layer 1 the same outline drawn in by `rim` on
    // every side, which leaves the dark edge.
    for (int layer = 0; layer < 2; ++layer) {
        const float inset = layer == 0 ? 0.0f : rim;
        const glm::vec2 radii{(width * 0.5f - inset) / widest, height * 0.5f - inset};
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i] = RotateAbout(center + unit[i] * radii, center, rotation);
        painter.FillPolygon(points, layer == 0 ? Darker(color, 0.6f) : color);
    }
    const glm::vec2 shine = RotateAbout(center + glm::vec2{-width * 0.18f, -height * 0.2f}, center, rotation);
    painter.FillEllipse(shine, glm::vec2{width * 0.08f, height * 0.14f}, rotation + 20.0f, White(0.35f * color.a));
}

}  // namespace

// Room for 32 root children up front; the list allocates again only when a root has more.
WidgetDrawer::WidgetDrawer(Painter& painter, TextRenderer& text) : painter_(painter), text_(text) {
    ordered_.reserve(32);
}

// The root is handled apart from DrawTree because only its children are sorted; deeper levels keep
// their declaration order.
void WidgetDrawer::Draw(const engine::Widget& root) {
    if (!IsShown(root)) return;
    if (listener_ != nullptr) listener_->WidgetDrawing(root, nullptr);
    DrawSelf(root);
    Clip clip;
    // A root scroll view has no outer clip to be cut against, so its own rectangle is the clip.
    if (root.Kind() == engine::WidgetKind::ScrollView) {
        clip = Clip{true, root.CanvasRect()};
        ApplyClip(clip);
    }
    ordered_.clear();
    for (const auto& child : root.Children()) {
        // A child that is not a widget is passed over together with everything below it;
        // DrawChildren does the same.
        if (const auto* widget = child->AsWidget()) ordered_.push_back(widget);
    }
    // Insertion sort: stable, and no buffer to allocate.
    for (std::size_t i = 1; i < ordered_.size(); ++i) {
        // Only strictly greater orders move up, which keeps equals in place: 0, 5, 0, 2 becomes 0,
        // 0, 2, 5 with the two zeros in their first order.
        const engine::Widget* moving = ordered_[i];
        std::size_t j = i;
        for (; j > 0 && DrawOrder(*ordered_[j - 1]) > DrawOrder(*moving); --j) ordered_[j] = ordered_[j - 1];
        ordered_[j] = moving;
    }
    for (const engine::Widget* child : ordered_) DrawTree(*child, clip);
    // What is still queued goes out while the root's clip is set; only then is the clip lifted, so
    // that the next Draw starts without one.
    painter_.Flush();
    if (clip.active) painter_.SetClip(nullptr);
}

// A hidden widget returns before the listener hears of it, and its children are not visited. The
// rectangle given to the listener lives in a caller's local variable, so the pointer holds only
// for that call.
void WidgetDrawer::DrawTree(const engine::Widget& widget, const Clip& clip) {
    if (!IsShown(widget)) return;
    if (listener_ != nullptr) listener_->WidgetDrawing(widget, clip.active ? &clip.rect : nullptr);
    DrawSelf(widget);
    DrawChildren(widget, clip);
}

void WidgetDrawer::DrawChildren(const engine::Widget& widget, const Clip& clip) {
    if (widget.Children().empty()) return;
    const bool clips = widget.Kind() == engine::WidgetKind::ScrollView;
    Clip inner = clip;
    if (clips) {
        Rect visible = widget.CanvasRect();
        // Nested scroll views show only their overlap: an outer clip from x 0 to 100 and an inner
        // view from 80 to 200 leave 80 to 100. With no overlap the subtree is skipped, and the
        // painter's clip has not been touched yet, so there is nothing to put back.
        if (clip.active && !Intersect(clip.rect, visible, visible)) return;
        // Without an outer clip no intersection was made, so an empty view is caught here.
        if (visible.w <= 0.0f || visible.h <= 0.0f) return;
        inner = Clip{true, visible};
        ApplyClip(inner);
    }
    for (const auto& child : widget.Children()) {
        if (const auto* childWidget = child->AsWidget()) DrawTree(*childWidget, inner);
    }
    // Siblings drawn after this scroll view need the clip that held before it.
    if (clips) ApplyClip(clip);
}

void WidgetDrawer::ApplyClip(const Clip& clip) { painter_.SetClip(clip.active ? &clip.rect : nullptr); }

// Canvases and scroll views have no look of their own; they matter only for order and clipping.
// Each cast relies on Kind() naming the widget's real type. There is no default case, so a
// compiler that checks enum switches can point out a kind added later.
void WidgetDrawer::DrawSelf(const engine::Widget& widget) {
    switch (widget.Kind()) {
        case engine::WidgetKind::Canvas:
        case engine::WidgetKind::ScrollView:
            return;
        case engine::WidgetKind::Text:
            DrawText(static_cast<const engine::Text&>(widget));
            return;
        case engine::WidgetKind::Image: {
            const auto& image = static_cast<const engine::Image&>(widget);
            DrawImage(image, image.color);
            return;
        }
        case engine::WidgetKind::Button: {
            const auto& button = static_cast<const engine::Button&>(widget);
            // The tint multiplies alpha as well, so a disabledTint with alpha 0.5 also halves the
            // button's opacity.
            DrawImage(button, button.interactable ? button.color : Multiply(button.color, button.disabledTint));
            return;
        }
        case engine::WidgetKind::Slider:
            DrawSlider(static_cast<const engine::Slider&>(widget));
            return;
        case engine::WidgetKind::Toggle:
            DrawToggle(static_cast<const engine::Toggle&>(widget));
            return;
        case engine::WidgetKind::Particles:
            DrawParticles(static_cast<const engine::ParticleSystem&>(widget));
            return;
        case engine::WidgetKind::CutoutMask:
            DrawCutoutMask(static_cast<const engine::CutoutMaskUI&>(widget));
            return;
    }
}

// Buttons come through here too, as images. The colour to use is the argument, which may be
// tinted; the steps below must not go back to image.color.
void WidgetDrawer::DrawImage(const engine::Image& image, Color color) {
    const Rect rect = image.CanvasRect();
    if (color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    DrawFilledShape(image, rect, color);
}

// A partial fill draws the whole shape under a mask instead of a smaller shape, so corners and
// icons keep their size while the visible part grows.
void WidgetDrawer::DrawFilledShape(const engine::Image& image, Rect rect, Color color) {
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == engine::FillMethod::None || amount >= 1.0f) {
        DrawShape(image, rect, color);
        return;
    }
    if (amount <= 0.0f) return;
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: {
            // A half plane keeps the points whose product with the normal is at most the limit.
            // With x 100, width 200 and a fill of 0.25 that is everything up to x 150.
            const HalfPlane keepLeft{{1.0f, 0.0f}, rect.x + rect.w * amount};
            painter_.SetMask({&keepLeft, 1});
            DrawShape(image, rect, color);
            break;
        }
        case engine::FillMethod::Vertical: {
            // The normal points up and the limit is negated, so the fill rises from the bottom: y
            // 50, height 100 and a fill of 0.25 give a limit of -125, which keeps y from 125 down
            // to the lower edge.
            const HalfPlane keepBottom{{0.0f, -1.0f}, -(rect.y + rect.h * (1.0f - amount))};
            painter_.SetMask({&keepBottom, 1});
            DrawShape(image, rect, color);
            break;
        }
        case engine::FillMethod::Radial: {
            const float sweep = 360.0f * amount;
            // The arc is drawn directly and no mask has been set on this path, so it may return
            // without clearing one.
            if (image.shape == engine::Shape::Ring) {
                // A ring's arc keeps soft ends.
                const float outer = 0.5f * std::min(rect.w, rect.h);
                const float thickness = image.thickness > 0.0f ? image.thickness * UniformScale(image) : outer * 0.2f;
                painter_.FillRing(rect.Center(), outer, thickness, image.fillOrigin, sweep, color);
                return;
            }
            // A wedge mask holds at most half a turn; a larger pie is two halves.
            painter_.SetWedgeMask(rect.Center(), image.fillOrigin, std::min(sweep, 180.0f));
            DrawShape(image, rect, color);
            // A fill of 0.75 sweeps 270 degrees: the first pass covers 180 from the origin, the
            // second the 90 after it. The wedges meet without overlapping, so a translucent colour
            // is not laid down twice.
            if (sweep > 180.0f) {
                painter_.SetWedgeMask(rect.Center(), image.fillOrigin + 180.0f, sweep - 180.0f);
                DrawShape(image, rect, color);
            }
            break;
        }
        case engine::FillMethod::None:
            break;
    }
    // The mask would otherwise cut whatever is drawn next.
    painter_.ClearMask();
}

void WidgetDrawer::DrawShape(const engine::Image& image, Rect rect, Color color) {
    const float rotation = image.localEulerAngles.z;
    const glm::vec2 pivot = image.CanvasPivotPoint();
    // Shapes placed by their centre first have that centre carried round the pivot and then turn
    // on the spot by the same angle. The rectangle calls take the unturned rectangle and the pivot
    // instead, so they must not be given this centre.
    const glm::vec2 center = RotateAbout(rect.Center(), pivot, rotation);
    // Rings, stars and icons other than the egg fit the shorter side and stay undistorted; a
    // Circle stretches to an ellipse.
    const float side = std::min(rect.w, rect.h);
    switch (image.shape) {
        case engine::Shape::Rectangle:
            // A thickness asks for the outline only. DrawFrame is built from upright rectangles,
            // so it serves unturned shapes; a turned one gets the solid fill below.
            if (image.thickness > 0.0f && rotation == 0.0f) {
                DrawFrame(rect, 0.0f, image.thickness * UniformScale(image), color);
                return;
            }
            if (rotation == 0.0f) {
                painter_.FillRect(rect, color);
            } else {
                painter_.FillRotatedRoundedRect(rect, 0.0f, pivot, rotation, color);
            }
            return;
        case engine::Shape::RoundedRectangle:
            if (image.thickness > 0.0f && rotation == 0.0f) {
                DrawFrame(rect, image.cornerRadius * UniformScale(image), image.thickness * UniformScale(image), color);
                return;
            }
            painter_.FillRotatedRoundedRect(rect, image.cornerRadius * UniformScale(image), pivot, rotation, color);
            return;
        case engine::Shape::Circle:
            painter_.FillEllipse(center, {rect.w * 0.5f, rect.h * 0.5f}, rotation, color);
            return;
        case engine::Shape::Ring: {
            const float outer = side * 0.5f;
            // Zero means a fifth of the outer radius, so 10 for a radius of 50. DrawFilledShape
            // uses the same rule for its arc; keep the two alike, or the band would jump in width
            // when a radial fill reaches 1.
            const float thickness = image.thickness > 0.0f ? image.thickness * UniformScale(image) : outer * 0.2f;
            painter_.FillRing(center, outer, thickness, 0.0f, 360.0f, color);
            return;
        }
        // The shapes:: labels share this switch with the engine's own values, so each must have a
        // value no other case uses.
        case shapes::kCoin:
            DrawCoin(painter_, center, side, rotation, color);
            return;
        case shapes::kFossil:
            DrawFossil(painter_, center, side, rotation, color);
            return;
        case engine::Shape::Gear:
            DrawGear(painter_, center, side, rotation, color);
            return;
        case shapes::kEgg:
            DrawEgg(painter_, center, {rect.w, rect.h}, rotation, color);
            return;
        case engine::Shape::Star:
            painter_.FillStar(center, side * 0.5f, side * 0.24f, rotation, color);
            return;
        case engine::Shape::Beam:
            // The second colour has its alpha multiplied by beamFade: alpha 0.8 with a fade of
            // 0.25 gives 0.2.
            painter_.FillBeam(rect, image.beamTopWidth * UniformScale(image), kBeamEdge, color,
                              color.WithAlpha(color.a * image.beamFade));
            return;
    }
}

// The eight pieces meet edge to edge without overlapping, so a translucent colour stays even. For
// 200 by 100 with radius 20 and thickness 4, the top side is 160 by 4 and the left side 4 by 60.
void WidgetDrawer::DrawFrame(Rect rect, float radius, float thickness, Color color) {
    // Four straight sides between four quarter rings: a band along the rounded outline.
    const float band = std::min(thickness, 0.5f * std::min(rect.w, rect.h));
    // The corner is never smaller than the band, so a radius of 0 with a band of 4 gives quarter
    // discs of radius 4. The band was first limited to half the shorter side, which keeps clamp's
    // lower bound from passing its upper one.
    const float corner = std::clamp(radius, band, 0.5f * std::min(rect.w, rect.h));
    const float right = rect.x + rect.w;
    const float bottom = rect.y + rect.h;
    painter_.FillRect(Rect{rect.x + corner, rect.y, rect.w - 2.0f * corner, band}, color);
    painter_.FillRect(Rect{rect.x + corner, bottom - band, rect.w - 2.0f * corner, band}, color);
    painter_.FillRect(Rect{rect.x, rect.y + corner, band, rect.h - 2.0f * corner}, color);
    painter_.FillRect(Rect{right - band, rect.y + corner, band, rect.h - 2.0f * corner}, color);
    // The angles are a start, clockwise from the top, and a sweep: 270 plus 90 is the upper left
    // quarter.
    painter_.FillRing({rect.x + corner, rect.y + corner}, corner, band, 270.0f, 90.0f, color);
    painter_.FillRing({right - corner, rect.y + corner}, corner, band, 0.0f, 90.0f, color);
    painter_.FillRing({right - corner, bottom - corner}, corner, band, 90.0f, 90.0f, color);
    painter_.FillRing({rect.x + corner, bottom - corner}, corner, band, 180.0f, 90.0f, color);
}

void WidgetDrawer::DrawSlider(const engine::Slider& slider) {
    const Rect rect = slider.CanvasRect();
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    // Without a corner radius the bar becomes a pill, rounded by half its height.
    const float radius = slider.cornerRadius > 0.0f ? slider.cornerRadius * UniformScale(slider) : rect.h * 0.5f;
    painter_.FillRoundedRect(rect, radius, slider.backgroundColor);
    const float value = slider.NormalizedValue();
    if (value <= 0.0f || slider.fillColor.a <= 0.0f) return;
    const float filled = rect.w * value;
    // The filled part gets its own round end once both ends fit: at height 20 and radius 10 that
    // takes a length of 20, or a value of 0.1 on a bar 200 wide.
    if (filled >= 2.0f * std::min(radius, rect.h * 0.5f)) {
        painter_.FillRoundedRect(Rect{rect.x, rect.y, filled, rect.h}, radius, slider.fillColor);
        return;
    }
    // Too short for its own rounded ends: the start of the full bar, cut off.
    const HalfPlane keepLeft{{1.0f, 0.0f}, rect.x + filled};
    painter_.SetMask({&keepLeft, 1});
    painter_.FillRoundedRect(rect, radius, slider.fillColor);
    painter_.ClearMask();
}

void WidgetDrawer::DrawToggle(const engine::Toggle& toggle) {
    // A switch: a pill track that turns from the off colour to the toggle's colour as the white knob
    // slides from the left end to the right.
    const Rect rect = toggle.CanvasRect();
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    // Keeps a switch's proportions in any rectangle: 100 by 40 gives a track of 76 by 40, and 100
    // by 100 one of 100 by 55, centred.
    const float trackHeight = std::min(rect.h, rect.w * 0.55f);
    const float trackWidth = std::min(rect.w, trackHeight * 1.9f);
    const glm::vec2 middle = rect.Center();
    const Rect track{middle.x - trackWidth * 0.5f, middle.y - trackHeight * 0.5f, trackWidth, trackHeight};
    const float alpha = toggle.interactable ? 1.0f : 0.5f;
    const float position = std::clamp(toggle.KnobPosition(), 0.0f, 1.0f);
    const Color trackColor = engine::Mix(toggle.offColor, toggle.color, position);
    painter_.FillRoundedRect(track, trackHeight * 0.5f, trackColor.WithAlpha(trackColor.a * alpha));
    // Leaves a tenth of the track's height free around the knob. Its centre runs between the
    // centres of the round ends: on a 76 by 40 track from 20 to 56, with radius 16.
    const float knobRadius = trackHeight * 0.5f - trackHeight * 0.1f;
    const float knobX = track.x + trackHeight * 0.5f + (trackWidth - trackHeight) * position;
    const glm::vec2 knob{knobX, middle.y};
    // A faint dark disc, slightly larger and lower, goes first so that its edge shows around the
    // knob as a shadow.
    painter_.FillCircle(knob + glm::vec2{0.0f, trackHeight * 0.04f}, knobRadius * 1.06f,
                        Color::FromHex(0x10201a, 0.35f * alpha));
    painter_.FillCircle(knob, knobRadius, White(alpha));
}

void WidgetDrawer::DrawParticles(const engine::ParticleSystem& system) {
    if (system.color.a <= 0.0f) return;
    const glm::vec2 origin = system.CanvasPivotPoint();
    for (const engine::ParticleSystem::Particle& particle : system.Particles()) {
        // Particles that have ended can stay in the list, so each one is checked.
        if (!particle.alive) continue;
        // A life of zero counts as finished, which avoids the division and gives both looks an
        // alpha of 0.
        const float progress = particle.life > 0.0f ? std::clamp(particle.age / particle.life, 0.0f, 1.0f) : 1.0f;
        const glm::vec2 at = origin + particle.position;
        if (system.look == engine::ParticleLook::Sparkle) {
            // Bright for most of its life, then gone quickly; shrinking to under half its size.
            const float radius = particle.size * 0.5f * (1.0f - 0.6f * progress);
            const Color color = Multiply(kSparkleColor.WithAlpha(1.0f - progress * progress), system.color);
            painter_.FillStar(at, radius, radius * 0.45f, particle.rotation, color);
        } else {
            const Rect streak{at.x - kRainWidth * 0.5f, at.y - particle.size * 0.5f, kRainWidth, particle.size};
            // Rain fades evenly, from 0.85 to 0.425 at half its life, and keeps its size.
            const Color color = Multiply(kRainColor.WithAlpha(kRainAlpha * (1.0f - progress)), system.color);
            painter_.FillRotatedRoundedRect(streak, kRainWidth * 0.5f, at, particle.rotation, color);
        }
    }
}

void WidgetDrawer::DrawCutoutMask(const engine::CutoutMaskUI& mask) {
    const Rect rect = mask.CanvasRect();
    if (mask.color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    // The hole is read from its widget at each draw, so it follows that widget when it moves or
    // changes size.
    const Rect hole = mask.hole != nullptr ? mask.hole->CanvasRect() : Rect{};
    painter_.FillRectWithHole(rect, hole, mask.holeIsCircle, mask.holeCornerRadius, mask.edgeSoftness, mask.color);
}

void WidgetDrawer::DrawText(const engine::Text& text) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    // Shapes queued so far lie under the text.
    painter_.Flush();
    // Passed beside the unscaled fontSize, so a changing scale does not ask for a new atlas. Only
    // the vertical scale counts, without its sign.
    const float scale = std::fabs(text.WorldScale().y);
    text_.Draw(text.text, text.CanvasRect(), text.fontSize, text.face, text.align, text.color, text.outlineWidth,
               text.outlineColor, text.richText, text.maxVisibleCharacters, scale, text.shrinkToFit);
}

}  // namespace tarvokan::app
