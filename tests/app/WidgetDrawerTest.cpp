#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessCanvas.h"
#include "app/WidgetDrawer.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using engine::Rect;
using engine::Shape;
using testing::HeadlessCanvas;
using testing::Near;
using testing::Rgb;
using testing::ToRgb;

const Color kClear = Color::FromHex(0x1f3b2d);
const Color kRed = Color::FromHex(0xe63946);
const Color kGreen = Color::FromHex(0x6b8f71);
const Color kGold = Color::FromHex(0xffd166);

// Places a widget at a canvas rectangle, whatever its parent.
template <class T>
T& Add(engine::Widget& parent, Rect rect, Color color = Color{}) {
    T& widget = parent.AddChild<T>("widget");
    widget.size = {rect.w, rect.h};
    widget.pivot = {0.0f, 0.0f};
    const glm::vec2 origin = parent.CanvasPivotPoint();
    widget.localPosition = {rect.x - origin.x, rect.y - origin.y, 0.0f};
    widget.color = color;
    return widget;
}

engine::Image& AddImage(engine::Widget& parent, Rect rect, Shape shape, Color color) {
    auto& image = Add<engine::Image>(parent, rect, color);
    image.shape = shape;
    return image;
}

class WidgetDrawerTest : public ::testing::Test {
protected:
    WidgetDrawerTest() : root_(registry_, "root") {
        root_.size = {1080.0f, 1920.0f};
        root_.pivot = {0.0f, 0.0f};
    }
    void SetUp() override { ASSERT_TRUE(canvas_.Ready()) << canvas_.Error(); }

    void DrawFrame() {
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root_);
        canvas_.ReadBack();
    }
    Rgb At(int x, int y) const { return canvas_.At(x, y); }

    HeadlessCanvas canvas_;
    engine::ObjectRegistry registry_;
    engine::Canvas root_;
};

TEST_F(WidgetDrawerTest, DrawsShownWidgetsSkipsDisabledCanvasesAndFillsRadially) {
    auto& shown = Add<engine::Canvas>(root_, {0, 0, 1080, 1920});
    auto& rounded = AddImage(shown, {100, 100, 300, 200}, Shape::RoundedRectangle, kRed);
    rounded.cornerRadius = 24.0f;
    auto& label = Add<engine::Text>(shown, {500, 100, 300, 100}, Color::FromHex(0xffffff));
    label.SetText("1.2k");
    label.fontSize = 64.0f;
    label.outlineWidth = 3.0f;
    auto& pie = AddImage(shown, {100, 1000, 400, 400}, Shape::Circle, kGold);
    pie.fillMethod = engine::FillMethod::Radial;
    pie.fillAmount = 0.25f;
    auto& hidden = Add<engine::Canvas>(root_, {0, 0, 1080, 1920});
    hidden.enabled = false;
    AddImage(hidden, {100, 500, 300, 300}, Shape::Rectangle, kGreen);

    DrawFrame();
    EXPECT_EQ(At(250, 200), ToRgb(kRed));
    EXPECT_EQ(canvas_.Count(100, 500, 400, 800, [](Rgb pixel) { return pixel != ToRgb(kClear); }), 0)
        << "the disabled canvas's image is not drawn";
    EXPECT_GT(
        canvas_.Count(500, 100, 800, 200, [](Rgb pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; }),
        200)
        << "the text is drawn";
    // A quarter from the top, clockwise: the top right quadrant and nothing else.
    EXPECT_EQ(At(400, 1100), ToRgb(kGold));
    EXPECT_EQ(At(310, 1190), ToRgb(kGold));
    EXPECT_EQ(At(200, 1100), ToRgb(kClear));
    EXPECT_EQ(At(200, 1300), ToRgb(kClear));
    EXPECT_EQ(At(400, 1300), ToRgb(kClear));
}

TEST_F(WidgetDrawerTest, LaterSiblingsAndHigherSortOrdersDrawOnTop) {
    auto& front = Add<engine::Canvas>(root_, {0, 0, 1080, 1920});
    front.sortOrder = 2;
    AddImage(front, {100, 100, 200, 200}, Shape::Rectangle, kRed);
    auto& back = Add<engine::Canvas>(root_, {0, 0, 1080, 1920});
    AddImage(back, {150, 150, 200, 200}, Shape::Rectangle, kGreen);
    AddImage(back, {600, 100, 200, 200}, Shape::Rectangle, kGreen);
    AddImage(back, {650, 150, 200, 200}, Shape::Rectangle, kGold);

    DrawFrame();
    EXPECT_EQ(At(200, 200), ToRgb(kRed)) << "declared first, but a higher sort order";
    EXPECT_EQ(At(320, 320), ToRgb(kGreen));
    EXPECT_EQ(At(700, 200), ToRgb(kGold)) << "among equals the later sibling is on top";
}

TEST_F(WidgetDrawerTest, InactiveWidgetsAndTheirChildrenAreNotDrawn) {
    auto& parent = AddImage(root_, {100, 100, 400, 400}, Shape::Rectangle, kRed);
    AddImage(parent, {200, 200, 100, 100}, Shape::Rectangle, kGreen);
    auto& alone = AddImage(root_, {600, 100, 200, 200}, Shape::Rectangle, kGold);
    parent.SetActive(false);
    DrawFrame();
    EXPECT_EQ(At(250, 250), ToRgb(kClear));
    EXPECT_EQ(At(150, 150), ToRgb(kClear));
    EXPECT_EQ(At(700, 200), ToRgb(kGold));
    alone.SetActive(false);
    parent.SetActive(true);
    DrawFrame();
    EXPECT_EQ(At(250, 250), ToRgb(kGreen));
    EXPECT_EQ(At(700, 200), ToRgb(kClear));
}

TEST_F(WidgetDrawerTest, FillMethodsShowTheirPart) {
    struct Case {
        std::string name;
        engine::FillMethod method;
        float amount;
        Shape shape;
        std::vector<std::pair<int, int>> filled;
        std::vector<std::pair<int, int>> empty;
    };
    // The image spans 200..600 on both axes.
    const std::vector<Case> cases = {
        {"horizontal half",
         engine::FillMethod::Horizontal,
         0.5f,
         Shape::Rectangle,
         {{250, 400}, {390, 400}},
         {{410, 400}, {550, 400}}},
        {"vertical quarter",
         engine::FillMethod::Vertical,
         0.25f,
         Shape::Rectangle,
         {{400, 550}, {400, 510}},
         {{400, 490}, {400, 250}}},
        {"radial three quarters",
         engine::FillMethod::Radial,
         0.75f,
         Shape::Rectangle,
         {{500, 300}, {500, 500}, {300, 500}},
         {{300, 300}}},
        {"ring arc", engine::FillMethod::Radial, 0.5f, Shape::Ring, {{590, 400}, {400, 590}}, {{210, 400}, {400, 400}}},
        {"nothing at zero", engine::FillMethod::Horizontal, 0.0f, Shape::Rectangle, {}, {{210, 400}, {400, 400}}},
    };
    for (const Case& c : cases) {
        engine::ObjectRegistry registry;
        engine::Canvas root(registry, "root");
        root.pivot = {0.0f, 0.0f};
        auto& image = AddImage(root, {200, 200, 400, 400}, c.shape, kGold);
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        image.thickness = 40.0f;
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        for (const auto& [x, y] : c.filled) EXPECT_EQ(At(x, y), ToRgb(kGold)) << c.name << " at " << x << "," << y;
        for (const auto& [x, y] : c.empty) EXPECT_EQ(At(x, y), ToRgb(kClear)) << c.name << " at " << x << "," << y;
    }
}

TEST_F(WidgetDrawerTest, DisabledButtonIsTintedAndSliderShowsItsValue) {
    auto& button = Add<engine::Button>(root_, {100, 100, 300, 120}, kRed);
    button.interactable = false;
    auto& slider = Add<engine::Slider>(root_, {100, 400, 800, 60});
    slider.minValue = 0.0f;
    slider.maxValue = 4.0f;
    slider.value = 1.0f;
    slider.backgroundColor = Color::FromHex(0x10201a);
    slider.fillColor = kGold;

    DrawFrame();
    // Colour times the tint (0.78 grey at half alpha) over the clear colour.
    const Color tinted{kRed.r * 0.78f, kRed.g * 0.78f, kRed.b * 0.78f, 1.0f};
    const Rgb expected = ToRgb(Color{tinted.r * 0.5f + kClear.r * 0.5f, tinted.g * 0.5f + kClear.g * 0.5f,
                                     tinted.b * 0.5f + kClear.b * 0.5f, 1.0f});
    EXPECT_TRUE(Near(At(250, 160), expected, 2)) << At(250, 160) << " want " << expected;
    EXPECT_EQ(At(200, 430), ToRgb(kGold));
    EXPECT_EQ(At(600, 430), Rgb(0x10, 0x20, 0x1a));
}

TEST_F(WidgetDrawerTest, ToggleKnobSitsOnTheSideOfItsState) {
    auto& toggle = Add<engine::Toggle>(root_, {100, 100, 200, 100}, kGreen);
    const auto knobOnRight = [&] {
        DrawFrame();
        const auto white = [](Rgb pixel) { return pixel.r > 240 && pixel.g > 240 && pixel.b > 240; };
        return canvas_.Count(200, 100, 300, 200, white) > canvas_.Count(100, 100, 200, 200, white);
    };
    toggle.isOn = true;
    EXPECT_TRUE(knobOnRight());
    toggle.isOn = false;
    EXPECT_FALSE(knobOnRight());
}

TEST_F(WidgetDrawerTest, ScrollViewClipsItsChildren) {
    auto& scroll = Add<engine::ScrollView>(root_, {100, 100, 400, 300});
    AddImage(scroll, {100, 50, 400, 1000}, Shape::Rectangle, kRed);
    DrawFrame();
    EXPECT_EQ(At(300, 200), ToRgb(kRed));
    EXPECT_EQ(At(300, 80), ToRgb(kClear));
    EXPECT_EQ(At(300, 420), ToRgb(kClear));
    // The clip ends with the scroll view: a later sibling draws anywhere.
    AddImage(root_, {600, 1000, 100, 100}, Shape::Rectangle, kGreen);
    DrawFrame();
    EXPECT_EQ(At(650, 1050), ToRgb(kGreen));
}

TEST_F(WidgetDrawerTest, IconsDrawInsideTheirRect) {
    for (const Shape shape : {Shape::Coin, Shape::Fossil, Shape::Gear, Shape::Egg, Shape::Star}) {
        engine::ObjectRegistry registry;
        engine::Canvas root(registry, "root");
        root.pivot = {0.0f, 0.0f};
        AddImage(root, {400, 400, 200, 200}, shape, kGold);
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        const auto drawn = [](Rgb pixel) { return pixel != ToRgb(kClear); };
        EXPECT_GT(canvas_.Count(400, 400, 600, 600, drawn), 200 * 200 / 5) << static_cast<int>(shape);
        // Edge pixels may take a little of the feather; nothing more.
        const int withEdges = canvas_.Count(398, 398, 602, 602, drawn);
        EXPECT_EQ(canvas_.Count(300, 300, 700, 700, drawn), withEdges) << static_cast<int>(shape) << " spills out";
    }
}

TEST_F(WidgetDrawerTest, RotationTurnsTheShapeAboutItsPivot) {
    auto& bar = AddImage(root_, {340, 490, 400, 20}, Shape::Rectangle, kRed);
    bar.pivot = {0.5f, 0.5f};
    bar.localPosition = {540.0f, 500.0f, 0.0f};
    bar.localEulerAngles.z = 90.0f;
    DrawFrame();
    EXPECT_EQ(At(540, 350), ToRgb(kRed));
    EXPECT_EQ(At(700, 500), ToRgb(kClear));
}

}  // namespace
}  // namespace tarvokan::app
