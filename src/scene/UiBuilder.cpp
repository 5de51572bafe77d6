/*
 * Creates widgets with the project's usual look and registers them in the scene under their full
 * paths. The specialised methods build on each other: they pass through the Add template, which
 * places, sizes and registers the widget, and then set what differs. Screen canvases are the
 * exception, made directly under the UI root with their pivot in the corner. The full-screen
 * helpers count on that corner, since they place their rectangle at half the canvas size.
 */
#include "scene/UiBuilder.h"

#include "dinosaurs/DinoSelectUI.h"
#include "scene/Palette.h"

namespace tarvokan {

std::string UiBuilder::LastSegment(const std::string& path) {
    // Turns "tutorialManager.tutorialTapGO.ring" into "ring". A path without a dot is its own
    // name, and one that ends in a dot gives an empty name.
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

engine::Canvas& UiBuilder::AddScreenCanvas(const std::string& path, int sortOrder) {
    engine::Canvas& canvas = scene_.ui->AddChild<engine::Canvas>(path);
    canvas.size = glm::vec2(engine::kCanvasWidth, engine::kCanvasHeight);
    // Add measures children from the parent's pivot, so a pivot at the corner makes their
    // positions plain canvas coordinates.
    canvas.pivot = glm::vec2(0.0f);
    canvas.sortOrder = sortOrder;
    scene_.widgetPaths.Register(path, canvas);
    return canvas;
}

engine::Text& UiBuilder::AddText(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                                 float fontSize, engine::TextAlign align) {
    engine::Text& text = Add<engine::Text>(parent, path, position, size);
    text.fontSize = fontSize;
    text.align = align;
    // Colour and outline are defaults that a caller may overwrite on the returned text.
    text.color = palette::kText;
    text.outlineWidth = 3.0f;
    text.outlineColor = palette::kOutline;
    return text;
}

// Leaves pointer blocking as the widget has it; use AddDecoration for images that must let presses
// through.
engine::Image& UiBuilder::AddImage(engine::Widget& parent, const std::string& path, glm::vec2 position, glm::vec2 size,
                                   engine::Shape shape, engine::Color color) {
    engine::Image& image = Add<engine::Image>(parent, path, position, size);
    image.shape = shape;
    image.color = color;
    return image;
}

engine::Button& UiBuilder::AddButton(engine::Widget& parent, const std::string& path, glm::vec2 position,
                                     glm::vec2 size, engine::Color color, float cornerRadius) {
    engine::Button& button = Add<engine::Button>(parent, path, position, size);
    button.shape = engine::Shape::RoundedRectangle;
    button.cornerRadius = cornerRadius;
    button.color = color;
    return button;
}

engine::Image& UiBuilder::AddDecoration(engine::Widget& parent, const std::string& path, glm::vec2 position,
                                        glm::vec2 size, engine::Shape shape, engine::Color color, float cornerRadius) {
    engine::Image& image = AddImage(parent, path, position, size, shape, color);
    image.SetBlocksPointer(false);
    image.cornerRadius = cornerRadius;
    return image;
}

// White with an alpha of zero draws nothing, and being a decoration the holder does not catch
// presses meant for widgets below it.
engine::Image& UiBuilder::AddGroup(engine::Widget& parent, const std::string& path, glm::vec2 position,
                                   glm::vec2 size) {
    return AddDecoration(parent, path, position, size, engine::Shape::Rectangle, engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
}

engine::Text& UiBuilder::AddLeftText(engine::Widget& parent, const std::string& path, glm::vec2 position,
                                     glm::vec2 size, float fontSize) {
    engine::Text& text = AddText(parent, path, position, size, fontSize, engine::TextAlign::Left);
    // Changing the pivot after placing keeps the position but moves the box: at x 100 with a width
    // of 200 it covers 100 to 300 instead of 0 to 200.
    text.pivot = glm::vec2(0.0f, 0.5f);
    return text;
}

engine::Text& UiBuilder::AddRightText(engine::Widget& parent, const std::string& path, glm::vec2 position,
                                      glm::vec2 size, float fontSize) {
    engine::Text& text = AddText(parent, path, position, size, fontSize, engine::TextAlign::Right);
    // Here the position becomes the right edge: x 100 with a width of 200 covers -100 to 100.
    text.pivot = glm::vec2(1.0f, 0.5f);
    return text;
}

engine::Image& UiBuilder::AddFullScreenImage(engine::Widget& canvas, const std::string& path, engine::Color color) {
    return AddImage(canvas, path, glm::vec2(engine::kCanvasWidth / 2.0f, engine::kCanvasHeight / 2.0f),
                    glm::vec2(engine::kCanvasWidth, engine::kCanvasHeight), engine::Shape::Rectangle, color);
}

engine::Image& UiBuilder::AddFullScreenGroup(engine::Widget& canvas, const std::string& path) {
    return AddGroup(canvas, path, glm::vec2(engine::kCanvasWidth / 2.0f, engine::kCanvasHeight / 2.0f),
                    glm::vec2(engine::kCanvasWidth, engine::kCanvasHeight));
}

engine::Image& UiBuilder::AddPortrait(engine::Widget& parent, const std::string& path, glm::vec2 position,
                                      float side) {
    engine::Image& portrait = AddGroup(parent, path, position, glm::vec2(side));
    // The layers have to be the outer loop. With the loops swapped, the outline of one part would
    // be drawn over the fill of the part before it.
    for (const char* layer : {".outline", ".part"}) {
        for (int i = 0; i < DinoSelectUI::kPortraitParts; ++i) {
            engine::Image& part = AddDecoration(portrait, path + layer + std::to_string(i), glm::vec2(0.0f),
                                                glm::vec2(1.0f), engine::Shape::Circle,
                                                engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
            // The unit size and clear colour are placeholders; a part left active would take its
            // place in the figure before having a shape of its own.
            part.SetActive(false);
        }
    }
    return portrait;
}

}  // namespace tarvokan
