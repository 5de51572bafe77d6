#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/CanvasSize.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan::engine {

class AnimatorParameters;

enum class WidgetKind { Canvas, Text, Image, Slider, Button, Toggle, ScrollView, Particles, CutoutMask };

// A rectangle in canvas units (1080 x 1920 reference canvas, origin top left, y down).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool Contains(glm::vec2 point) const { return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h; }
    glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class Widget;

// What the layout check (--check-layout) is to take as meant rather than as a fault; set by the builders.
struct LayoutIntent {
    // Covers what lies beneath it on purpose (a full-screen card, a menu, a panel, the tutorial's
    // darkening outside its hole); what it covers is not judged. Counts for the whole subtree.
    bool modal = false;
    // This text or icon lies over that widget's texts and icons on purpose (a counter over its bar).
    const Widget* drawnOver = nullptr;
    // Popups of one kind (nonzero) drift at random and may cross one another; counts for the subtree.
    int popupKind = 0;
    // Texts of the subtree must stay inside this widget's rectangle (a panel, a card, the world view).
    bool confines = false;
    // A passing effect that crosses anything for an instant (a tap marker): it covers nothing.
    bool passing = false;
};

// A node of the retained UI tree. localPosition is where this widget's pivot sits, measured from the
// parent's pivot (the root's pivot is the canvas's top left corner). Views set properties; the front
// end only draws them.
class Widget : public SceneObject {
public:
    Widget(ObjectRegistry& registry, std::string name, WidgetKind kind);

    Widget* AsWidget() override { return this; }
    const Widget* AsWidget() const override { return this; }

    WidgetKind Kind() const { return kind_; }

    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    Color color{};
    // A caught pointer counts as over the UI, so the world ignores it. False for a tutorial's darkening
    // mask: it keeps taps from the widgets beneath, but the gym floor and the arena still hear them.
    bool blocksWorld = true;
    LayoutIntent layout;

    // Images, buttons, sliders, toggles and scroll views catch the pointer; text and canvases let it through.
    bool BlocksPointer() const { return blocksPointer_; }
    void SetBlocksPointer(bool blocks);

    // Whether the pointer at this canvas point stops at this widget (its children are asked first).
    bool CatchesPointerAt(glm::vec2 canvasPoint) const { return CatchesPointerAt(canvasPoint, CanvasRect()); }
    // The same, given this widget's canvas rectangle (the hit test carries it down the tree).
    virtual bool CatchesPointerAt(glm::vec2 canvasPoint, const Rect& canvasRect) const {
        return blocksPointer_ && canvasRect.Contains(canvasPoint);
    }

    // The rectangle on the canvas after every parent's position and scale.
    Rect CanvasRect() const;
    // The same from this widget's pivot point on the canvas and its world scale, already known.
    Rect CanvasRectAt(glm::vec2 pivotPoint, glm::vec3 worldScale) const {
        const glm::vec2 scaledSize{size.x * worldScale.x, size.y * worldScale.y};
        return Rect{pivotPoint.x - pivot.x * scaledSize.x, pivotPoint.y - pivot.y * scaledSize.y, scaledSize.x,
                    scaledSize.y};
    }
    glm::vec2 CanvasPivotPoint() const;

private:
    WidgetKind kind_;
    bool blocksPointer_ = false;
};

// Groups widgets; disabling a canvas hides it and its children from drawing and from the pointer
// without deactivating them, so their components keep running.
class Canvas final : public Widget {
public:
    Canvas(ObjectRegistry& registry, std::string name);
    bool enabled = true;
    // Drawn after canvases of lower order; the tree order decides among equals.
    int sortOrder = 0;
};

enum class FontFace { Bold, Condensed };
enum class TextAlign { Left, Center, Right };

class Text final : public Widget {
public:
    Text(ObjectRegistry& registry, std::string name);

    // Reassigning keeps the capacity, so texts rewritten every frame do not allocate.
    void SetText(std::string_view value) { text.assign(value.data(), value.size()); }

    std::string text;
    float fontSize = 34.0f;
    FontFace face = FontFace::Bold;
    TextAlign align = TextAlign::Center;
    // Outline width in canvas units; 0 draws none.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::FromHex(0x10201a);
    // Characters shown, counted without rich-text tags; negative shows all.
    int maxVisibleCharacters = -1;
    bool richText = false;
    // A line wider than the rectangle is drawn smaller, down to kSmallestFit of its size, rather than
    // past the rectangle's edges (a 9-digit count, a long name); a wrapping text wraps instead.
    bool shrinkToFit = true;
    static constexpr float kSmallestFit = 0.6f;
};

// What an image draws: the front end turns each shape into geometry.
// A beam is a cone of light: narrow across the widget's top, its full width at the bottom, its colour
// fading smoothly down it and out to both sides. The picture slots are the game's to name (its coins,
// fossils, eggs) and its front end's to draw; the engine never looks inside.
enum class Shape : std::uint8_t {
    Rectangle, RoundedRectangle, Circle, Ring, Gear, Star, Beam,
    Picture0, Picture1, Picture2
};
enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Widget {
public:
    Image(ObjectRegistry& registry, std::string name, WidgetKind kind = WidgetKind::Image);

    Shape shape = Shape::Rectangle;
    float cornerRadius = 0.0f;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    // Radial fill start angle in degrees, clockwise from the top.
    float fillOrigin = 0.0f;
    // For rings, and rectangles drawn as an outline: width of the band in canvas units (0: filled).
    float thickness = 0.0f;
    // For beams: width across the top in canvas units, and the share of the colour's alpha left at the
    // bottom.
    float beamTopWidth = 0.0f;
    float beamFade = 1.0f;
};

// Press on pointer down, click on a release over the same button; both only while interactable.
class Button final : public Image {
public:
    Button(ObjectRegistry& registry, std::string name);

    bool interactable = true;
    // A controller's focus can rest here; false for a backdrop that only closes the panel it frames.
    bool takesFocus = true;
    // Every press of the button, interactable or not: a button the player cannot use can still explain itself.
    Event<> onPointerDown;
    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;
    // Tint applied over the colour while not interactable, as the platform's buttons do.
    Color disabledTint = Color{0.78f, 0.78f, 0.78f, 0.5f};
};

class Slider final : public Widget {
public:
    Slider(ObjectRegistry& registry, std::string name);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool interactable = false;
    Color backgroundColor = Color::FromHex(0x10201a, 0.6f);
    Color fillColor = Color::FromHex(0xffd166);
    float cornerRadius = 0.0f;
    float NormalizedValue() const;
};

// A switch: a rounded track and a knob that slides to the on side. The knob travels when the state
// changes, over slideSeconds, as Animate moves it; a state set and drawn without Animate shows at once.
// Bound to an animation controller's parameters, the state follows the named boolean and a firing of
// the snap trigger puts the knob at its side without sliding.
class Toggle final : public Widget {
public:
    Toggle(ObjectRegistry& registry, std::string name);

    bool isOn = true;
    bool interactable = true;
    Event<bool> onValueChanged;
    // Sets the state without raising onValueChanged (the settings screen loads this way).
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

    // The track while off; while on it is the widget's colour.
    Color offColor = Color::FromHex(0x10201a, 0.55f);
    float slideSeconds = 0.15f;  // seconds for the knob to cross the track; 0 or less jumps
    // Of the whole travel, how much the knob still has to slide to reach the side of isOn: 0 to 1.
    float slideRemaining = 0.0f;

    // The controller's parameters that drive the switch, or null; a name they do not declare is not followed.
    const AnimatorParameters* parameters = nullptr;
    std::string isOnParameter;
    std::string snapTrigger;

    // 0 with the knob on the off side, 1 on the on side.
    float KnobPosition() const { return isOn ? 1.0f - slideRemaining : slideRemaining; }
    // Puts the knob at the side of the state at once.
    void SnapKnob();
    // One step of the switch's motion, `seconds` long (>= 0): follows the parameters, then slides.
    void Animate(float seconds);

private:
    bool animatedOn_ = true;  // the state the knob last headed for
    std::uint32_t seenSnaps_ = 0;
};

// Clips its children to its rectangle and offsets them by the scroll position.
class ScrollView final : public Widget {
public:
    ScrollView(ObjectRegistry& registry, std::string name);

    bool scrollEnabled = true;
    float contentHeight = 0.0f;
    float scrollOffset = 0.0f;
};

}  // namespace tarvokan::engine
