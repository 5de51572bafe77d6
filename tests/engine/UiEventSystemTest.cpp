/*
 * Drives UiEventSystem with made-up input frames over small widget trees and checks which widget
 * catches a press, whether that press ends as a click, and how far a list scrolls. The two
 * fixtures each own a tree, an Input and counters fed by button signals, and every Send is one
 * whole frame, so a tap takes a Began frame and then an Ended one. The last test instead alters a
 * single tree step by step and compares HitTest with HitTestByWalk after each change. Canvas y
 * grows downwards, so a finger moving up has a negative delta and raises scrollOffset.
 */
#include "engine/UiEventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
    // Local positions count from the parent's pivot point, not from the canvas origin. A row
    // wanted at (150, 900) in a list whose pivot is at (100, 800) gets (50, 100). The parent's
    // scale is not divided out, so the result lands on the rectangle only under unscaled parents.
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
        // Puts the darkening in front of the game's canvas, so the mask is asked first and the
        // button gets a press only where the mask declines it.
        tutorial_.sortOrder = 5;
        mask_.hole = &button_;
        subscription_ = button_.onClick.Subscribe([this] { ++clicks_; });
    }

    // One frame with finger 0 at `position` in `phase`.
    void Send(glm::vec2 position, TouchPhase phase) {
        // The touch lives on this stack frame, so it is handed over and processed before the
        // function returns.
        const Touch touch{0, position, glm::vec2{0.0f}, phase};
        input_.BeginFrame();
        input_.SetTouches(&touch, 1);
        events_.Process(input_);
    }
    // One frame with the mouse at `position` and no touch.
    void Hover(glm::vec2 position) {
        input_.BeginFrame();
        // Drops the finger of an earlier Send, leaving the mouse as the only pointer in this
        // frame.
        input_.SetTouches(nullptr, 0);
        input_.SetMousePosition(position);
        events_.Process(input_);
    }

    // Members are initialised in this order, whatever the constructor's list says. The root needs
    // the registry, each Add needs its parent, and the event system takes the root, so moving a
    // declaration can make an initialiser use an object not yet built.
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
    // Declared last and so destroyed first, while the counter its callback writes to and the tree
    // holding the button still exist.
    Subscription subscription_;
};

TEST_F(CutoutMaskHitTest, TheHoleLetsThePressThroughAndTheDarknessStopsItButNotTheWorld) {
    enum class Catcher { Button, Mask, Image, Nothing };
    // `catcher` and `overUi` are separate expectations because the mask takes the press away from
    // widgets below, yet does not count as UI for the world.
    struct Case {
        std::string name;
        bool circle;
        bool hole;
        glm::vec2 point;
        Catcher catcher;
        bool overUi;
    };
    // The hole is the button's rectangle, x 200 to 500 and y 600 to 800. Point (202, 602) lies
    // inside that rectangle but in its rounded-off corner, so the mask keeps it. For the circle,
    // (205, 700) is 145 from the centre and still open, so the shape reaches further than half the
    // height, 100; (210, 610) is about 166 away and closed.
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
        // The casts give the branches one common type; pointers to sibling widget classes have
        // none by themselves.
        const Widget* expected = c.catcher == Catcher::Button  ? static_cast<const Widget*>(&button_)
                                 : c.catcher == Catcher::Mask  ? static_cast<const Widget*>(&mask_)
                                 : c.catcher == Catcher::Image ? static_cast<const Widget*>(&image_)
                                                               : nullptr;
        EXPECT_EQ(events_.HitTest(c.point), expected);
        Send(c.point, TouchPhase::Began);
        // PressedBy and IsPointerOverUI are asked between the two frames, while the finger is
        // still down.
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
    // The finger slides from the button to (700, 300), where only the mask lies. The pointer query
    // follows the present position, and the release there must not reach the button that took the
    // press.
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
    // The canvas is enabled again first, so this checks hiding the mask by itself rather than
    // through its canvas.
    mask_.SetActive(false);
    EXPECT_EQ(events_.HitTest({700, 300}), nullptr);
}

// A list: a scroll view with a button and a toggle on its content. The engine only moves the offset;
// the list's owner would move the content by it, so here the widgets stay where they are.
class DragOnAList : public ::testing::Test {
protected:
    DragOnAList()
        : root_(registry_, "root"),
          game_(Add<Canvas>(root_, {0, 0, 1080, 1920})),
          list_(Add<ScrollView>(game_, {100, 200, 800, 1000})),
          button_(Add<Button>(list_, {300, 400, 200, 100})),
          toggle_(Add<Toggle>(list_, {300, 700, 200, 100})),
          events_(root_) {
        root_.size = {1080.0f, 1920.0f};
        root_.pivot = {0.0f, 0.0f};
        clickSubscription_ = button_.onClick.Subscribe([this] { ++clicks_; });
        releaseSubscription_ = button_.onRelease.Subscribe([this] { ++releases_; });
    }

    // One frame with finger 0 at `position` in `phase`, its delta from the frame before.
    void Send(glm::vec2 position, TouchPhase phase) {
        // The delta needs the previous position, so `last_` is updated only afterwards. A Began
        // frame reports zero, which keeps the jump from an earlier path's end out of the
        // scrolling.
        const Touch touch{0, position, phase == TouchPhase::Began ? glm::vec2{0.0f} : position - last_, phase};
        last_ = position;
        input_.BeginFrame();
        input_.SetTouches(&touch, 1);
        events_.Process(input_);
    }

    ObjectRegistry registry_;
    Canvas root_;
    Canvas& game_;
    ScrollView& list_;
    Button& button_;
    Toggle& toggle_;
    UiEventSystem events_;
    Input input_;
    glm::vec2 last_{0.0f};
    int clicks_ = 0;
    int releases_ = 0;
    Subscription clickSubscription_;
    Subscription releaseSubscription_;
};

TEST_F(DragOnAList, ATouchThatMovedPastTheThresholdIsADragAndNeverAClick) {
    struct Case {
        std::string name;
        bool scrollEnabled;
        // Offsets from the widget's centre, one a frame: the first presses, the last releases.
        std::vector<glm::vec2> path;
        bool clicks;
        float offset;
    };
    const float inside = UiEventSystem::kDragThreshold - 2.0f;
    const float past = UiEventSystem::kDragThreshold + 2.0f;
    // The wobble ends about 0.85 of `inside` from the press, though its two legs add up to about
    // 1.72 of it, so distance from the press decides, not length travelled. The flick from the
    // button's centre at y 450 ends at 150, above the list's top at 200, and still scrolls the
    // full 300. In the last case x stays within 60 of the centre of a button 200 wide, so leaving
    // the widget is not what cancels the click.
    const std::vector<Case> cases = {
        {"a still tap", true, {{0, 0}, {0, 0}}, true, 0.0f},
        {"a tap that wobbles within the threshold", true, {{0, 0}, {0, -inside}, {inside * 0.6f, -inside * 0.6f}},
         true, 0.0f},
        {"just past the threshold", true, {{0, 0}, {0, -past}, {0, -past}}, false, past},
        {"just past it sideways, scrolling nothing", true, {{0, 0}, {past, 0}, {past, 0}}, false, 0.0f},
        {"away and back over the widget", true, {{0, 0}, {0, -80}, {0, 0}, {0, 0}}, false, 0.0f},
        {"away and back with scrolling off", false, {{0, 0}, {0, -80}, {0, 0}, {0, 0}}, false, 0.0f},
        {"a flick released in the frame it moved", true, {{0, 0}, {0, -300}}, false, 300.0f},
        {"along a wide button with scrolling off", false, {{0, 0}, {-60, 0}, {60, 0}}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list_.scrollEnabled = c.scrollEnabled;
        // Both widgets run the same paths, since a drag has to cancel the toggle's flip just as it
        // cancels the button's click.
        for (Widget* widget : {static_cast<Widget*>(&button_), static_cast<Widget*>(&toggle_)}) {
            list_.scrollOffset = 0.0f;
            clicks_ = 0;
            releases_ = 0;
            // Starting from on, a click shows as off, hence the negated expectation below.
            toggle_.isOn = true;
            const glm::vec2 centre = widget->CanvasRect().Center();
            for (std::size_t i = 0; i < c.path.size(); ++i) {
                const TouchPhase phase = i == 0 ? TouchPhase::Began
                                         : i + 1 == c.path.size() ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                Send(centre + c.path[i], phase);
            }
            if (widget == &button_) {
                EXPECT_EQ(clicks_, c.clicks ? 1 : 0) << "button";
                EXPECT_EQ(releases_, 1) << "the press ends either way";
            } else {
                EXPECT_EQ(toggle_.isOn, !c.clicks) << "toggle";
            }
            EXPECT_FLOAT_EQ(list_.scrollOffset, c.offset);
        }
    }
}

TEST_F(DragOnAList, TheListFollowsTheFingerOnceItIsADrag) {
    const glm::vec2 centre = button_.CanvasRect().Center();
    Send(centre, TouchPhase::Began);
    Send(centre + glm::vec2(0, -10), TouchPhase::Moved);
    EXPECT_FLOAT_EQ(list_.scrollOffset, 0.0f) << "still a tap";
    // Crossing the threshold applies the full 50 from the press, including the 10 that was held
    // back while it could still be a tap. Later frames add only their own delta, so moving back by
    // 5 gives 45.
    Send(centre + glm::vec2(0, -50), TouchPhase::Moved);
    EXPECT_FLOAT_EQ(list_.scrollOffset, 50.0f) << "the whole way so far";
    Send(centre + glm::vec2(0, -45), TouchPhase::Moved);
    EXPECT_FLOAT_EQ(list_.scrollOffset, 45.0f);
    Send(centre + glm::vec2(0, -45), TouchPhase::Ended);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(DragOnAList, TheWheelScrollsTheListUnderTheMouseOnly) {
    struct Case {
        std::string name;
        glm::vec2 mouse;
        float notches;
        bool scrollEnabled;
        float offset;
    };
    const float step = UiEventSystem::kWheelScrollStep;
    // A negative notch count raises the offset. One notch away from zero offset gives minus one
    // step, so the event system sets no lower limit here. The second point lies on the button, and
    // the wheel must still find the list around it.
    const Case cases[] = {
        {"towards the player over the list", {150, 300}, -2.0f, true, 2.0f * step},
        {"away over a button on the list", {400, 450}, 1.0f, true, -step},
        {"outside the list", {50, 100}, -1.0f, true, 0.0f},
        {"with scrolling off", {150, 300}, -1.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list_.scrollOffset = 0.0f;
        list_.scrollEnabled = c.scrollEnabled;
        input_.BeginFrame();
        input_.SetTouches(nullptr, 0);
        input_.SetMousePosition(c.mouse);
        input_.SetScrollDelta(c.notches);
        events_.Process(input_);
        EXPECT_FLOAT_EQ(list_.scrollOffset, c.offset);
    }
}

// The hit test keeps a flat list of the widgets that catch the pointer; after every kind of change to
// the tree it must answer as a walk over the whole tree does, everywhere on the canvas.
TEST(HitTestList, AfterEachKindOfChangeATapHitsWhatAWalkOverTheTreeHits) {
    ObjectRegistry registry;
    Canvas root(registry, "root");
    root.size = {1080.0f, 1920.0f};
    root.pivot = {0.0f, 0.0f};
    Canvas& game = Add<Canvas>(root, {0, 0, 1080, 1920});
    Image& panel = Add<Image>(game, {100, 100, 500, 500});
    Button& ok = Add<Button>(panel, {200, 200, 200, 100});
    ScrollView& list = Add<ScrollView>(game, {100, 800, 800, 600});
    Button& row = Add<Button>(list, {150, 900, 300, 100});
    Toggle& rowToggle = Add<Toggle>(list, {500, 900, 300, 100});
    // The walk skips what hangs under an object that is no widget; so must the list.
    SceneObject& holder = game.AddChild<SceneObject>("holder");
    // Built without Add, which takes a Widget parent. Its local position becomes a canvas position
    // only in the last step, when it moves under the game's canvas.
    Button& underPlainObject = holder.AddChild<Button>("underPlainObject");
    underPlainObject.size = {200.0f, 200.0f};
    underPlainObject.localPosition = {800.0f, 200.0f, 0.0f};
    Canvas& popup = Add<Canvas>(root, {0, 0, 1080, 1920});
    popup.sortOrder = 3;
    Image& card = Add<Image>(popup, {300, 300, 500, 500});
    Button& cardButton = Add<Button>(card, {400, 400, 200, 100});
    card.SetActive(false);
    Button* added = nullptr;
    UiEventSystem events(root);
    Input input;

    struct Step {
        std::string name;
        std::function<void()> change;
        glm::vec2 point;
        // A function rather than a pointer, because one expected widget does not exist until its
        // step has run.
        std::function<const Widget*()> hit;
    };
    const auto at = [](const Widget* widget) { return [widget] { return widget; }; };
    // Changes pile up, so each point depends on all earlier steps and reordering them breaks the
    // numbers. Halving the panel about (100, 100) takes the moved ok button to x 150 to 250, y 250
    // to 300; doubling its size stretches it to x 350, y 350, which brings in (320, 280). The
    // toggle keeps its local (400, 100) under the new parent and so covers (550, 150). Moving the
    // list's pivot to half its height shifts its rectangle to y 500 to 1100 while the row stays at
    // 600 to 700, now inside the clip.
    const std::vector<Step> steps = {
        {"as built", [] {}, {300, 250}, at(&ok)},
        {"the panel deactivated", [&] { panel.SetActive(false); }, {300, 250}, at(nullptr)},
        {"the panel active again", [&] { panel.SetActive(true); }, {300, 250}, at(&ok)},
        {"a card shown over the panel", [&] { card.SetActive(true); }, {500, 450}, at(&cardButton)},
        {"the card's canvas disabled", [&] { popup.enabled = false; }, {500, 450}, at(&panel)},
        {"the card's canvas enabled again, sorted under the game", [&] {
             popup.enabled = true;
             popup.sortOrder = -1;
         }, {500, 450}, at(&panel)},
        {"the card's canvas sorted on top again", [&] { popup.sortOrder = 3; }, {500, 450}, at(&cardButton)},
        {"the card moved off the panel", [&] { card.localPosition.x += 400.0f; }, {500, 450}, at(&panel)},
        {"the ok button moved", [&] { ok.localPosition.y += 200.0f; }, {300, 450}, at(&ok)},
        {"the panel scaled to half", [&] { panel.localScale = {0.5f, 0.5f, 1.0f}; }, {200, 275}, at(&ok)},
        {"the ok button grown", [&] { ok.size *= 2.0f; }, {320, 280}, at(&ok)},
        {"the panel letting the pointer through", [&] { panel.SetBlocksPointer(false); }, {120, 120}, at(nullptr)},
        {"a button added over the row", [&] {
             // A later sibling with the same rectangle lies in front of the row. The pointer
             // dangles once the next step destroys the button, so no later step may read it.
             added = &list.AddChild<Button>("added");
             added->size = row.size;
             added->pivot = row.pivot;
             added->localPosition = row.localPosition;
         }, {300, 950}, [&] { return added; }},
        {"that button destroyed", [&] { list.DestroyChild(*added); }, {300, 950}, at(&row)},
        {"the panel catching the pointer again", [&] { panel.SetBlocksPointer(true); }, {120, 120}, at(&panel)},
        {"the toggle moved to the card's canvas", [&] { rowToggle.SetParent(popup); }, {550, 150}, at(&rowToggle)},
        {"the row moved outside its list's clip", [&] { row.localPosition.y -= 300.0f; }, {300, 650}, at(nullptr)},
        {"the list's rectangle reaching up over the row", [&] { list.pivot.y = 0.5f; }, {300, 650}, at(&row)},
        {"the button under a plain object moved to the game's canvas", [&] { underPlainObject.SetParent(game); },
         {800, 200}, at(&underPlainObject)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Asked straight after the change with no Process between, so HitTest itself has to notice
        // that the tree differs.
        EXPECT_EQ(events.HitTest(step.point), step.hit());
        // The grid has 36 by 64 points; counting mismatches gives one failure for a step instead
        // of thousands.
        int disagreements = 0;
        for (float y = 5.0f; y < 1920.0f; y += 30.0f) {
            for (float x = 5.0f; x < 1080.0f; x += 30.0f) {
                if (events.HitTest({x, y}) != events.HitTestByWalk({x, y})) ++disagreements;
            }
        }
        EXPECT_EQ(disagreements, 0);
        // A tap goes through the same list.
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            const Touch touch{0, step.point, glm::vec2{0.0f}, phase};
            input.BeginFrame();
            input.SetTouches(&touch, 1);
            events.Process(input);
            if (phase == TouchPhase::Began) {
                EXPECT_EQ(events.PressedBy(0), step.hit());
            }
        }
    }
}

}  // namespace
}  // namespace tarvokan::engine
