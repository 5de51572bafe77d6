#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan::engine {

// The portrait reference canvas every layout is authored on; the window scales it to fit.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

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
    // Images, buttons, sliders, toggles and scroll views catch the pointer; text and canvases let it through.
    bool blocksPointer = false;
    // A caught pointer counts as over the UI, so the world ignores it. False for a tutorial's darkening
    // mask: it keeps taps from the widgets beneath, but the gym floor and the arena still hear them.
    bool blocksWorld = true;

    // Whether the pointer at this canvas point stops at this widget (its children are asked first).
    virtual bool CatchesPointerAt(glm::vec2 canvasPoint) const {
        return blocksPointer && CanvasRect().Contains(canvasPoint);
    }

    // The rectangle on the canvas after every parent's position and scale.
    Rect CanvasRect() const;
    glm::vec2 CanvasPivotPoint() const;

private:
    WidgetKind kind_;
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
};

// What an image draws: the front end turns each shape into geometry.
enum class Shape { Rectangle, RoundedRectangle, Circle, Ring, Coin, Fossil, Gear, Egg, Star };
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
    // For rings: width of the band in canvas units.
    float thickness = 0.0f;
};

// Press on pointer down, click on a release over the same button; both only while interactable.
class Button final : public Image {
public:
    Button(ObjectRegistry& registry, std::string name);

    bool interactable = true;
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

class Toggle final : public Widget {
public:
    Toggle(ObjectRegistry& registry, std::string name);

    bool isOn = true;
    bool interactable = true;
    Event<bool> onValueChanged;
    // Sets the state without raising onValueChanged (the settings screen loads this way).
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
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
