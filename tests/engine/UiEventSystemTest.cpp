#include "engine/UiEventSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/CutoutMaskUI.h"

namespace tarvokan::engine {
namespace {

// Places a widget at a canvas rectangle, whatever its parent.
template <class T>
T& Add(Widget& parent, Rect rect) {
    T& widget = parent.AddChild<T>("widget");
    widget.size = {rect.w, rect.h};
    widget.pivot = {0.0f, 0.0f};
    const glm::vec2 origin = parent.CanvasPivotPoint();
    widget.localPosition = {rect.x - origin.x, rect.y - origin.y, 0.0f};
    return widget;
}

// A button and an image on the game's canvas; above them the tutorial's darkening over the top of the
// screen, its hole over the button.
class CutoutMaskHitTest : public ::testing::Test {
protected:
    CutoutMaskHitTest()
        : root_(registry_, "root"),
          game_(Add<Canvas>(root_, {0, 0, 1080, 1920})),
          tutorial_(Add<Canvas>(root_, {0, 0, 1080, 1920})),
          button_(Add<Button>(game_, {200, 600, 300, 200})),
          image_(Add<Image>(game_, {700, 1500, 300, 300})),
          mask_(Add<CutoutMaskUI>(tutorial_, {0, 0, 1080, 1400})),
          events_(root_) {
        root_.size = {1080.0f, 1920.0f};
        root_.pivot = {0.0f, 0.0f};
        tutorial_.sortOrder = 5;
        mask_.hole = &button_;
        subscription_ = button_.onClick.Subscribe([this] { ++clicks_; });
    }

    // One frame with finger 0 at `position` in `phase`.
    void Send(glm::vec2 position, TouchPhase phase) {
        const Touch touch{0, position, glm::vec2{0.0f}, phase};
        input_.BeginFrame();
        input_.SetTouches(&touch, 1);
        events_.Process(input_);
    }
    // One frame with the mouse at `position` and no touch.
    void Hover(glm::vec2 position) {
        input_.BeginFrame();
        input_.SetTouches(nullptr, 0);
        input_.SetMousePosition(position);
        events_.Process(input_);
    }

    ObjectRegistry registry_;
    Canvas root_;
    Canvas& game_;
    Canvas& tutorial_;
    Button& button_;
    Image& image_;
    CutoutMaskUI& mask_;
    UiEventSystem events_;
    Input input_;
    int clicks_ = 0;
    Subscription subscription_;
};

TEST_F(CutoutMaskHitTest, TheHoleLetsThePressThroughAndTheDarknessStopsItButNotTheWorld) {
    enum class Catcher { Button, Mask, Image, Nothing };
    struct Case {
        std::string name;
        bool circle;
        bool hole;
        glm::vec2 point;
        Catcher catcher;
        bool overUi;
    };
    const Case cases[] = {
        {"centre of a rounded hole", false, true, {350, 700}, Catcher::Button, true},
        {"just inside the hole's straight edge", false, true, {202, 700}, Catcher::Button, true},
        {"the button's corner, cut off by the hole's radius", false, true, {202, 602}, Catcher::Mask, false},
        {"the darkness beside the hole", false, true, {700, 300}, Catcher::Mask, false},
        {"centre of a circle hole", true, true, {350, 700}, Catcher::Button, true},
        {"near the circle's side", true, true, {205, 700}, Catcher::Button, true},
        {"the corner of a circle hole's rectangle", true, true, {210, 610}, Catcher::Mask, false},
        {"no hole at all", false, false, {350, 700}, Catcher::Mask, false},
        {"an image the darkness does not cover", false, true, {850, 1650}, Catcher::Image, true},
        {"the world beneath nothing", false, true, {500, 1700}, Catcher::Nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mask_.holeIsCircle = c.circle;
        mask_.hole = c.hole ? &button_ : nullptr;
        clicks_ = 0;
        const Widget* expected = c.catcher == Catcher::Button  ? static_cast<const Widget*>(&button_)
                                 : c.catcher == Catcher::Mask  ? static_cast<const Widget*>(&mask_)
                                 : c.catcher == Catcher::Image ? static_cast<const Widget*>(&image_)
                                                               : nullptr;
        EXPECT_EQ(events_.HitTest(c.point), expected);
        Send(c.point, TouchPhase::Began);
        EXPECT_EQ(events_.PressedBy(0), expected);
        EXPECT_EQ(events_.IsPointerOverUI(0), c.overUi);
        Send(c.point, TouchPhase::Ended);
        EXPECT_EQ(clicks_, c.catcher == Catcher::Button ? 1 : 0);
        Hover(c.point);
        EXPECT_EQ(events_.IsMouseOverUI(), c.overUi);
    }
}

TEST_F(CutoutMaskHitTest, APressThatLeavesTheHoleDoesNotClick) {
    Send({350, 700}, TouchPhase::Began);
    ASSERT_EQ(events_.PressedBy(0), &button_);
    Send({700, 300}, TouchPhase::Moved);
    EXPECT_FALSE(events_.IsPointerOverUI(0)) << "over the darkness the world may hear the drag";
    Send({700, 300}, TouchPhase::Ended);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(CutoutMaskHitTest, AHiddenMaskCatchesNothing) {
    tutorial_.enabled = false;
    EXPECT_EQ(events_.HitTest({202, 602}), &button_);
    EXPECT_EQ(events_.HitTest({700, 300}), nullptr);
    tutorial_.enabled = true;
    mask_.SetActive(false);
    EXPECT_EQ(events_.HitTest({700, 300}), nullptr);
}

}  // namespace
}  // namespace tarvokan::engine
