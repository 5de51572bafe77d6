#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "core/Scene.h"
#include "engine/Widget.h"

namespace tarvokan {

// Creates widgets and registers each under its one canonical path.
class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : scene_(scene) {}

    // A full-screen canvas directly under the UI root; its children are placed in canvas coordinates.
    engine::Canvas& AddScreenCanvas(const std::string& path, int sortOrder = 0);

    // A child widget whose pivot sits at `position` measured from the parent's pivot.
    template <class T>
    T& Add(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
           glm::vec2 pivot = glm::vec2(0.5f)) {
        T& widget = parent.AddChild<T>(LastSegment(path));
        widget.localPosition = glm::vec3(position, 0.0f);
        widget.size = size;
        widget.pivot = pivot;
        scene_.widgetPaths.Register(path, widget);
        return widget;
    }

    engine::Text& AddText(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                          float fontSize, engine::TextAlign align = engine::TextAlign::Center);
    engine::Image& AddImage(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                            engine::Shape shape, engine::Color color);
    engine::Button& AddButton(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                              engine::Color color, float cornerRadius);
    // An image that only decorates: a press passes through it to whatever lies below.
    engine::Image& AddDecoration(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                                 engine::Shape shape, engine::Color color, float cornerRadius = 0.0f);
    // An invisible holder for widgets shown and hidden together.
    engine::Image& AddGroup(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size);
    // Texts anchored at their left or right edge's middle.
    engine::Text& AddLeftText(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                              float fontSize);
    engine::Text& AddRightText(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                               float fontSize);
    // The whole screen, for a child of a screen canvas: a rectangle that keeps every press the widgets
    // over it leave from the world, and an invisible holder whose children are placed from its middle.
    engine::Image& AddFullScreenImage(engine::Widget& canvas, const std::string& path, engine::Color color);
    engine::Image& AddFullScreenGroup(engine::Widget& canvas, const std::string& path);
    // The holder a figure is drawn into (DinoSelectUI::ShowPortrait): a square of `side` holding first
    // the outline of every part, then every part's fill, all hidden until a figure is shown.
    engine::Image& AddPortrait(engine::Widget& parent, const std::string& path, glm::vec2 position, float side);

private:
    static std::string LastSegment(const std::string& path);
    Scene& scene_;
};

}  // namespace tarvokan
