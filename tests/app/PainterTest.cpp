/*
 * Draws shapes through the painter, reads the frame back and judges the pixels against geometry
 * worked out separately in the test. Most tests follow one order: clear the canvas, draw, read
 * back, then look at pixels, since the read back is what brings the drawing to the test. The table
 * of shapes pairs each draw call with a signed distance function, and serves both the headless
 * fixture and the accelerated test at the end. Solid and empty areas are held to tight limits,
 * while pixels near an edge get a margin or an averaged error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "HeadlessCanvas.h"
#include "app/DeviceSkip.h"
#include "platform/Painter.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using testing::HeadlessCanvas;
using testing::Near;
using testing::Rgb;
using testing::ToRgb;

constexpr float kPi = 3.14159265358979f;

// Folds the point into one quadrant around the centre, measures to the box shrunk by the radius,
// then takes the radius off again to round the corners. The length term counts outside the shrunk
// box, the min term inside it. At the centre of a 460 by 260 box with radius 24, q is (-206,
// -106), so the result is 0 - 106 - 24 = -130, the way to the nearest side. The radius must not
// exceed the shorter half side.
float BoxDistance(glm::vec2 point, glm::vec2 center, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(point - center) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A shape and its signed distance (negative inside), in canvas units. Coordinates are fractional on
// purpose: the software rasteriser keeps no fraction, and the painter must still leave no seams.
struct ShapeCase {
    std::string name;
    // Must describe the same outline as the distance below: the checks trust the distance, so a
    // change to one needs the same change in the other.
    std::function<void(Painter&, Color)> draw;
    std::function<float(glm::vec2)> distance;
};

std::vector<ShapeCase> Shapes() {
    std::vector<ShapeCase> shapes;
    shapes.push_back({"rect",
                      [](Painter& p, Color c) {
                          p.FillRect({100.3f, 100.6f, 300.2f, 150.5f}, c);
                      },
                      [](glm::vec2 q) {
                          // Centre and half size of the drawn rectangle: 100.3 + 300.2 / 2 = 250.4
                          // and 100.6 + 150.5 / 2 = 175.85.
                          return BoxDistance(q, {250.4f, 175.85f}, {150.1f, 75.25f}, 0.0f);
                      }});
    shapes.push_back({"rounded panel",
                      [](Painter& p, Color c) {
                          p.FillRoundedRect({520.5f, 90.25f, 460.0f, 260.0f}, 24.0f, c);
                      },
                      [](glm::vec2 q) {
                          return BoxDistance(q, {750.5f, 220.25f}, {230.0f, 130.0f}, 24.0f);
                      }});
    shapes.push_back({"pill",
                      [](Painter& p, Color c) {
                          // The radius is half the height, so the two ends are full half circles
                          // and no straight side is left on the left or right.
                          p.FillRoundedRect({100.0f, 400.0f, 500.0f, 110.0f}, 55.0f, c);
                      },
                      [](glm::vec2 q) {
                          return BoxDistance(q, {350.0f, 455.0f}, {250.0f, 55.0f}, 55.0f);
                      }});
    shapes.push_back({"big circle",
                      [](Painter& p, Color c) {
                          p.FillCircle({800.4f, 600.7f}, 140.0f, c);
                      },
                      [](glm::vec2 q) {
                          return glm::length(q - glm::vec2{800.4f, 600.7f}) - 140.0f;
                      }});
    shapes.push_back({"small circle",
                      [](Painter& p, Color c) {
                          // With the two-unit margin in Check, only the disc of radius 7 counts as
                          // well inside.
                          p.FillCircle({150.5f, 700.2f}, 9.0f, c);
                      },
                      [](glm::vec2 q) {
                          return glm::length(q - glm::vec2{150.5f, 700.2f}) - 9.0f;
                      }});
    shapes.push_back({"ring",
                      [](Painter& p, Color c) {
                          // A full turn makes the start and the end of the ring meet, so a gap or
                          // an overlap at that joint would show up in the checks.
                          p.FillRing({400.3f, 800.8f}, 120.0f, 30.0f, 0.0f, 360.0f, c);
                      },
                      [](glm::vec2 q) {
                          // The outer radius is 120 and the width 30, so the middle line lies at
                          // 105 with 15 to each side: radii 90 and 120 both give 0.
                          return std::fabs(glm::length(q - glm::vec2{400.3f, 800.8f}) - 105.0f) - 15.0f;
                      }});
    shapes.push_back({"turned square",
                      [](Painter& p, Color c) {
                          p.FillRotatedRoundedRect({700.0f, 900.0f, 200.0f, 200.0f}, 0.0f, {800.0f, 1000.0f}, 45.0f, c);
                      },
                      [](glm::vec2 q) {
                          // Turns the point back by 45 degrees instead of turning the box. The top
                          // corner, about 141.4 above the centre, has local (0, -141.4) and lands
                          // on (-100, -100), a corner of the upright square, with distance 0.
                          const glm::vec2 local = q - glm::vec2{800.0f, 1000.0f};
                          const float c = std::cos(kPi / 4.0f);
                          const glm::vec2 turned{local.x * c + local.y * c, -local.x * c + local.y * c};
                          return BoxDistance(turned, {0.0f, 0.0f}, {100.0f, 100.0f}, 0.0f);
                      }});
    shapes.push_back({"triangle",
                      [](Painter& p, Color c) {
                          p.FillTriangle({100.2f, 1200.0f}, {500.0f, 1200.4f}, {100.7f, 1500.0f}, c);
                      },
                      [](glm::vec2 q) {
                          // Right triangle: max of the three half-plane distances.
                          const glm::vec2 a{100.2f, 1200.0f}, b{500.0f, 1200.4f}, d{100.7f, 1500.0f};
                          // Negative on the inner side only when the corners run clockwise on
                          // screen, with y pointing down. From a to b the direction is nearly (1,
                          // 0), so the result is about 1200 - q.y, negative below that side, where
                          // the triangle is. Beyond a corner the largest of the three is less than
                          // the true distance, which leaves such pixels unjudged rather than
                          // wrongly counted as touched.
                          const auto side = [&](glm::vec2 from, glm::vec2 to) {
                              const glm::vec2 e = glm::normalize(to - from);
                              return -(e.x * (q.y - from.y) - e.y * (q.x - from.x));
                          };
                          return std::max({side(a, b), side(b, d), side(d, a)});
                      }});
    return shapes;
}

class PainterTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test draws on a canvas that did
    // not come up.
    void SetUp() override { ASSERT_TRUE(canvas_.Ready()) << canvas_.Error(); }

    // Draws one shape on black and sorts every pixel of the frame by its distance to the shape: well
    // inside, exactly the fill; well outside, untouched; nowhere brighter than the fill (no double
    // blending); along the edge, close to the coverage of a two-pixel ramp centred on the true edge.
    void Check(const ShapeCase& shape, Color color) {
        canvas_.Paint().Clear(Color::FromHex(0x000000));
        shape.draw(canvas_.Paint(), color);
        canvas_.ReadBack();
        // The fill blended over black is the colour times its alpha. For 0x9b5de5 at 0.5 that is
        // half of 155, 93 and 229, or about 77, 46 and 114.
        const Rgb inside = ToRgb(Color{color.r * color.a, color.g * color.a, color.b * color.a, 1.0f});
        // Coverage is measured on the strongest channel, where one step of rounding weighs least:
        // 230 steps for the red of 0xe63946 against 57 for its green.
        const int strongest = std::max({inside.r, inside.g, inside.b});
        const Rgb black{0, 0, 0};
        int wrongInside = 0;
        int touchedOutside = 0;
        int tooBright = 0;
        int edgePixels = 0;
        double edgeError = 0.0;
        Rgb firstWrong{};
        for (int y = 0; y < RenderTarget::kCanvasHeight; ++y) {
            for (int x = 0; x < RenderTarget::kCanvasWidth; ++x) {
                // Measured at the pixel's centre, hence the half.
                const float distance = shape.distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                const Rgb pixel = canvas_.At(x, y);
                // The tolerance of one shade allows for rounding in the blend. Outside the shape
                // no such allowance is made: the pixel must still be black.
                if (distance < -2.0f && !Near(pixel, inside, 1)) {
                    if (wrongInside++ == 0) firstWrong = pixel;
                }
                if (distance > 2.0f && pixel != black) ++touchedOutside;
                // Blending at alpha 0.5 twice gives 0.75 of the colour instead of 0.5, far past
                // this limit. An opaque colour laid over itself stays the same, so it is the
                // translucent run that exposes overlaps.
                if (pixel.r > inside.r + 1 || pixel.g > inside.g + 1 || pixel.b > inside.b + 1) ++tooBright;
                // The ramp runs from full at distance -1 to nothing at 1, so this band holds all
                // of it and a little on each side. At 0.5 outside the edge the expected coverage
                // is 0.5 - 0.25 = 0.25.
                if (std::fabs(distance) < 1.5f) {
                    const int channel = strongest == inside.r ? pixel.r : strongest == inside.g ? pixel.g : pixel.b;
                    const float coverage = static_cast<float>(channel) / static_cast<float>(strongest);
                    edgeError += std::fabs(coverage - std::clamp(0.5f - distance / 2.0f, 0.0f, 1.0f));
                    ++edgePixels;
                }
            }
        }
        EXPECT_EQ(wrongInside, 0) << shape.name << ": first wrong pixel " << firstWrong << ", want " << inside;
        EXPECT_EQ(touchedOutside, 0) << shape.name;
        EXPECT_EQ(tooBright, 0) << shape.name << " has pixels blended twice";
        // Guards the division below, and fails a shape whose distance function never comes near an
        // edge on the canvas.
        ASSERT_GT(edgePixels, 0) << shape.name;
        // The error is an average over the whole outline, so single pixels may be further off, as
        // at sharp corners where the distance to one side does not give the coverage.
        EXPECT_LT(edgeError / edgePixels, 0.08) << shape.name << ": the edge strays from its true coverage";
    }

    HeadlessCanvas canvas_;
};

TEST_F(PainterTest, OpaqueShapesCoverTheirInsideExactlyAndLeaveTheOutside) {
    for (const ShapeCase& shape : Shapes()) Check(shape, Color::FromHex(0xe63946));
}

// See-through shapes show any gap or overlap between interior pieces and the feather as a seam.
TEST_F(PainterTest, TranslucentShapesHaveNoSeams) {
    for (const ShapeCase& shape : Shapes()) Check(shape, Color::FromHex(0x9b5de5, 0.5f));
}

TEST_F(PainterTest, PixelAlignedOpaqueRectWritesTheExactColourWithSharpEdges) {
    canvas_.Paint().Clear(Color::FromHex(0x1f3b2d));
    // The rectangle covers rows 300 to 1279 and the full width, so the four pixels below sit
    // directly on either side of its top and bottom edges. They are compared exactly: any feather
    // on an aligned edge would fail.
    canvas_.Paint().FillRect({0, 300, 1080, 980}, Color::FromHex(0xe9d8a6));
    canvas_.ReadBack();
    EXPECT_EQ(canvas_.At(0, 300), (Rgb{0xe9, 0xd8, 0xa6}));
    EXPECT_EQ(canvas_.At(1079, 1279), (Rgb{0xe9, 0xd8, 0xa6}));
    EXPECT_EQ(canvas_.At(0, 299), (Rgb{0x1f, 0x3b, 0x2d}));
    EXPECT_EQ(canvas_.At(0, 1280), (Rgb{0x1f, 0x3b, 0x2d}));
}

TEST_F(PainterTest, PartialRingCoversOnlyItsSweep) {
    const glm::vec2 center{540.0f, 960.0f};
    canvas_.Paint().Clear(Color::FromHex(0x000000));
    // A quarter from three o'clock to six o'clock.
    canvas_.Paint().FillRing(center, 200.0f, 40.0f, 90.0f, 90.0f, Color::FromHex(0xffd166));
    canvas_.ReadBack();
    // Zero degrees is straight up and angles grow clockwise, matching the ring's start and sweep.
    // The ring spans radii 160 to 200, so radius 180 is its middle; at 135 degrees the pixel is
    // (667, 1087), to the lower right.
    const auto at = [&](float degrees) {
        const float radians = degrees * kPi / 180.0f;
        return canvas_.At(static_cast<int>(center.x + 180.0f * std::sin(radians)),
                          static_cast<int>(center.y - 180.0f * std::cos(radians)));
    };
    EXPECT_EQ(at(135.0f), (Rgb{0xff, 0xd1, 0x66}));
    EXPECT_EQ(at(100.0f), (Rgb{0xff, 0xd1, 0x66}));
    EXPECT_EQ(at(45.0f), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(225.0f), (Rgb{0, 0, 0}));
    EXPECT_EQ(canvas_.At(540, 960), (Rgb{0, 0, 0}));
}

// A beam of light fades down its middle and out to its sides in one gradient: no step between two
// rows or two columns is more than a shade, where stacked shapes jump at every edge.
TEST_F(PainterTest, ABeamFadesSmoothlyDownAndOutWithoutSteps) {
    // Two-pixel steps down and then across the beam must not brighten by more than one shade of
    // rounding or darken by more than three. Down the middle, the alpha falls from 0.8 to 0.2 over
    // 1000 rows, about 153 shades, or some 0.3 per step, so a drop beyond three means a visible
    // edge.
    canvas_.Paint().Clear(Color::FromHex(0x000000));
    canvas_.Paint().FillBeam({140.0f, 100.0f, 800.0f, 1000.0f}, 200.0f, 0.45f, Color::FromHex(0xffffff, 0.8f),
                             Color::FromHex(0xffffff, 0.2f));
    canvas_.ReadBack();
    int previous = canvas_.At(540, 110).r;
    EXPECT_GT(previous, 150);
    for (int y = 112; y < 1090; y += 2) {
        const int value = canvas_.At(540, y).r;
        EXPECT_LE(value, previous + 1) << "row " << y;
        EXPECT_GE(value, previous - 3) << "row " << y;
        previous = value;
    }
    // Near the bottom the alpha is close to 0.2, about 51 of 255, so 70 leaves some room.
    EXPECT_LT(canvas_.At(540, 1085).r, 70);
    // Across a row near the bottom: brightest in the middle, fading to nothing at its side (x 910 there).
    previous = canvas_.At(540, 1000).r;
    for (int x = 542; x < 896; x += 2) {
        const int value = canvas_.At(x, 1000).r;
        EXPECT_LE(value, previous + 1) << "column " << x;
        EXPECT_GE(value, previous - 3) << "column " << x;
        previous = value;
    }
    // Six columns past the side. The beam is 200 wide at the top and 800 at the bottom, so 900
    // rows down its half width is 100 + 0.9 * 300 = 370, and 540 + 370 = 910.
    EXPECT_LE(canvas_.At(916, 1000).r, 2);
    EXPECT_EQ(canvas_.At(540, 90).r, 0);
}

TEST_F(PainterTest, StarHasItsPointsAndNotTheGapsBetween) {
    canvas_.Paint().Clear(Color::FromHex(0x000000));
    // The tips are 72 degrees apart and the notches between them lie at radius 130. The gap is
    // probed halfway, at 36 degrees and radius 260, which is pixel (692, 750). The flat sides of
    // the inner pentagon are about 105 from the centre, so the square of 40 to each side counted
    // below fits inside it.
    canvas_.Paint().FillStar({540.0f, 960.0f}, 300.0f, 130.0f, 0.0f, Color::FromHex(0xffffff));
    canvas_.ReadBack();
    const Rgb white{255, 255, 255};
    EXPECT_EQ(canvas_.At(540, 960), white);
    EXPECT_EQ(canvas_.At(540, 680), white);  // the top point
    // Between the top point and the next, at the radius of the points: empty.
    EXPECT_EQ(canvas_.At(540 + static_cast<int>(260.0f * std::sin(kPi / 5.0f)),
                         960 - static_cast<int>(260.0f * std::cos(kPi / 5.0f))),
              (Rgb{0, 0, 0}));
    // Inside the pentagon every pixel is white: the points meet it without seams.
    EXPECT_EQ(canvas_.Count(500, 920, 580, 1000, [&](Rgb pixel) { return pixel != white; }), 0);
}

struct MaskCase {
    std::string name;
    // Sets the mask only; the test draws the same white circle for every case and clears the mask
    // afterwards.
    std::function<void(Painter&)> setMask;
    // These must lie inside the circle of radius 400 around (540, 960), or they would be black
    // under any mask.
    std::vector<std::pair<int, int>> kept;
    std::vector<std::pair<int, int>> cut;
};

TEST_F(PainterTest, MasksKeepOnlyTheirSide) {
    const std::vector<MaskCase> cases = {
        {"left half",
         [](Painter& p) {
             // A point is kept where its dot product with the normal is below the offset. Here
             // that is its x against 540, so 530 stays and 550 goes.
             const HalfPlane left{{1.0f, 0.0f}, 540.0f};
             p.SetMask({&left, 1});
         },
         {{200, 960}, {530, 960}},
         {{550, 960}, {1000, 960}}},
        {"quarter from the top",
         [](Painter& p) {
             // Start and sweep use the ring's angles: from straight up, clockwise by 90 degrees,
             // leaves the upper right quarter.
             p.SetWedgeMask({540.0f, 960.0f}, 0.0f, 90.0f);
         },
         {{700, 800}},
         {{380, 800}, {700, 1120}, {380, 1120}}},
        {"half from three o'clock",
         [](Painter& p) {
             // From three o'clock through six to nine, which is the half below the centre.
             p.SetWedgeMask({540.0f, 960.0f}, 90.0f, 180.0f);
         },
         {{540, 1200}, {700, 1000}},
         {{540, 700}}},
    };
    for (const MaskCase& mask : cases) {
        canvas_.Paint().Clear(Color::FromHex(0x000000));
        mask.setMask(canvas_.Paint());
        canvas_.Paint().FillCircle({540.0f, 960.0f}, 400.0f, Color::FromHex(0xffffff));
        // Cleared before the read back, so the test also requires that the circle already drawn
        // keeps its mask. It also stops one case's mask from reaching the next.
        canvas_.Paint().ClearMask();
        canvas_.ReadBack();
        for (const auto& [x, y] : mask.kept)
            EXPECT_EQ(canvas_.At(x, y), (Rgb{255, 255, 255})) << mask.name << " " << x << "," << y;
        for (const auto& [x, y] : mask.cut)
            EXPECT_EQ(canvas_.At(x, y), (Rgb{0, 0, 0})) << mask.name << " " << x << "," << y;
    }
}

TEST_F(PainterTest, ClipKeepsDrawingInsideAndAnEmptyClipDrawsNothing) {
    canvas_.Paint().Clear(Color::FromHex(0x000000));
    const engine::Rect clip{100.0f, 100.0f, 200.0f, 200.0f};
    canvas_.Paint().SetClip(&clip);
    canvas_.Paint().FillRect({0.0f, 0.0f, 1080.0f, 1920.0f}, Color::FromHex(0xffffff));
    // A clip without width must hide everything. If it were taken for no clip at all, the red
    // circle would show at (540, 1400).
    const engine::Rect empty{600.0f, 600.0f, 0.0f, 50.0f};
    canvas_.Paint().SetClip(&empty);
    canvas_.Paint().FillCircle({540.0f, 1400.0f}, 300.0f, Color::FromHex(0xff0000));
    // Null lifts the clip, and the green square proves that drawing works again after the empty
    // one.
    canvas_.Paint().SetClip(nullptr);
    canvas_.Paint().FillRect({1000.0f, 1800.0f, 50.0f, 50.0f}, Color::FromHex(0x00ff00));
    canvas_.ReadBack();
    EXPECT_EQ(canvas_.At(150, 150), (Rgb{255, 255, 255}));
    EXPECT_EQ(canvas_.At(350, 150), (Rgb{0, 0, 0}));
    EXPECT_EQ(canvas_.At(540, 1400), (Rgb{0, 0, 0}));
    EXPECT_EQ(canvas_.At(1020, 1820), (Rgb{0, 255, 0}));
}

struct CutoutCase {
    std::string name;
    engine::Rect panel;
    engine::Rect hole;
    bool ellipse;
    // Has no effect on the expected distance when the hole is an ellipse.
    float cornerRadius;
    // How far beyond the hole's edge the colour takes to reach full strength; the test reckons
    // with at least 2.
    float softness;
    bool darkened = true;  // some of the panel lies beyond the soft edge
};

// Bounds on the signed distance (negative inside) from a point to the hole's edge: exact for a rounded
// rectangle; for an ellipse, from the distance in the space where it is a unit circle, scaled by the
// shorter and the longer radius.
std::pair<float, float> HoleDistanceBounds(const CutoutCase& c, glm::vec2 point) {
    const glm::vec2 half{c.hole.w * 0.5f, c.hole.h * 0.5f};
    const glm::vec2 center{c.hole.x + half.x, c.hole.y + half.y};
    if (!c.ellipse) {
        // Capping the radius at the shorter half side keeps the box inside BoxDistance from
        // getting a negative size.
        const float exact = BoxDistance(point, center, half, std::min({c.cornerRadius, half.x, half.y}));
        return {exact, exact};
    }
    // For the 700 by 240 ellipse, a point 100 to the right of its right tip has unit 450 / 350 - 1
    // = 0.286, giving bounds of 34 and 100; a point 100 above its top has 220 / 120 - 1 = 0.833,
    // giving 100 and 292. The true distance of 100 lies within both.
    const float unit = glm::length((point - center) / half) - 1.0f;
    const float a = unit * std::min(half.x, half.y);
    const float b = unit * std::max(half.x, half.y);
    // Inside the hole unit is negative and the two products swap order: at the centre of that
    // ellipse they are -120 and -350.
    return {std::min(a, b), std::max(a, b)};
}

// Every pixel of a panel with a hole is one of: untouched deep in the hole, exactly the panel's colour
// beyond the soft edge, or in between along the edge, never blended twice; outside the panel nothing.
TEST_F(PainterTest, PanelWithAHoleCoversAllButTheHoleWithoutSeams) {
    const std::vector<CutoutCase> cases = {
        {"rounded hole inside", {0, 0, 1080, 1920}, {300.4f, 500.7f, 400.0f, 260.0f}, false, 40.0f, 16.0f},
        {"circle hole inside", {0, 0, 1080, 1920}, {500.5f, 900.25f, 300.0f, 300.0f}, true, 0.0f, 12.0f},
        {"wide ellipse", {0, 0, 1080, 1920}, {150.0f, 1300.0f, 700.0f, 240.0f}, true, 0.0f, 20.0f},
        {"square corners, hard edge", {0, 0, 1080, 1920}, {600.0f, 200.0f, 300.0f, 150.0f}, false, 0.0f, 0.0f},
        {"hole across the panel's corner", {100.5f, 200.5f, 800.0f, 900.0f}, {40, 150, 200, 200}, false, 24.0f, 12.0f},
        {"hole beyond the panel", {100, 100, 600, 600}, {800, 900, 150, 150}, true, 0.0f, 30.0f},
        {"hole larger than the panel", {300, 300, 200, 200}, {100, 100, 600, 600}, false, 50.0f, 12.0f, false},
    };
    // The translucent colour shows overlaps as brighter pixels; the opaque one checks the plain
    // fill.
    for (const Color color : {Color::FromHex(0xffd166, 0.6f), Color::FromHex(0xe63946)}) {
        const Rgb full = ToRgb(Color{color.r * color.a, color.g * color.a, color.b * color.a, 1.0f});
        for (const CutoutCase& c : cases) {
            SCOPED_TRACE(c.name + (color.a < 1.0f ? ", translucent" : ", opaque"));
            canvas_.Paint().Clear(Color::FromHex(0x000000));
            canvas_.Paint().FillRectWithHole(c.panel, c.hole, c.ellipse, c.cornerRadius, c.softness, color);
            canvas_.ReadBack();
            // Even a hole with softness 0 may have a feathered edge, so the solid area is only
            // expected to begin beyond two units.
            const float softness = std::max(c.softness, 2.0f);
            int wrongSolid = 0;
            int touchedHole = 0;
            int touchedOutside = 0;
            int tooBright = 0;
            int solidPixels = 0;
            Rgb firstWrong{};
            for (int y = 0; y < RenderTarget::kCanvasHeight; ++y) {
                for (int x = 0; x < RenderTarget::kCanvasWidth; ++x) {
                    const glm::vec2 point{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    const Rgb pixel = canvas_.At(x, y);
                    // Negative inside the panel, positive outside: the largest overshoot past any
                    // of the four sides.
                    const float outsidePanel = std::max({c.panel.x - point.x, point.x - (c.panel.x + c.panel.w),
                                                         c.panel.y - point.y, point.y - (c.panel.y + c.panel.h)});
                    if (outsidePanel > 1.0f) {
                        if (pixel != Rgb{0, 0, 0}) ++touchedOutside;
                        continue;
                    }
                    // Stands before the skip below, so pixels on the panel's own edge are still
                    // checked for double blending, though not for their exact colour.
                    if (pixel.r > full.r + 1 || pixel.g > full.g + 1 || pixel.b > full.b + 1) ++tooBright;
                    if (outsidePanel > -1.0f) continue;
                    const auto [lower, upper] = HoleDistanceBounds(c, point);
                    // The bound nearer to the edge is used on both sides, so a pixel is judged
                    // only when it is surely deep in the hole or surely past the ramp. By the wide
                    // ellipse's right tip, a pixel 50 out has a lower bound of 17, short of 22,
                    // and is left out.
                    if (upper < -2.0f && pixel != Rgb{0, 0, 0}) ++touchedHole;
                    if (lower > softness + 2.0f) {
                        ++solidPixels;
                        // The counter only moves for a wrong pixel, so the first one is kept for
                        // the message.
                        if (!Near(pixel, full, 1) && wrongSolid++ == 0) firstWrong = pixel;
                    }
                }
            }
            // Without this, a case with no solid pixels would pass the colour check having
            // compared nothing. Only the hole that swallows its panel expects none.
            EXPECT_EQ(solidPixels > 0, c.darkened);
            EXPECT_EQ(wrongSolid, 0) << "first " << firstWrong << ", want " << full;
            EXPECT_EQ(touchedHole, 0);
            EXPECT_EQ(touchedOutside, 0);
            EXPECT_EQ(tooBright, 0) << "pixels blended twice";
        }
    }
}

TEST_F(PainterTest, PanelDarknessRisesSteadilyAcrossTheSoftEdge) {
    canvas_.Paint().Clear(Color::FromHex(0x000000));
    // A circle of radius 150 at (540, 960), the colour fading in over the 40 units beyond it.
    canvas_.Paint().FillRectWithHole({0, 0, 1080, 1920}, {390, 810, 300, 300}, true, 0.0f, 40.0f,
                                     Color::FromHex(0xffffff));
    canvas_.ReadBack();
    // Right, up and down to the left, so the ramp is checked along the axes and on a diagonal.
    for (const glm::vec2 direction : {glm::vec2{1, 0}, glm::vec2{0, -1}, glm::normalize(glm::vec2{-1, 1})}) {
        int previous = 0;
        for (float distance = 150.0f; distance <= 190.0f; distance += 2.0f) {
            const glm::vec2 at = glm::vec2{540.0f, 960.0f} + direction * distance;
            const int value = canvas_.At(static_cast<int>(at.x), static_cast<int>(at.y)).r;
            // Sample points are cut down to whole pixels, which can move one slightly back along
            // the ramp. On average the colour rises 255 / 40, about 6.4 shades, per unit.
            EXPECT_GE(value, previous - 3) << "at " << distance;
            previous = value;
        }
        const glm::vec2 middle = glm::vec2{540.0f, 960.0f} + direction * 170.0f;
        EXPECT_NEAR(canvas_.At(static_cast<int>(middle.x), static_cast<int>(middle.y)).r, 128, 30)
            << "half way across the edge, about half the colour";
    }
    EXPECT_EQ(canvas_.At(540, 960), (Rgb{0, 0, 0}));
    // Radius 195 is past the end of the ramp at 150 + 40 = 190, so the colour must be full.
    EXPECT_EQ(canvas_.At(540, 960 - 195), (Rgb{255, 255, 255}));
}

// A window renders through the accelerated path: unsnapped geometry and a one-pixel feather. Half
// the canvas size, so each pixel is two canvas units.
TEST(PainterAccelerated, FillsTheSameShapesWithoutSeams) {
    const testing::OffscreenWindow window(540, 960);
    if (window.Window() == nullptr) TARVOKAN_SKIP_WITHOUT_DEVICE("no offscreen video: " << window.Error());
    {
        // The inner block ends before the window's scope does: the painter is destroyed first,
        // then the target whose renderer it uses, and the window last.
        std::string error;
        auto target = RenderTarget::CreateForWindow(window.Window(), error);
        ASSERT_NE(target, nullptr) << error;
        Painter painter(target->Renderer());
        // A software renderer would take the other path and prove nothing about this one.
        if (painter.IsSoftware()) TARVOKAN_SKIP_WITHOUT_DEVICE("no accelerated renderer here");
        std::vector<Uint32> pixels(540 * 960);
        for (const Color color : {Color::FromHex(0xe63946), Color::FromHex(0x9b5de5, 0.5f)}) {
            for (const ShapeCase& shape : Shapes()) {
                painter.Clear(Color::FromHex(0x000000));
                shape.draw(painter, color);
                // Drawing the painter still holds must reach the renderer before the pixels are
                // read.
                painter.Flush();
                ASSERT_EQ(
                    SDL_RenderReadPixels(target->Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), 540 * 4),
                    0)
                    << SDL_GetError();
                const Rgb inside = ToRgb(Color{color.r * color.a, color.g * color.a, color.b * color.a, 1.0f});
                int wrongInside = 0;
                int touchedOutside = 0;
                int tooBright = 0;
                for (int y = 0; y < 960; ++y) {
                    for (int x = 0; x < 540; ++x) {
                        const Uint32 value = pixels[static_cast<std::size_t>(y * 540 + x)];
                        // Each pixel is one 32-bit value with red in bits 16 to 23, green in 8 to
                        // 15 and blue in the lowest eight: 0xe63946 gives 230, 57 and 70.
                        const Rgb pixel{static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
                                        static_cast<int>(value & 0xff)};
                        // Pixel x covers canvas units 2x to 2x + 2, so its centre is at 2x + 1,
                        // and the last column, 539, is measured at 1079.
                        const float distance =
                            shape.distance({2.0f * static_cast<float>(x) + 1.0f, 2.0f * static_cast<float>(y) + 1.0f});
                        // The margin is in canvas units, so 3 is one and a half window pixels.
                        if (distance < -3.0f && !Near(pixel, inside, 2)) ++wrongInside;
                        if (distance > 3.0f && pixel != Rgb{0, 0, 0}) ++touchedOutside;
                        if (pixel.r > inside.r + 2 || pixel.g > inside.g + 2 || pixel.b > inside.b + 2) ++tooBright;
                    }
                }
                EXPECT_EQ(wrongInside, 0) << shape.name << " alpha " << color.a;
                EXPECT_EQ(touchedOutside, 0) << shape.name << " alpha " << color.a;
                EXPECT_EQ(tooBright, 0) << shape.name << " alpha " << color.a;
            }
        }
    }
}

}  // namespace
}  // namespace tarvokan::app
