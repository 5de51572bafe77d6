#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "HeadlessCanvas.h"
#include "LayoutRig.h"
#include "platform/DrawStack.h"
#include "platform/LayoutCheck.h"
#include "platform/RenderTarget.h"
#include "engine/CutoutMaskUI.h"
#include "core/WidgetPaths.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using engine::Rect;

const Color kJungle = Color::FromHex(0x1f3b2d);
const Color kPanel = Color::FromHex(0x264653);
const Color kYellow = Color::FromHex(0xffd166);
const Color kWhite = Color::FromHex(0xffffff);

// A small screen that has each kind of finding once, beside the look-alikes that are no fault.
class LayoutCheckTest : public ::testing::Test {
protected:
    LayoutCheckTest() : root_(registry_, "root") {
        root_.size = {1080.0f, 1920.0f};
        root_.pivot = {0.0f, 0.0f};
    }
    void SetUp() override { ASSERT_TRUE(rig_.Open()); }
    void TearDown() override { rig_.Close(); }

    template <class T>
    T& Add(engine::Widget& parent, const std::string& path, Rect rect, Color color = Color{}) {
        T& widget = testing::AddAt<T>(parent, path, rect, color);
        paths_.Register(path, widget);
        return widget;
    }
    engine::Text& AddText(engine::Widget& parent, const std::string& path, Rect rect, const char* text,
                          Color color = kWhite) {
        auto& label = Add<engine::Text>(parent, path, rect, color);
        label.SetText(text);
        label.fontSize = 34.0f;
        return label;
    }

    // Draws the screen once, watched, and gives back what was printed.
    std::string Check(LayoutCheck& check) {
        check.Begin(7);
        draw_.painter->Clear(kJungle);
        draw_.widgets->Draw(root_);
        check.End();
        return rig_.Printed();
    }

    testing::LayoutRig rig_;
    DrawStack& draw_ = rig_.draw;
    engine::ObjectRegistry registry_;
    engine::Canvas root_;
    WidgetPaths paths_;
};

TEST_F(LayoutCheckTest, AFixtureScreenHasEachKindOfFindingOnceAndNoFalseOnes) {
    // A panel: one text sits well inside it, one runs out of it.
    auto& panel = Add<engine::Image>(root_, "panel", {100, 100, 400, 200}, kPanel);
    AddText(panel, "panel.fits", {120, 120, 300, 60}, "Settings");
    AddText(panel, "panel.runsOut", {380, 220, 300, 60}, "Sound effects");
    // Off the right edge of the canvas, like an income grown past 10k.
    AddText(root_, "income", {1000, 400, 200, 60}, "+11.6k");
    // Two labels that merge, two popups of one kind that may, and a counter declared over its label.
    AddText(root_, "left", {100, 500, 200, 60}, "Lvl. 1");
    AddText(root_, "right", {160, 500, 200, 60}, "Lvl. 1");
    auto& popupA = AddText(root_, "popupA", {600, 500, 200, 60}, "+1 xp");
    auto& popupB = AddText(root_, "popupB", {620, 510, 200, 60}, "+2 xp");
    popupA.layout.popupKind = popupB.layout.popupKind = 1;
    auto& label = AddText(root_, "barLabel", {600, 700, 300, 60}, "Health");
    auto& counter = AddText(root_, "barCounter", {620, 718, 300, 60}, "Health");
    counter.layout.drawnOver = &label;
    // Yellow on yellow; an outlined one on the same yellow is read by its outline, and a fading one at
    // full strength.
    auto& button = Add<engine::Image>(root_, "hatch", {100, 800, 400, 120}, kYellow);
    AddText(button, "hatch.label", {120, 810, 360, 100}, "Hatch!", Color::FromHex(0xffe08a));
    Add<engine::Image>(root_, "outlinedBack", {580, 790, 440, 120}, kYellow);
    AddText(root_, "outlined", {600, 800, 400, 100}, "LEVEL UP!", kYellow).outlineWidth = 4.0f;
    AddText(root_, "fading", {100, 1000, 300, 60}, "+5 xp", kWhite.WithAlpha(0.2f));
    // A text a later layer hides, and one a modal card hides (not judged, its poor contrast neither).
    AddText(root_, "clock", {600, 1000, 300, 60}, "10:42");
    Add<engine::Image>(root_, "header", {600, 1020, 300, 100}, kPanel);
    AddText(root_, "underCard", {100, 1150, 300, 60}, "hidden", kJungle);
    Add<engine::Image>(root_, "card", {50, 1130, 400, 120}, kPanel).layout.modal = true;
    // A switch whose off track is the panel's near twin, and one that stands out.
    auto& options = Add<engine::Image>(root_, "options", {600, 1150, 400, 300}, kPanel);
    auto& faint = Add<engine::Toggle>(options, "options.faint", {620, 1170, 150, 80}, kYellow);
    faint.isOn = false;
    faint.offColor = kJungle;
    auto& clear = Add<engine::Toggle>(options, "options.clear", {620, 1300, 150, 80}, kYellow);
    clear.isOn = false;
    clear.offColor = Color::FromHex(0x8fa3ab);
    // The tutorial's darkening: what lies outside its hole is not judged, what the hole shows is.
    AddText(root_, "outsideHole", {100, 1500, 300, 60}, "dim", kJungle);
    auto& hole = Add<engine::Image>(root_, "hole", {600, 1480, 400, 120}, Color{0, 0, 0, 0});
    AddText(root_, "inHole", {620, 1500, 300, 60}, "dim too", kJungle);
    auto& mask = Add<engine::CutoutMaskUI>(root_, "mask", {0, 1450, 1080, 200}, Color::FromHex(0x0b1510, 0.7f));
    mask.hole = &hole;
    mask.layout.modal = true;

    LayoutCheck check(draw_, rig_.target->Renderer(), paths_, rig_.out);
    const std::string printed = Check(check);

    EXPECT_EQ(check.FindingsOf(LayoutCheck::Finding::Clipped), 2) << printed;
    EXPECT_NE(printed.find("clipped panel.runsOut \"Sound effects\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("clipped income \"+11.6k\""), std::string::npos) << printed;
    EXPECT_EQ(check.FindingsOf(LayoutCheck::Finding::Overlap), 1) << printed;
    EXPECT_NE(printed.find("overlap left \"Lvl. 1\""), std::string::npos) << printed;
    EXPECT_EQ(check.FindingsOf(LayoutCheck::Finding::Contrast), 3) << printed;
    EXPECT_NE(printed.find("contrast hatch.label"), std::string::npos) << printed;
    EXPECT_NE(printed.find("contrast options.faint"), std::string::npos) << printed;
    EXPECT_NE(printed.find("contrast inHole"), std::string::npos) << printed;
    EXPECT_EQ(check.FindingsOf(LayoutCheck::Finding::Covered), 1) << printed;
    EXPECT_NE(printed.find("covered clock \"10:42\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("drawn over by header"), std::string::npos) << printed;
    EXPECT_EQ(check.Findings(), 7) << printed;
    // Every text but the two a modal hides.
    EXPECT_EQ(check.Summary(), "layout: 1 frames, 14 texts, 7 findings");

    // The same faults on the next frame are not told again.
    Check(check);
    EXPECT_EQ(check.Findings(), 7);
    EXPECT_EQ(check.Frames(), 2);
}

// The controller's highlight rounds a control's corners with quarter arcs of a ring: a label beside the
// corner's box, where no arc is drawn, is not covered; the same label beside a whole ring is. What lies
// in the ring's hole is covered by neither.
TEST_F(LayoutCheckTest, AnArcCoversOnlyWhatItSweeps) {
    const struct {
        const char* name;
        float amount;  // of a turn
        int covered;
    } cases[] = {{"quarter", 94.0f / 360.0f, 0}, {"whole", 1.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Canvas root(registry_, "root");
        root.size = {1080.0f, 1920.0f};
        root.pivot = {0.0f, 0.0f};
        WidgetPaths paths;
        auto& label = testing::AddAt<engine::Text>(root, "label", {520, 1760, 120, 50}, kWhite);
        label.SetText("DINOSAURS");
        label.fontSize = 34.0f;
        paths.Register("label", label);
        // Inside the ring's hole, within the box of the quarter yet clear of its band.
        auto& inner = testing::AddAt<engine::Text>(root, "inner", {690, 1740, 40, 30}, kWhite);
        inner.SetText("x");
        inner.fontSize = 20.0f;
        paths.Register("inner", inner);
        // From the top clockwise to the right: the box's top-right quarter, clear of the label.
        auto& corner = testing::AddAt<engine::Image>(root, "corner", {600, 1700, 160, 160}, kYellow);
        corner.shape = engine::Shape::Ring;
        corner.thickness = 8.0f;
        corner.fillMethod = engine::FillMethod::Radial;
        corner.fillOrigin = -2.0f;
        corner.fillAmount = c.amount;
        paths.Register("corner", corner);

        LayoutCheck check(draw_, rig_.target->Renderer(), paths, rig_.out);
        check.Begin(1);
        draw_.painter->Clear(kJungle);
        draw_.widgets->Draw(root);
        check.End();
        EXPECT_EQ(check.FindingsOf(LayoutCheck::Finding::Covered), c.covered) << rig_.Printed();
    }
}

TEST_F(LayoutCheckTest, ContrastRatiosFollowTheWcagFormula) {
    EXPECT_NEAR(LayoutCheck::ContrastRatio(kWhite, Color::FromHex(0x000000)), 21.0f, 0.01f);
    EXPECT_NEAR(LayoutCheck::ContrastRatio(kWhite, kWhite), 1.0f, 0.001f);
    // The ad card's body and the settings' old off track, as measured by hand.
    EXPECT_NEAR(LayoutCheck::ContrastRatio(kWhite, Color::FromHex(0x3a86ff)), 3.48f, 0.01f);
    EXPECT_LT(LayoutCheck::ContrastRatio(kJungle, kPanel), 1.3f);
    EXPECT_GE(LayoutCheck::ContrastRatio(Color::FromHex(0x8fa3ab), kPanel), 3.0f);
}

}  // namespace
}  // namespace tarvokan::app
