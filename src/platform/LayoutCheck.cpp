/*
 * Records one frame while it is drawn and reports texts, icons and controls that are cut off,
 * crossed, drawn over or too faint. Between Begin and End, WidgetDrawing, PlainText and
 * TextLaidOut note the things to judge (items) and the shapes that could hide them (layers), all
 * numbered by one running draw order. Contrast is measured during the drawing, because it compares
 * a text or control with the pixels already on the target before it is drawn. End detaches the
 * callbacks and runs Judge over the records. Report prints a finding the first time its key turns
 * up, so a lasting one is not repeated in later frames.
 */
#include "platform/LayoutCheck.h"
#include "ui/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "core/ShownText.h"
#include "engine/CutoutMaskUI.h"

namespace tarvokan::app {

namespace {

using engine::Color;
using engine::Rect;
using engine::Widget;
using engine::WidgetKind;

// Less than this much of a canvas unit across is no crossing: neighbours may touch.
constexpr float kSlack = 1.0f;
// Shapes this transparent cover nothing and are not judged.
constexpr float kFaintAlpha = 0.1f;
// A face this transparent is a hit area, not a control to see.
constexpr float kControlAlpha = 0.5f;
// A symbol shape larger than this is a picture (the egg being hatched), not an icon among texts.
constexpr float kLargestIcon = 160.0f;
// Drawn smaller than this across (canvas units), a text or icon is passing through a scale tween.
constexpr float kTiny = 8.0f;
// Compared with the font size after scaling, so a widget text of 32 drawn at scale 1.5 reaches 48
// and counts as large.
constexpr float kLargeFont = 48.0f;  // canvas units; from here 3 : 1 is enough
constexpr float kBodyRatio = 4.5f;
constexpr float kLargeRatio = 3.0f;
constexpr float kControlRatio = 3.0f;
// The share of a text's letters' background that may fall short before the text counts as unreadable
// (an edge of a bar or a shadow under a corner is no fault).
constexpr float kShortShare = 0.2f;

// Undoes the sRGB curve, as brightness may only be weighted and summed on linear values: a channel
// of 0.5 becomes about 0.214.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Alpha plays no part, so the caller decides beforehand whether a colour is opaque enough to be
// judged.
float Luminance(Color color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

// The order of the two does not matter. The result runs from 1 for equal brightness to 21 for
// black on white (1.05 / 0.05), which is why 21 serves as the starting value when a smallest ratio
// is sought.
float RatioOfLuminances(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

Color FromSdl(SDL_Color color) {
    return Color{static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
                 static_cast<float>(color.b) / 255.0f, 1.0f};
}

// Both directions must share at least kSlack. Boxes spanning 0 to 100 and 99.5 to 150 share only
// 0.5 and do not cross; boxes that lie apart give a negative share and fail as well.
bool Crosses(const Rect& a, const Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) >= kSlack &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) >= kSlack;
}

// Forgives up to kSlack on each side, so a rounding error at an edge does not count as sticking
// out.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Rects that lie apart give a width or height of 0, not a negative one, so the result can go
// straight to Crosses or a size test.
Rect Intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    return Rect{left, top, std::max(0.0f, std::min(a.x + a.w, b.x + b.w) - left),
                std::max(0.0f, std::min(a.y + a.h, b.y + b.h) - top)};
}

// When `by` is more than half a side the size turns negative. Inside then finds no judged item in
// it, since those are at least kTiny across: a ring that thick has no hole.
Rect Inset(const Rect& rect, float by) { return Rect{rect.x + by, rect.y + by, rect.w - 2.0f * by, rect.h - 2.0f * by}; }

// A null on either side gives false. Judge relies on this for plain texts, which have no widget
// and so belong to no modal.
bool IsAncestorOrSelf(const engine::SceneObject* ancestor, const engine::SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

// Null at the root and also when the parent is not a widget, so the upward walks built on this
// stop there.
const Widget* ParentWidget(const Widget& widget) {
    return widget.Parent() != nullptr ? widget.Parent()->AsWidget() : nullptr;
}

// The nearest modal, the widget itself included. Judge uses it to tell whether a layer belongs to
// a dialog that the item is not part of.
const Widget* ModalOf(const Widget& widget) {
    for (const Widget* at = &widget; at != nullptr; at = ParentWidget(*at)) {
        if (at->layout.modal) return at;
    }
    return nullptr;
}

// The nearest kind set on the widget or above it; 0 means none. Judge does not hold popups of one
// kind against each other.
int PopupKindOf(const Widget& widget) {
    for (const Widget* at = &widget; at != nullptr; at = ParentWidget(*at)) {
        if (at->layout.popupKind != 0) return at->layout.popupKind;
    }
    return 0;
}

// Whether `over` (or an ancestor) was declared as lying over `under` (or one of its ancestors).
bool DeclaredOver(const Widget& over, const Widget& under) {
    // The declaration reaches down both trees: if a badge's parent is declared over a card, the
    // badge may lie over a text inside that card. It holds in one direction only, so a caller that
    // does not know which is on top asks twice.
    for (const Widget* at = &over; at != nullptr; at = ParentWidget(*at)) {
        if (at->layout.drawnOver != nullptr && IsAncestorOrSelf(at->layout.drawnOver, &under)) return true;
    }
    return false;
}

// How far the farthest corner of `rect` lies from `point`: under a ring's inner radius, the rect is
// inside the ring's hole.
float FarthestCorner(const Rect& rect, glm::vec2 point) {
    // On each axis the farther of the two sides counts. From the point (0, 0), a rect at (1, 2) of
    // size 2 by 2 reaches 3 across and 4 down, so its farthest corner is 5 away.
    const float dx = std::max(std::fabs(rect.x - point.x), std::fabs(rect.x + rect.w - point.x));
    const float dy = std::max(std::fabs(rect.y - point.y), std::fabs(rect.y + rect.h - point.y));
    return std::sqrt(dx * dx + dy * dy);
}

// The box round the part of a ring's band that a radial fill draws: `originDegrees` clockwise from the
// top, `amount` of a turn (0 to 1), the band `thickness` wide inside the ring's edge.
Rect ArcBounds(const Rect& ring, float thickness, float originDegrees, float amount) {
    const glm::vec2 center = ring.Center();
    const float outer = 0.5f * std::min(ring.w, ring.h);
    const float inner = std::max(0.0f, outer - thickness);
    const float sweep = 360.0f * std::clamp(amount, 0.0f, 1.0f);
    // Steps of at most 5 degrees: the box misses the true arc by under 0.4 % of its radius.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / 5.0f)));
    // The centre is only a placeholder, since it need not lie in the band. `first` makes the first
    // band point replace it; otherwise the box would stretch to the centre.
    glm::vec2 low = center;
    glm::vec2 high = center;
    bool first = true;
    // Runs to `steps` inclusive so that both ends of the arc are sampled. For a ring 100 across
    // with a band of 10, a quarter turn from the top gives the box from (50, 0) to (100, 50).
    for (int i = 0; i <= steps; ++i) {
        const float radians = glm::radians(originDegrees + sweep * static_cast<float>(i) / static_cast<float>(steps));
        // Canvas y grows downwards, so the minus before the cosine puts 0 degrees at the top and
        // makes the angle run clockwise.
        const glm::vec2 direction{std::sin(radians), -std::cos(radians)};
        for (const float radius : {outer, inner}) {
            const glm::vec2 point = center + radius * direction;
            low = first ? point : glm::min(low, point);
            high = first ? point : glm::max(high, point);
            first = false;
        }
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

bool IsIconShape(engine::Shape shape) {
    switch (shape) {
        case shapes::kCoin:
        case shapes::kFossil:
        case engine::Shape::Gear:
        case engine::Shape::Star:
        case shapes::kEgg: return true;
        default: return false;
    }
}

// Callers cast the widget to engine::Image when this is true, so a kind may be added here only if
// its class derives from Image.
bool IsImage(const Widget& widget) {
    return widget.Kind() == WidgetKind::Image || widget.Kind() == WidgetKind::Button;
}

// A filled shape a text or control is drawn on: its panel, card, button or badge.
bool IsPanel(const Widget& widget) {
    // An outline (thickness above 0) or a mostly transparent shape is no panel: a text may cross
    // it without being reported as clipped.
    if (!IsImage(widget)) return false;
    const auto& image = static_cast<const engine::Image&>(widget);
    return (image.shape == engine::Shape::Rectangle || image.shape == engine::Shape::RoundedRectangle ||
            image.shape == engine::Shape::Circle) &&
           image.thickness <= 0.0f && image.color.a >= kControlAlpha;
}

// A button with a label is known by its label; one without (a cross, an icon) by its face.
bool HasText(const engine::SceneObject& object) {
    // Searches the whole subtree, and looks through children that are not widgets.
    for (const auto& child : object.Children()) {
        if (const Widget* widget = child->AsWidget(); widget != nullptr && widget->Kind() == WidgetKind::Text) return true;
        if (HasText(*child)) return true;
    }
    return false;
}

// The mark holds for everything below the widget that carries it, as far as the chain of widgets
// reaches.
bool IsPassing(const Widget& widget) {
    for (const Widget* at = &widget; at != nullptr; at = ParentWidget(*at)) {
        if (at->layout.passing) return true;
    }
    return false;
}

// Starts at the parent, so a button is never its own panel. The nearest ancestor wins, and one
// marked `confines` counts even when it draws no filled shape.
const Widget* PanelOf(const Widget& widget) {
    for (const Widget* at = ParentWidget(widget); at != nullptr; at = ParentWidget(*at)) {
        if (at->layout.confines || IsPanel(*at)) return at;
    }
    return nullptr;
}

// An icon is drawn in the square of the rectangle's shorter side, centred.
Rect IconBounds(const engine::Image& image) {
    const Rect rect = image.CanvasRect();
    // The egg takes its whole rectangle. For the others a rectangle of 40 by 20 at (0, 0) gives
    // the square of side 20 at (10, 0), so the empty ends cannot cause a crossing.
    if (image.shape == shapes::kEgg) return rect;
    const float side = std::min(rect.w, rect.h);
    const glm::vec2 centre = rect.Center();
    return Rect{centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

// Follows the knob, so a toggle caught halfway through its movement is judged by the blended
// colour; the clamp keeps that between the two end colours.
Color ToggleTrack(const engine::Toggle& toggle) {
    return engine::Mix(toggle.offColor, toggle.color, std::clamp(toggle.KnobPosition(), 0.0f, 1.0f));
}

// Indexed by the numeric value of Finding, so the names must stay in the order of that enum.
constexpr const char* kFindingNames[] = {"clipped", "overlap", "contrast", "covered"};

}  // namespace

// Keeps a plain pointer to the stack's widget renderer, which the destructor still calls, so the
// stack has to outlive this object.
LayoutCheck::LayoutCheck(DrawStack& draw, SDL_Renderer* renderer, const WidgetPaths& paths, std::FILE* out)
    : LayoutCheck(*draw.painter, *draw.text, renderer, paths, out) {
    widgets_ = draw.widgets.get();
}

// Without a widget renderer no WidgetDrawing calls are asked for, so only texts announced through
// PlainText are judged.
LayoutCheck::LayoutCheck(Painter& painter, TextRenderer& text, SDL_Renderer* renderer, const WidgetPaths& paths,
                         std::FILE* out)
    : painter_(painter), text_(text), widgets_(nullptr), renderer_(renderer), paths_(paths), out_(out) {}

// Detaches even when End was not reached, or the renderers would go on calling a destroyed object.
LayoutCheck::~LayoutCheck() {
    if (widgets_ != nullptr) widgets_->SetListener(nullptr);
    text_.SetProbe(nullptr);
}

float LayoutCheck::ContrastRatio(Color a, Color b) { return RatioOfLuminances(Luminance(a), Luminance(b)); }

// Clears the records of the last frame but keeps the counts and the keys already reported, which
// run over all frames. Items and layers hold plain widget pointers, so the widgets drawn after
// this must live until End has judged them.
void LayoutCheck::Begin(long frame) {
    frame_ = frame;
    order_ = 0;
    items_.clear();
    layers_.clear();
    currentText_ = nullptr;
    currentPlain_ = -1;
    plains_.clear();
    if (widgets_ != nullptr) widgets_->SetListener(this);
    text_.SetProbe(this);
}

// Call while the renderer still has the frame's viewport and scale, because Judge's reports
// convert bounds with them.
void LayoutCheck::End() {
    if (widgets_ != nullptr) widgets_->SetListener(nullptr);
    text_.SetProbe(nullptr);
    painter_.Flush();
    ++frames_;
    Judge();
}

int LayoutCheck::FindingsOf(Finding kind) const { return findingCounts_[static_cast<int>(kind)]; }

// The texts are counted anew in each frame in which they are judged, so one label on show for 60
// frames adds 60.
std::string LayoutCheck::Summary() const {
    return "layout: " + std::to_string(frames_) + " frames, " + std::to_string(texts_) + " texts, " +
           std::to_string(Findings()) + " findings";
}

// Fills pixels_ with what is on the target under `rect` and sets readRect_ to the part really
// read, in target pixels. An empty readRect_ is the sign that nothing was read, either because the
// rect lies off the target or because the read failed. Callers flush first where drawing may still
// be queued.
void LayoutCheck::ReadPixels(const Rect& rect) {
    // Canvas units to the target's pixels: the letterbox's offset and the output scale.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // Rounds outwards so that partly touched pixels are included. With a viewport offset of 10 and
    // a scale of 2, a rect from 5.3 to 9.4 becomes pixels 30 to 39.
    const int x0 = static_cast<int>(std::floor((static_cast<float>(viewport.x) + rect.x) * scaleX));
    const int y0 = static_cast<int>(std::floor((static_cast<float>(viewport.y) + rect.y) * scaleY));
    const int x1 = static_cast<int>(std::ceil((static_cast<float>(viewport.x) + rect.x + rect.w) * scaleX));
    const int y1 = static_cast<int>(std::ceil((static_cast<float>(viewport.y) + rect.y + rect.h) * scaleY));
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    readRect_ = SDL_Rect{std::max(x0, 0), std::max(y0, 0), 0, 0};
    // Measured from the clamped corner, so this goes to 0 or below when the rect lies off the
    // target; the next test catches that.
    readRect_.w = std::min(x1, width) - readRect_.x;
    readRect_.h = std::min(y1, height) - readRect_.y;
    if (readRect_.w <= 0 || readRect_.h <= 0) {
        readRect_.w = readRect_.h = 0;
        return;
    }
    pixels_.resize(static_cast<std::size_t>(readRect_.w) * static_cast<std::size_t>(readRect_.h));
    // One 32-bit value per pixel, hence the row length of four bytes times the width. PixelAt
    // takes red from bits 16 to 23 and must change together with this format.
    if (SDL_RenderReadPixels(renderer_, &readRect_, SDL_PIXELFORMAT_RGB888, pixels_.data(), readRect_.w * 4) != 0) {
        readRect_.w = readRect_.h = 0;
    }
}

// Takes target pixels, not canvas units. The point must lie inside readRect_, which the callers
// ensure through their loop bounds, as nothing is checked here.
Color LayoutCheck::PixelAt(int x, int y) const {
    const std::uint32_t pixel =
        pixels_[static_cast<std::size_t>(y - readRect_.y) * static_cast<std::size_t>(readRect_.w) +
                static_cast<std::size_t>(x - readRect_.x)];
    return Color{static_cast<float>((pixel >> 16) & 0xff) / 255.0f, static_cast<float>((pixel >> 8) & 0xff) / 255.0f,
                 static_cast<float>(pixel & 0xff) / 255.0f, 1.0f};
}

// Announces a text that no widget owns. It must come directly before the text is laid out, since
// the next TextLaidOut takes the mark. The panel is copied and so need not outlive the call;
// without one, the text is only checked against the canvas.
void LayoutCheck::PlainText(std::string name, std::string_view text, float fontSize, const Rect* panel) {
    ++order_;
    currentText_ = nullptr;
    currentClip_ = nullptr;
    Plain plain{std::move(name), std::string(text), fontSize, panel != nullptr, panel != nullptr ? *panel : Rect{}};
    plains_.push_back(std::move(plain));
    currentPlain_ = static_cast<int>(plains_.size()) - 1;
    // What lies behind the text must be drawn before its pixels are read.
    painter_.Flush();
}

void LayoutCheck::WidgetDrawing(const Widget& widget, const Rect* clip) {
    const int order = ++order_;
    // Forgets the previous text, so that letters laid out from here on are not credited to the
    // wrong widget.
    currentText_ = nullptr;
    currentPlain_ = -1;
    switch (widget.Kind()) {
        case WidgetKind::Canvas:
        case WidgetKind::ScrollView:
        case WidgetKind::Particles: return;
        // A text is only noted here; its item is made in TextLaidOut, where the real extent of the
        // letters is known. The clip is copied because the pointer need not stay valid after this
        // call.
        case WidgetKind::Text: {
            currentText_ = &widget;
            currentClip_ = nullptr;
            if (clip != nullptr) {
                currentClipRect_ = *clip;
                currentClip_ = &currentClipRect_;
            }
            return;
        }
        default: break;
    }
    const Rect rect = widget.CanvasRect();
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    Layer layer{&widget, rect, order, ModalOf(widget), false, {}};
    // Only the part inside the clip can cover anything. A widget scrolled wholly out of view
    // leaves neither layer nor item.
    if (clip != nullptr) {
        const float left = std::max(rect.x, clip->x);
        const float top = std::max(rect.y, clip->y);
        layer.rect = Rect{left, top, std::min(rect.x + rect.w, clip->x + clip->w) - left,
                          std::min(rect.y + rect.h, clip->y + clip->h) - top};
        if (layer.rect.w <= 0.0f || layer.rect.h <= 0.0f) return;
    }
    Color face = widget.color;
    if (widget.Kind() == WidgetKind::CutoutMask) {
        const auto& mask = static_cast<const engine::CutoutMaskUI&>(widget);
        layer.cutout = true;
        if (mask.hole != nullptr) layer.hole = mask.hole->CanvasRect();
    } else if (widget.Kind() == WidgetKind::Toggle) {
        const auto& toggle = static_cast<const engine::Toggle&>(widget);
        face = ToggleTrack(toggle);
        AddControl(widget, face, clip, order);
    } else if (widget.Kind() == WidgetKind::Slider) {
        face = static_cast<const engine::Slider&>(widget).backgroundColor;
    } else if (IsImage(widget)) {
        const auto& image = static_cast<const engine::Image&>(widget);
        if (widget.Kind() == WidgetKind::Button) {
            const auto& button = static_cast<const engine::Button&>(widget);
            // A disabled button is judged by its tinted face: a red of 0.8 under a tint of 0.5
            // counts as 0.4.
            if (!button.interactable) face = engine::Color{face.r * button.disabledTint.r, face.g * button.disabledTint.g,
                                                           face.b * button.disabledTint.b, face.a * button.disabledTint.a};
            if (face.a >= kControlAlpha && image.thickness <= 0.0f && PanelOf(widget) != nullptr && !HasText(widget)) {
                AddControl(widget, face, clip, order);
            }
        }
        if (image.shape == engine::Shape::Ring) {
            // Thickness is in the widget's own units and needs its scale to become canvas units. A
            // ring without one is given a tenth of its shorter side, so 200 by 120 gets a band of
            // 12.
            layer.inset = image.thickness > 0.0f ? image.thickness * std::fabs(image.WorldScale().x) : 0.1f * std::min(rect.w, rect.h);
            if (image.fillMethod == engine::FillMethod::Radial && image.fillAmount < 1.0f) {
                // An arc (a rounded corner of the controller's highlight) covers only what it sweeps.
                layer.rect = Intersection(layer.rect, ArcBounds(rect, layer.inset, image.fillOrigin, image.fillAmount));
                layer.arcCenter = rect.Center();
                // Kept above 0 because Judge recognises an arc by this value, even when the band
                // reaches the centre. A ring 100 across with a band of 10 gives 40.
                layer.arcInner = std::max(0.01f, 0.5f * std::min(rect.w, rect.h) - layer.inset);
                // The layer's rect is now the box of the arc, not of the ring, so shrinking it by
                // the band would not give the hole. Judge uses arcCenter and arcInner instead.
                layer.inset = 0.0f;
                if (layer.rect.w <= 0.0f || layer.rect.h <= 0.0f) return;
            }
        } else if (image.thickness > 0.0f) {
            layer.inset = image.thickness * std::fabs(image.WorldScale().x);
        }
        // Icons are recorded without a contrast ratio; they are judged only for being covered or
        // crossing a text.
        if (IsIconShape(image.shape) && face.a > kFaintAlpha && std::min(rect.w, rect.h) <= kLargestIcon) {
            Item item;
            item.widget = &widget;
            item.kind = ItemKind::Icon;
            item.bounds = IconBounds(image);
            item.order = order;
            item.hasClip = clip != nullptr;
            if (clip != nullptr) item.clip = *clip;
            items_.push_back(item);
        }
    }
    // Comes after the items were added: a faint or passing widget covers nothing, but its icon or
    // control is still judged.
    if (face.a <= kFaintAlpha || IsPassing(widget)) return;
    layers_.push_back(layer);
}

void LayoutCheck::AddControl(const Widget& widget, Color face, const Rect* clip, int order) {
    // The panel as it is before the control draws: the median brightness of the pixels under it.
    painter_.Flush();
    const Rect rect = widget.CanvasRect();
    ReadPixels(rect);
    if (readRect_.w <= 0) return;
    std::vector<float>& luminances = luminances_;
    luminances.clear();
    // Every second pixel in both directions, a quarter of the area, is enough for a median.
    for (int y = readRect_.y; y < readRect_.y + readRect_.h; y += 2) {
        for (int x = readRect_.x; x < readRect_.x + readRect_.w; x += 2) luminances.push_back(Luminance(PixelAt(x, y)));
    }
    if (luminances.empty()) return;
    // Puts the middle value in its place without sorting the rest. The median ignores a small
    // bright edge or picture: of 0.1, 0.1, 0.1, 0.9 and 0.9 it takes 0.1, where the mean would be
    // 0.42.
    std::nth_element(luminances.begin(), luminances.begin() + static_cast<long>(luminances.size() / 2), luminances.end());
    const float behind = luminances[luminances.size() / 2];
    Item item;
    item.widget = &widget;
    item.kind = ItemKind::Control;
    item.bounds = rect;
    item.order = order;
    item.hasClip = clip != nullptr;
    if (clip != nullptr) item.clip = *clip;
    item.ratio = RatioOfLuminances(Luminance(face), behind);
    item.needed = kControlRatio;
    items_.push_back(item);
}

// Makes one item from the letters about to be drawn: the bounds from their vertices, the contrast
// from their outline or, without one, from the pixels behind them.
void LayoutCheck::TextLaidOut(std::span<const std::vector<SDL_Vertex>> fills,
                              std::span<const std::vector<SDL_Vertex>> outlines) {
    // Text that neither WidgetDrawing nor PlainText announced is not judged.
    if (currentText_ == nullptr && currentPlain_ < 0) return;
    const int plain = currentPlain_;
    // The mark of a plain text is good for one layout only, so a later unannounced text does not
    // inherit it.
    currentPlain_ = -1;
    bool any = false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    const auto grow = [&](const std::vector<SDL_Vertex>& vertices) {
        for (const SDL_Vertex& vertex : vertices) {
            if (!any) {
                left = right = vertex.position.x;
                top = bottom = vertex.position.y;
                any = true;
            }
            left = std::min(left, vertex.position.x);
            right = std::max(right, vertex.position.x);
            top = std::min(top, vertex.position.y);
            bottom = std::max(bottom, vertex.position.y);
        }
    };
    for (const auto& list : fills) grow(list);
    for (const auto& list : outlines) grow(list);
    // A blank text has no letters and so no bounds to judge.
    if (!any) return;
    Item item;
    item.widget = currentText_;
    item.plain = plain;
    item.kind = ItemKind::Text;
    item.bounds = Rect{left, top, right - left, bottom - top};
    item.order = order_;
    item.hasClip = currentClip_ != nullptr;
    if (currentClip_ != nullptr) item.clip = *currentClip_;
    const float fontSize =
        plain >= 0 ? plains_[static_cast<std::size_t>(plain)].fontSize
                   : static_cast<const engine::Text&>(*currentText_).fontSize * std::fabs(currentText_->WorldScale().y);
    item.needed = fontSize >= kLargeFont ? kLargeRatio : kBodyRatio;

    bool outlined = false;
    for (const auto& list : outlines) outlined = outlined || !list.empty();
    if (outlined) {
        // The outline is what the letter stands out from.
        float worst = 21.0f;
        const Color edge = FromSdl(outlines[0].empty() ? outlines[1][0].color : outlines[0][0].color);
        for (const auto& list : fills) {
            // Each letter takes six vertices (two triangles), so a step of 6 visits each letter
            // once and its first vertex stands for its colour.
            for (std::size_t i = 0; i < list.size(); i += 6) worst = std::min(worst, ContrastRatio(FromSdl(list[i].color), edge));
        }
        item.ratio = worst;
    } else {
        // What lies behind each letter, as drawn before it: the share of pixels that fall short.
        ReadPixels(item.bounds);
        long samples = 0;
        long shortOnes = 0;
        float worstShort = 21.0f;
        float best = 0.0f;
        SDL_Rect letterPixels{};
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer_, &viewport);
        for (const auto& list : fills) {
            for (std::size_t i = 0; i + 2 < list.size(); i += 6) {
                const float letter = Luminance(FromSdl(list[i].color));
                const SDL_FPoint a = list[i].position;
                // Vertices 0 and 2 of a letter are taken as opposite corners of its box, top left
                // and bottom right.
                const SDL_FPoint b = list[i + 2].position;
                letterPixels.x = static_cast<int>(std::floor((static_cast<float>(viewport.x) + a.x) * scaleX));
                letterPixels.y = static_cast<int>(std::floor((static_cast<float>(viewport.y) + a.y) * scaleY));
                const int x1 = static_cast<int>(std::ceil((static_cast<float>(viewport.x) + b.x) * scaleX));
                const int y1 = static_cast<int>(std::ceil((static_cast<float>(viewport.y) + b.y) * scaleY));
                // Keeps to the pixels really read; after a failed read the range is empty and no
                // samples are taken.
                for (int y = std::max(letterPixels.y, readRect_.y); y < std::min(y1, readRect_.y + readRect_.h); ++y) {
                    for (int x = std::max(letterPixels.x, readRect_.x); x < std::min(x1, readRect_.x + readRect_.w); ++x) {
                        const float ratio = RatioOfLuminances(letter, Luminance(PixelAt(x, y)));
                        ++samples;
                        if (ratio < item.needed) {
                            ++shortOnes;
                            worstShort = std::min(worstShort, ratio);
                        }
                        best = std::max(best, ratio);
                    }
                }
            }
        }
        // Without samples the text passes with 21. Otherwise the share decides: of 1000 samples,
        // 250 short ones exceed the allowed 200 and the worst of them becomes the ratio, while 150
        // are forgiven and the ratio is set to at least what is needed, so that Judge lets it
        // pass.
        if (samples == 0) {
            item.ratio = 21.0f;
        } else if (static_cast<float>(shortOnes) > kShortShare * static_cast<float>(samples)) {
            item.ratio = worstShort;
        } else {
            item.ratio = std::max(best, item.needed);
        }
    }
    items_.push_back(item);
}

// Works in two passes. The first drops items that are hidden or moving and checks each remaining
// one alone; the second compares the remaining ones in pairs, and needs hidden_ complete for that.
void LayoutCheck::Judge() {
    const Rect canvas{0.0f, 0.0f, engine::kCanvasWidth, engine::kCanvasHeight};
    // Whether each item lies under a modal, and so is not judged.
    hidden_.assign(items_.size(), false);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        // Scrolled partly or wholly out of its view (the scrolling cuts it, not the layout), off the
        // canvas altogether (sliding in), or scaled to nearly nothing (growing in or shrinking away).
        if ((item.hasClip && !Inside(item.bounds, Intersection(item.clip, canvas))) || !Crosses(item.bounds, canvas) ||
            std::min(item.bounds.w, item.bounds.h) < kTiny) {
            hidden_[i] = true;
            continue;
        }
        // The first layer that covers the item is kept, but the search goes on: a modal found
        // later hides the item altogether and makes the cover irrelevant.
        const Layer* cover = nullptr;
        const int itemKind = item.widget != nullptr ? PopupKindOf(*item.widget) : 0;
        for (const Layer& layer : layers_) {
            // Layers drawn earlier lie behind the item, and its own descendants are parts of it.
            if (layer.order <= item.order || IsAncestorOrSelf(item.widget, layer.widget)) continue;
            if (!Crosses(item.bounds, layer.rect)) continue;
            // Tested before the ring and arc exceptions, so any shape of a foreign modal that
            // crosses the item hides it, even a mere frame.
            if (layer.modal != nullptr && !IsAncestorOrSelf(layer.modal, item.widget)) {
                // The darkening shows what lies in its hole.
                if (layer.cutout && layer.hole.w > 0.0f && layer.hole.Contains(item.bounds.Center())) continue;
                // Covered by a dialog on purpose, so this is no finding.
                hidden_[i] = true;
                break;
            }
            // A ring or a frame covers only its band.
            if (layer.inset > 0.0f && Inside(item.bounds, Inset(layer.rect, layer.inset))) continue;
            // An arc is drawn only within its box: what of the item lies there may all be in the ring's hole.
            if (layer.arcInner > 0.0f &&
                FarthestCorner(Intersection(item.bounds, layer.rect), layer.arcCenter) < layer.arcInner) {
                continue;
            }
            if (itemKind != 0 && PopupKindOf(*layer.widget) == itemKind) continue;
            if (cover == nullptr && !DeclaredOver(*layer.widget, *item.widget)) cover = &layer;
        }
        if (hidden_[i]) continue;
        if (item.kind == ItemKind::Text) ++texts_;
        if (cover != nullptr) Report(Finding::Covered, item, cover->widget, &cover->rect, "drawn over by");
        if (item.kind == ItemKind::Text) {
            // A text gets at most one clipped finding; leaving the canvas takes precedence over
            // leaving its panel.
            if (!Inside(item.bounds, canvas)) {
                Report(Finding::Clipped, item, nullptr, nullptr, "outside the canvas");
            } else if (item.plain >= 0) {
                const Plain& plain = plains_[static_cast<std::size_t>(item.plain)];
                if (plain.hasPanel && !Inside(item.bounds, plain.panel)) {
                    Report(Finding::Clipped, item, nullptr, &plain.panel, "outside its panel");
                }
            } else if (const Widget* panel = PanelOf(*item.widget)) {
                const Rect panelRect = panel->CanvasRect();
                if (!Inside(item.bounds, panelRect)) Report(Finding::Clipped, item, panel, &panelRect, "outside");
            }
        }
        // A ratio of 0 means that none was measured.
        if (item.ratio > 0.0f && item.ratio < item.needed) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "%.2f : 1 (needs %.1f : 1)", static_cast<double>(item.ratio),
                          static_cast<double>(item.needed));
            Report(Finding::Contrast, item, nullptr, nullptr, detail);
        }
    }
    // Starting `j` after `i` takes each pair once, with the one recorded earlier as the first.
    // Controls are left out, since they are only judged for contrast and for being covered.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& a = items_[i];
        if (hidden_[i] || a.kind == ItemKind::Control) continue;
        for (std::size_t j = i + 1; j < items_.size(); ++j) {
            const Item& b = items_[j];
            if (hidden_[j] || b.kind == ItemKind::Control) continue;
            if (a.kind == ItemKind::Icon && b.kind == ItemKind::Icon) continue;
            if (!Crosses(a.bounds, b.bounds)) continue;
            if (a.widget != nullptr && b.widget != nullptr) {
                // Asked both ways, as either of the two may be the one declared on top.
                if (DeclaredOver(*a.widget, *b.widget) || DeclaredOver(*b.widget, *a.widget)) continue;
                const int kind = PopupKindOf(*a.widget);
                if (kind != 0 && kind == PopupKindOf(*b.widget)) continue;
            }
            Report(Finding::Overlap, a, b.widget, &b.bounds, "crosses", &b);
        }
    }
}

// Converts like ReadPixels but rounds to the nearest pixel, so the numbers can be looked up in a
// screenshot. The viewport offset moves the position only: x 50 with an offset of 100 and a scale
// of 2 gives 300.
std::string LayoutCheck::InPixels(const Rect& rect) const {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%ld,%ld %ldx%ld)",
                  std::lround((static_cast<float>(viewport.x) + rect.x) * scaleX),
                  std::lround((static_cast<float>(viewport.y) + rect.y) * scaleY), std::lround(rect.w * scaleX),
                  std::lround(rect.h * scaleY));
    return buffer;
}

// Climbs until it meets a registered widget and appends the names passed on the way: under a
// parent registered as `menu`, a child named `title` becomes `menu.title`. With nothing registered
// the path starts at the topmost widget.
std::string LayoutCheck::PathOf(const Widget& widget) const {
    const std::string_view registered = paths_.PathOf(widget);
    if (!registered.empty()) return std::string(registered);
    const Widget* parent = ParentWidget(widget);
    if (parent == nullptr) return widget.Name();
    return PathOf(*parent) + "." + widget.Name();
}

std::string LayoutCheck::Describe(const Item& item) const {
    // Must come first, because a plain text has no widget to take a path from.
    if (item.plain >= 0) {
        const Plain& plain = plains_[static_cast<std::size_t>(item.plain)];
        return plain.name + " " + QuotedShort(plain.text, 40);
    }
    std::string line = PathOf(*item.widget);
    if (item.kind == ItemKind::Text) line += " " + QuotedShort(static_cast<const engine::Text&>(*item.widget).text, 40);
    return line;
}

void LayoutCheck::Report(Finding kind, const Item& item, const Widget* other, const Rect* otherBounds,
                         const std::string& detail, const Item* otherItem) {
    const auto keyOf = [this](const Item& of) {
        // Plain texts share names (every axis label is one), so their words tell them apart.
        return of.plain >= 0 ? Describe(of) : PathOf(*of.widget);
    };
    // Frame number, position and ratio stay out of the key, so a finding that lasts or moves over
    // many frames is still the same one.
    std::string key = std::string(kFindingNames[static_cast<int>(kind)]) + " " + keyOf(item);
    if (otherItem != nullptr) {
        key += " " + keyOf(*otherItem);
    } else if (other != nullptr) {
        key += " " + PathOf(*other);
    }
    // Already reported: neither printed nor counted again, so the counts are of distinct findings.
    if (!reported_.insert(key).second) return;
    ++findingCounts_[static_cast<int>(kind)];
    std::string line = "layout: frame " + std::to_string(frame_) + ": " + kFindingNames[static_cast<int>(kind)] + " " +
                       Describe(item);
    line += " " + InPixels(item.bounds) + " " + detail;
    // The other item goes before the other widget because it may be a plain text, which has no
    // widget. The last branch serves a plain text's panel, known only by its rect.
    if (otherItem != nullptr) {
        line += " " + Describe(*otherItem);
        if (otherBounds != nullptr) line += " " + InPixels(*otherBounds);
    } else if (other != nullptr) {
        line += " " + PathOf(*other);
        if (other->Kind() == WidgetKind::Text) line += " " + QuotedShort(static_cast<const engine::Text&>(*other).text, 40);
        if (otherBounds != nullptr) line += " " + InPixels(*otherBounds);
    } else if (otherBounds != nullptr) {
        line += " " + InPixels(*otherBounds);
    }
    std::fprintf(out_, "%s\n", line.c_str());
}

}  // namespace tarvokan::app
