/*
 * Builds small widget trees, draws them through the widget drawer onto a headless canvas and
 * checks the pixels that come back. Each check follows the same path: set up widgets, clear the
 * canvas, draw the root, read the frame back, then sample single pixels or count those in a box
 * that match a condition. The read-back has to come after the draw and before the sampling. The
 * fixture holds one canvas and one root per test; tests that loop over a table of cases keep the
 * canvas but build a fresh registry and root for each case, so no widget carries over. Expected
 * positions are worked out by hand from the rectangles, and two distance functions serve as an
 * independent model for part-filled shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessCanvas.h"
#include "platform/WidgetDrawer.h"
#include "engine/AllocationCounter.h"
#include "engine/CutoutMaskUI.h"
#include "engine/ParticleSystem.h"
#include "ui/Shapes.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using engine::Rect;
using engine::Shape;
using testing::HeadlessCanvas;
using testing::Near;
using testing::Rgb;
using testing::ToRgb;

// The background is dark in every channel (31, 59, 45), so brightness thresholds such as "above
// 200" pick out text and knobs without catching it.
const Color kClear = Color::FromHex(0x1f3b2d);
const Color kRed = Color::FromHex(0xe63946);
const Color kGreen = Color::FromHex(0x6b8f71);
const Color kGold = Color::FromHex(0xffd166);
constexpr float kPi = 3.14159265358979f;

// Places a widget at a canvas rectangle, whatever its parent.
template <class T>
T& Add(engine::Widget& parent, Rect rect, Color color = Color{}) {
    return testing::AddAt<T>(parent, "widget", rect, color);
}

engine::Image& AddImage(engine::Widget& parent, Rect rect, Shape shape, Color color) {
    auto& image = Add<engine::Image>(parent, rect, color);
    image.shape = shape;
    return image;
}

class WidgetDrawerTest : public ::testing::Test {
protected:
    // The root's pivot is its top left corner and its size is the full 1080 by 1920 frame, so
    // widget rectangles and sampled pixels share one coordinate system.
    WidgetDrawerTest() : root_(registry_, "root") {
        root_.size = {1080.0f, 1920.0f};
        root_.pivot = {0.0f, 0.0f};
    }
    // A fatal failure here makes the test framework skip the test body, so without a working
    // canvas the reason is printed and no pixels are compared.
    void SetUp() override { ASSERT_TRUE(canvas_.Ready()) << canvas_.Error(); }

    // Can be called several times in a test: the clear wipes the previous frame, so a widget that
    // has just been hidden leaves no old pixels behind.
    void DrawFrame() {
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root_);
        canvas_.ReadBack();
    }
    Rgb At(int x, int y) const { return canvas_.At(x, y); }

    HeadlessCanvas canvas_;
    // Must stay above root_: members are built in order of declaration and destroyed in reverse,
    // so the registry exists before the canvas that takes it and outlives it.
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
    // The circle's centre is (300, 1200). A quarter sweep leaves only the part with larger x and
    // smaller y, so (400, 1100) is gold while the other three quadrants stay clear.
    pie.fillAmount = 0.25f;
    auto& hidden = Add<engine::Canvas>(root_, {0, 0, 1080, 1920});
    // Only the canvas is switched off; its image is left alone, so the empty box checked below
    // shows that the setting reaches the children.
    hidden.enabled = false;
    AddImage(hidden, {100, 500, 300, 300}, Shape::Rectangle, kGreen);

    DrawFrame();
    EXPECT_EQ(At(250, 200), ToRgb(kRed));
    EXPECT_EQ(canvas_.Count(100, 500, 400, 800, [](Rgb pixel) { return pixel != ToRgb(kClear); }), 0)
        << "the disabled canvas's image is not drawn";
    // Counting near-white pixels instead of naming one keeps the check independent of the exact
    // glyph shapes. The box is the label's whole rectangle.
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
    // This canvas is added first, so by sibling order alone it would lie underneath. Pixel (200,
    // 200) is inside both the red square (100..300) and the green one (150..350), and only the
    // sort order can make it red.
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
    // The rectangle is in canvas coordinates although the parent starts at (100, 100), so this
    // child covers 200..300 and the sample at (250, 250) hits it.
    AddImage(parent, {200, 200, 100, 100}, Shape::Rectangle, kGreen);
    auto& alone = AddImage(root_, {600, 100, 200, 200}, Shape::Rectangle, kGold);
    // The child itself is not touched. Both the parent's own pixel (150, 150) and the child's must
    // turn clear.
    parent.SetActive(false);
    DrawFrame();
    EXPECT_EQ(At(250, 250), ToRgb(kClear));
    EXPECT_EQ(At(150, 150), ToRgb(kClear));
    EXPECT_EQ(At(700, 200), ToRgb(kGold));
    // The same tree is drawn again with the two flags swapped, which shows that the active state
    // is looked up at each draw and that a child comes back with its parent.
    alone.SetActive(false);
    parent.SetActive(true);
    DrawFrame();
    EXPECT_EQ(At(250, 250), ToRgb(kGreen));
    EXPECT_EQ(At(700, 200), ToRgb(kClear));
}

TEST_F(WidgetDrawerTest, FillMethodsShowTheirPart) {
    // Sample points sit close to the cut where that is useful. Half of 400 puts the horizontal cut
    // at x = 400, tested at 390 and 410. A vertical quarter grows from the bottom, so its cut is
    // at y = 500, tested at 510 and 490. Three quarters of a turn leave only the top left quadrant
    // empty.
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
        // For the ring, half a turn covers the right side from top to bottom. With a radius of 200
        // and a band of 40, (590, 400) lies in the band, (210, 400) is past the sweep and (400,
        // 400) is in the hollow centre.
        image.fillAmount = c.amount;
        // A rectangle with a band would be its outline.
        if (c.shape == Shape::Ring) image.thickness = 40.0f;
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
    // A value of 1 in the range 0 to 4 fills a quarter of the 800 wide track, up to x = 300. So x
    // = 200 shows the fill colour and x = 600 the background.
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
    // Draws a fresh frame on each call, so isOn has to be set first. It compares the white pixels
    // in the right half of the toggle (200..300) with those in the left half (100..200), which
    // needs no knowledge of the knob's exact size or margin.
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
    // The child runs from y = 50 to 1050, well past the view's 100..400 at both ends, so the
    // samples at 80 and 420 would be red without the clip.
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
    for (const Shape shape : {shapes::kCoin, shapes::kFossil, Shape::Gear, shapes::kEgg, Shape::Star}) {
        engine::ObjectRegistry registry;
        engine::Canvas root(registry, "root");
        root.pivot = {0.0f, 0.0f};
        AddImage(root, {400, 400, 200, 200}, shape, kGold);
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        const auto drawn = [](Rgb pixel) { return pixel != ToRgb(kClear); };
        // At least a fifth of the 200 by 200 rectangle, 8000 pixels, has to be covered, which
        // catches an icon that is missing or drawn far too small.
        EXPECT_GT(canvas_.Count(400, 400, 600, 600, drawn), 200 * 200 / 5) << static_cast<int>(shape);
        // Edge pixels may take a little of the feather; nothing more.
        const int withEdges = canvas_.Count(398, 398, 602, 602, drawn);
        // Both counts include everything within 2 pixels of the rectangle, so they are equal only
        // if the wider box finds nothing further out.
        EXPECT_EQ(canvas_.Count(300, 300, 700, 700, drawn), withEdges) << static_cast<int>(shape) << " spills out";
    }
}

TEST_F(WidgetDrawerTest, RotationTurnsTheShapeAboutItsPivot) {
    auto& bar = AddImage(root_, {340, 490, 400, 20}, Shape::Rectangle, kRed);
    bar.pivot = {0.5f, 0.5f};
    // Changing the pivot changes which point the position refers to, so the position is set again
    // to the rectangle's centre: 340 + 200 and 490 + 10. After a quarter turn the bar spans about
    // 530..550 across and 300..700 down, so (540, 350) is covered and (700, 500) no longer is.
    bar.localPosition = {540.0f, 500.0f, 0.0f};
    bar.localEulerAngles.z = 90.0f;
    DrawFrame();
    EXPECT_EQ(At(540, 350), ToRgb(kRed));
    EXPECT_EQ(At(700, 500), ToRgb(kClear));
}

// Signed distance (negative inside) to a rectangle with rounded corners, in canvas units.
float RoundedBoxDistance(glm::vec2 point, Rect rect, float radius) {
    const glm::vec2 half{rect.w * 0.5f, rect.h * 0.5f};
    // The absolute value folds all four corners onto one, and q is then the offset from the centre
    // of that corner's circle. Both parts positive means the point is in the corner region.
    const glm::vec2 q = glm::abs(point - rect.Center()) - (half - glm::vec2(radius));
    // The length measures points beyond the inner box, and the min term measures points within it;
    // at most one of them is non-zero. At the centre of a 452 by 36 bar with radius 18, q is
    // (-208, 0), both terms are 0 and the result is -18, the distance to the long edges.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Negative inside the part a fill keeps: left of the cut, below it, or within the swept angle.
float FilledPartDistance(glm::vec2 point, Rect rect, engine::FillMethod method, float amount, float origin) {
    switch (method) {
        case engine::FillMethod::Horizontal:
            return point.x - (rect.x + rect.w * amount);
        case engine::FillMethod::Vertical:
            // Y grows downwards, so the kept part starts at the cut and ends at the bottom. For a
            // height of 300 from 400.2 and an amount of 0.3 the cut is at 610.2, and a point at
            // 620.5 gives -10.3.
            return rect.y + rect.h * (1.0f - amount) - point.y;
        case engine::FillMethod::Radial: {
            // Clockwise from `origin` degrees off straight up; distance to the nearer ray, or to the centre.
            const glm::vec2 local = point - rect.Center();
            const float radius = glm::length(local);
            // Swapping the arguments and negating y makes straight up 0 and straight right 90, so
            // angles grow clockwise on a canvas whose y points down.
            const float degrees = std::atan2(local.x, -local.y) * 180.0f / kPi;
            // Adding two full turns keeps the left side positive, since fmod keeps the sign of its
            // input. A point straight left is -90; with an origin of 35 that becomes 595, then
            // 235, which lies within the 288 degrees of a 0.8 sweep.
            const float turned = std::fmod(degrees - origin + 720.0f, 360.0f);
            const float sweep = 360.0f * amount;
            // Outside the sweep any positive number will do, because the caller only asks whether
            // a point is deep enough inside.
            if (turned > sweep) return 1.0f;
            const float toRay = std::min(turned, sweep - turned);
            // The distance to a ray is radius times the sine of the angle to it: at radius 100 and
            // 30 degrees it is 50. Beyond 90 degrees the closest point of the ray is the centre
            // itself, so the angle is capped and the result is the radius.
            return -std::min(radius, radius * std::sin(std::min(toRay, 90.0f) * kPi / 180.0f));
        }
        case engine::FillMethod::None:
            break;
    }
    return -1.0f;
}

// A part-filled shape is drawn through a mask that cuts its pieces; on the software renderer every
// cut piece must still meet its neighbours. Fractional rectangles, like the experience bar's.
TEST_F(WidgetDrawerTest, PartFilledShapesAreSolidInsideTheirPart) {
    struct Geometry {
        std::string name;
        Rect rect;
        float cornerRadius;
    };
    // The bar's radius is half its height, so its ends are full semicircles. The square has no
    // corner radius, so the rounded rectangle is also tried with sharp corners.
    const std::vector<Geometry> geometries = {{"bar", {314.3f, 217.6f, 452.0f, 36.0f}, 18.0f},
                                              {"panel", {200.6f, 400.2f, 500.0f, 300.0f}, 40.0f},
                                              {"square", {300.0f, 900.0f, 400.0f, 400.0f}, 0.0f}};
    struct Fill {
        std::string name;
        engine::FillMethod method;
        float amount;
        float origin;
    };
    const std::vector<Fill> fills = {{"horizontal 0.3", engine::FillMethod::Horizontal, 0.3f, 0.0f},
                                     {"horizontal 0.71", engine::FillMethod::Horizontal, 0.71f, 0.0f},
                                     {"vertical 0.3", engine::FillMethod::Vertical, 0.3f, 0.0f},
                                     {"vertical 0.64", engine::FillMethod::Vertical, 0.64f, 0.0f},
                                     {"radial 0.3", engine::FillMethod::Radial, 0.3f, 0.0f},
                                     {"radial 0.8 from 35", engine::FillMethod::Radial, 0.8f, 35.0f}};
    const std::vector<std::pair<Shape, std::string>> shapes = {{Shape::Rectangle, "rectangle"},
                                                               {Shape::RoundedRectangle, "rounded rectangle"},
                                                               {Shape::Circle, "circle"},
                                                               {Shape::Star, "star"},
                                                               {Shape::Gear, "gear"}};
    const Rgb gold = ToRgb(kGold);
    const Rgb clear = ToRgb(kClear);
    // Any pixel is the fill, the background or a blend of the two.
    const auto outsideTheBlend = [&](Rgb pixel) {
        // Allows 2 levels beyond the range between the two colours in each channel. For red the
        // range is 31 to 255, so anything from 29 up passes. A black or foreign-coloured seam
        // between pieces falls outside it.
        const auto off = [](int value, int a, int b) { return value < std::min(a, b) - 2 || value > std::max(a, b) + 2; };
        return off(pixel.r, gold.r, clear.r) || off(pixel.g, gold.g, clear.g) || off(pixel.b, gold.b, clear.b);
    };
    for (const auto& [shape, shapeName] : shapes) {
        for (const Geometry& geometry : geometries) {
            for (const Fill& fill : fills) {
                engine::ObjectRegistry registry;
                engine::Canvas root(registry, "root");
                root.pivot = {0.0f, 0.0f};
                auto& image = AddImage(root, geometry.rect, shape, kGold);
                image.cornerRadius = geometry.cornerRadius;
                image.fillMethod = fill.method;
                image.fillAmount = fill.amount;
                image.fillOrigin = fill.origin;
                canvas_.Paint().Clear(kClear);
                canvas_.Drawer().Draw(root);
                canvas_.ReadBack();

                const Rect r = geometry.rect;
                // The casts drop the fraction and the margin of 4 makes up for it, so the box also
                // takes in the soft edge around the shape. For the bar, x runs from 310 to 770.
                const int x0 = static_cast<int>(r.x) - 4;
                const int y0 = static_cast<int>(r.y) - 4;
                const int x1 = static_cast<int>(r.x + r.w) + 4;
                const int y1 = static_cast<int>(r.y + r.h) + 4;
                const std::string name = shapeName + " " + geometry.name + " " + fill.name;
                EXPECT_EQ(canvas_.Count(x0, y0, x1, y1, outsideTheBlend), 0) << name;
                // Shapes whose outline is known here: everything well inside the filled part is the fill.
                if (shape != Shape::Rectangle && shape != Shape::RoundedRectangle && shape != Shape::Circle) continue;
                int wrong = 0;
                Rgb firstWrong{};
                std::pair<int, int> firstAt{};
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        // Pixels are judged at their centres, hence the half.
                        const glm::vec2 point{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                        float inShape = 0.0f;
                        if (shape == Shape::Circle) {
                            // Scaled by the shorter radius: never deeper inside than the true distance.
                            const glm::vec2 radii{r.w * 0.5f, r.h * 0.5f};
                            // On a rectangle that is not square the circle becomes an ellipse.
                            // With radii 250 and 150, a point 10 inside the wide end gives (0.96 -
                            // 1) * 150 = -6 instead of -10, so an error can only skip a pixel, not
                            // fault a good one.
                            inShape = (glm::length((point - r.Center()) / radii) - 1.0f) * std::min(radii.x, radii.y);
                        } else {
                            const float radius = shape == Shape::Rectangle ? 0.0f : geometry.cornerRadius;
                            inShape = RoundedBoxDistance(point, r, radius);
                        }
                        const float inPart = FilledPartDistance(point, r, fill.method, fill.amount, fill.origin);
                        // Pixels within 2 units of the outline or of the cut may be blended and
                        // are passed over. The rest must match the fill exactly, so even a faint
                        // seam between two pieces counts.
                        if (inShape > -2.0f || inPart > -2.0f || canvas_.At(x, y) == gold) continue;
                        // Only the first bad pixel is remembered, so a broken case gives one
                        // message with a place to look instead of thousands.
                        if (wrong++ == 0) {
                            firstWrong = canvas_.At(x, y);
                            firstAt = {x, y};
                        }
                    }
                }
                EXPECT_EQ(wrong, 0) << name << ": first at " << firstAt.first << "," << firstAt.second << " is "
                                    << firstWrong;
            }
        }
    }
}

// `over` at `alpha` laid on `under`, as the blender does it.
Rgb Blend(Color under, Color over, float alpha) {
    // Uses the alpha argument, not the one stored in `over`. Red 230 under a darkness of 11 at 0.7
    // gives 230 - 219 * 0.7, about 77.
    return ToRgb(Color{under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
                       under.b + (over.b - under.b) * alpha, 1.0f});
}

TEST_F(WidgetDrawerTest, PlayingParticlesDrawTheirLookAroundTheirRect) {
    struct Case {
        std::string name;
        engine::ParticleLook look;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*matches)(Rgb);
    };
    const Case cases[] = {
        {"sparkles are yellow stars", engine::ParticleLook::Sparkle,
         [](Rgb p) { return p.r > 200 && p.g > 150 && p.b < 140; }},
        {"rain is light blue streaks", engine::ParticleLook::Rain,
         [](Rgb p) { return p.b > 180 && p.b > p.r + 50 && p.g > p.r; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ObjectRegistry registry;
        engine::Canvas root(registry, "root");
        root.pivot = {0.0f, 0.0f};
        // Both systems are given white, so the yellow and the blue have to come from the look.
        auto& system = Add<engine::ParticleSystem>(root, {400, 400, 300, 300}, Color::FromHex(0xffffff));
        system.look = c.look;
        system.burst = 40;
        system.duration = 0.0f;
        // The constant seed keeps the particles, and so the pixel counts, the same from run to
        // run.
        engine::Random random(4);
        system.Play();
        system.Update(0.05f, random);
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        // Stars are up to 32 across and rain streaks up to 46 long, centred on their particles.
        const int inside = canvas_.Count(360, 360, 740, 740, c.matches);
        EXPECT_GT(inside, 300);
        EXPECT_EQ(canvas_.Count(0, 0, 1080, 1920, c.matches), inside) << "nothing far from the rect";

        // Particles were on screen a moment ago, so a completely clear frame shows that stopping
        // removes them at once and does not let them fade out.
        system.Stop();
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        EXPECT_EQ(canvas_.Count(0, 0, 1080, 1920, [](Rgb p) { return p != ToRgb(kClear); }), 0) << "stopped";
    }
}

// The tutorial's darkening over a red button: the hole keeps the button's own pixels, the rest is
// darkened by the mask's colour at its alpha.
TEST_F(WidgetDrawerTest, CutoutMaskDarkensAllButItsHole) {
    const Color darkness = Color::FromHex(0x0b1510, 0.7f);
    struct Case {
        std::string name;
        Rect button;
        Rect mask;
        bool circle;
        bool hole;
        std::vector<std::pair<int, int>> bright;    // the button, untouched
        std::vector<std::pair<int, int>> darkened;  // the button under the full darkness
        std::vector<std::pair<int, int>> dimmer;    // the button, partly darkened by the soft edge
    };
    // The circle has its centre at (350, 750) and a radius of 150. (206, 750) is 144 away and
    // stays bright, while the button's corner at (205, 605) is about 205 away and is darkened. In
    // the last case the mask ends at y = 700, halfway down the button, and the button must stay
    // bright on both sides of that line.
    const std::vector<Case> cases = {
        {"rounded hole",
         {200, 600, 300, 200},
         {0, 0, 1080, 1920},
         false,
         true,
         {{350, 700}, {210, 700}},
         {},
         {{201, 601}}},
        {"circle hole",
         {200, 600, 300, 300},
         {0, 0, 1080, 1920},
         true,
         true,
         {{350, 750}, {206, 750}},
         {{205, 605}, {494, 894}},
         {}},
        {"no hole", {200, 600, 300, 200}, {0, 0, 1080, 1920}, false, false, {}, {{350, 700}}, {}},
        {"hole across the mask's edge",
         {200, 600, 300, 200},
         {0, 0, 1080, 700},
         false,
         true,
         {{350, 650}, {350, 750}, {205, 780}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ObjectRegistry registry;
        engine::Canvas root(registry, "root");
        root.pivot = {0.0f, 0.0f};
        auto& button = Add<engine::Button>(root, c.button, kRed);
        // Added after the button so that it is drawn over it; the other way round the button would
        // be bright with or without a hole.
        auto& mask = Add<engine::CutoutMaskUI>(root, c.mask, darkness);
        // The hole is given as the widget to spare, not as a rectangle. With null the mask covers
        // everything, button included.
        mask.hole = c.hole ? &button : nullptr;
        mask.holeIsCircle = c.circle;
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        for (const auto& [x, y] : c.bright) EXPECT_EQ(At(x, y), ToRgb(kRed)) << x << "," << y;
        for (const auto& [x, y] : c.darkened)
            EXPECT_TRUE(Near(At(x, y), Blend(kRed, darkness, 0.7f), 2)) << x << "," << y << ": " << At(x, y);
        for (const auto& [x, y] : c.dimmer) {
            // The button's red is 230 in the open and about 77 in full darkness, so the soft edge
            // has to fall between roughly 82 and 210, clearly apart from both ends.
            EXPECT_LT(At(x, y).r, ToRgb(kRed).r - 20) << x << "," << y;
            EXPECT_GT(At(x, y).r, Blend(kRed, darkness, 0.7f).r + 5) << x << "," << y;
        }
        // Far from the hole, the background is darkened; below a mask that ends, it is not.
        EXPECT_TRUE(Near(At(900, 300), Blend(kClear, darkness, 0.7f), 2)) << At(900, 300);
        const bool maskReachesDown = c.mask.y + c.mask.h > 1500.0f;
        // Checked in both directions: a mask reaching 1920 must darken this point, and one ending
        // at 700 must leave the exact clear colour.
        EXPECT_EQ(Near(At(900, 1500), Blend(kClear, darkness, 0.7f), 2), maskReachesDown) << At(900, 1500);
        EXPECT_EQ(At(900, 1500) == ToRgb(kClear), !maskReachesDown);
    }
}

TEST_F(WidgetDrawerTest, TheTutorialsWidgetsDrawWithoutAllocating) {
    auto& button = Add<engine::Button>(root_, {300, 500, 480, 160}, kRed);
    auto& mask = Add<engine::CutoutMaskUI>(root_, {0, 0, 1080, 1920}, Color::FromHex(0x0b1510, 0.7f));
    mask.hole = &button;
    auto& sparkles = Add<engine::ParticleSystem>(root_, {100, 1500, 400, 200}, Color::FromHex(0xffffff));
    sparkles.emitRate = 40.0f;
    auto& rain = Add<engine::ParticleSystem>(root_, {600, 1500, 400, 250}, Color::FromHex(0xffffff));
    rain.look = engine::ParticleLook::Rain;
    rain.emitRate = 60.0f;
    auto& line = Add<engine::Text>(root_, {90, 170, 900, 220}, Color::FromHex(0x10201a));
    line.SetText("Tap <b>TRAIN</b> to make your dino <b>stronger <color=#e63946>fast</color></b>!");
    line.richText = true;
    line.face = engine::FontFace::Condensed;
    line.fontSize = 38.0f;
    line.outlineWidth = 2.0f;
    engine::Random random(2);
    // Far longer than the 80 frames of 1/60 second drawn here, so both systems keep emitting
    // throughout the measured part.
    sparkles.duration = rain.duration = 100.0f;
    sparkles.Play();
    rain.Play();
    // Each frame reveals one more character and moves the particles, so the drawer cannot get by
    // on repeating an identical frame. It ends in a flush because no pixels are inspected.
    const auto frame = [&](int visible) {
        line.maxVisibleCharacters = visible;
        sparkles.Update(1.0f / 60.0f, random);
        rain.Update(1.0f / 60.0f, random);
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root_);
        canvas_.Paint().Flush();
    };
    // Warm-up frames: one-time allocations, such as buffers growing to their working size, may
    // happen here and are not counted.
    for (int i = 0; i < 5; ++i) frame(i);
    // Has to be created after the warm-up, since only what happens from here on is held to zero.
    const tarvokan::testing::AllocationScope scope;
    for (int i = 5; i < 80; ++i) frame(i);
    EXPECT_EQ(scope.Allocations(), 0);
}

}  // namespace
}  // namespace tarvokan::app

namespace tarvokan::app {
namespace {

TEST_F(WidgetDrawerTest, ARectangleWithABandIsDrawnAsItsOutlineNotFilled) {
    for (const Shape shape : {Shape::Rectangle, Shape::RoundedRectangle}) {
        engine::ObjectRegistry registry;
        engine::Canvas root(registry, "root");
        root.pivot = {0.0f, 0.0f};
        auto& frame = AddImage(root, {200, 200, 400, 300}, shape, kGold);
        frame.cornerRadius = 24.0f;
        // The band of 10 lies inside the rectangle: the top side covers y 200..210 and the right
        // side x 590..600. (220, 220) is past the band for square corners, and for the rounded
        // ones it is about 5 from the corner circle's centre, well within the band's inner radius
        // of 14.
        frame.thickness = 10.0f;
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        EXPECT_EQ(At(400, 205), ToRgb(kGold)) << "the top side";
        EXPECT_EQ(At(595, 350), ToRgb(kGold)) << "the right side";
        EXPECT_EQ(At(400, 350), ToRgb(kClear)) << "the middle shows what lies under it";
        EXPECT_EQ(At(220, 220), ToRgb(kClear)) << "inside the rounded corner";
    }
}

TEST_F(WidgetDrawerTest, ALineTooWideForItsRectangleShrinksIntoIt) {
    // Returns the first and last column with bright text. Columns are searched over the full
    // canvas width, because text that does not fit spills sideways out of its rectangle.
    const auto inkColumns = [&](bool shrink) {
        engine::ObjectRegistry registry;
        engine::Canvas root(registry, "root");
        root.pivot = {0.0f, 0.0f};
        auto& text = Add<engine::Text>(root, {300, 300, 200, 80}, Color::FromHex(0xffffff));
        text.SetText("+11.6k");
        text.fontSize = 64.0f;
        text.shrinkToFit = shrink;
        canvas_.Paint().Clear(kClear);
        canvas_.Drawer().Draw(root);
        canvas_.ReadBack();
        // The starting values lie outside the canvas on opposite sides, so the first bright pixel
        // sets both.
        int left = 1080;
        int right = -1;
        for (int x = 0; x < 1080; ++x) {
            for (int y = 300; y < 380; ++y) {
                // Red alone is enough: the text is white and the background's red is 31. Faint
                // edge pixels fall below the threshold.
                if (At(x, y).r > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::pair<int, int>{left, right};
    };
    // Measured first without shrinking, to prove that the string really is too wide for its 200
    // units; otherwise the second half would show nothing.
    const auto [wideLeft, wideRight] = inkColumns(false);
    EXPECT_LT(wideLeft, 300) << "without shrinking it runs past both edges";
    EXPECT_GT(wideRight, 500);
    const auto [left, right] = inkColumns(true);
    // One pixel of slack on each side of 300..500 leaves room for soft glyph edges.
    EXPECT_GE(left, 299);
    EXPECT_LE(right, 501);
}

}  // namespace
}  // namespace tarvokan::app
