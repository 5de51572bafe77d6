#pragma once

#include <vector>

#include "platform/Painter.h"
#include "platform/TextRenderer.h"
#include "engine/CutoutMaskUI.h"
#include "engine/ParticleSystem.h"
#include "engine/Widget.h"

namespace tarvokan::app {

// Draws the widget tree as the scene left it; it reads properties and decides nothing.
//
// Order: depth first in declaration order, a parent before its children, so later siblings lie on top.
// Among the root's children, canvases of a higher sortOrder draw later (stable among equals, other
// widgets count as order 0), the same rule the pointer's hit test follows. Inactive objects and the
// subtree of a disabled canvas are skipped; a scroll view clips its children to its rectangle (the
// scene moves the content by the scroll offset, as the hit test expects).
//
// Each widget uses its own colour: nothing inherits a parent's alpha. localEulerAngles.z of an image
// or button turns its shape about its pivot, in degrees clockwise on the screen. A particle system's
// looks have colours of their own (yellow sparkles, light blue rain), multiplied by the widget's colour
// so a view can tint or fade the whole system.
class WidgetDrawer {
public:
    WidgetDrawer(Painter& painter, TextRenderer& text);

    // Told of each shown widget just before it draws itself, in drawing order (the layout check).
    class Listener {
    public:
        // `clip` is the scroll view's rectangle the widget is cut to, or null.
        virtual void WidgetDrawing(const engine::Widget& widget, const engine::Rect* clip) = 0;

    protected:
        ~Listener() = default;
    };

    void Draw(const engine::Widget& root);
    // Null (the normal frame) tells no one.
    void SetListener(Listener* listener) { listener_ = listener; }

private:
    struct Clip {
        bool active = false;
        engine::Rect rect{};
    };

    void DrawTree(const engine::Widget& widget, const Clip& clip);
    void DrawChildren(const engine::Widget& widget, const Clip& clip);
    void DrawSelf(const engine::Widget& widget);
    void DrawImage(const engine::Image& image, engine::Color color);
    void DrawFilledShape(const engine::Image& image, engine::Rect rect, engine::Color color);
    void DrawShape(const engine::Image& image, engine::Rect rect, engine::Color color);
    // The band of a rectangle's outline, `thickness` wide, its corners rounded by `radius`.
    void DrawFrame(engine::Rect rect, float radius, float thickness, engine::Color color);
    void DrawSlider(const engine::Slider& slider);
    void DrawToggle(const engine::Toggle& toggle);
    void DrawText(const engine::Text& text);
    void DrawParticles(const engine::ParticleSystem& system);
    void DrawCutoutMask(const engine::CutoutMaskUI& mask);
    void ApplyClip(const Clip& clip);

    Painter& painter_;
    TextRenderer& text_;
    Listener* listener_ = nullptr;
    // The root's children in drawing order, reused every frame.
    std::vector<const engine::Widget*> ordered_;
};

}  // namespace tarvokan::app
