// The window's one event pump, as the game and the showcase both read it: events pushed on SDL's own
// queue, one frame's worth at a time.
#include "app/WindowEvents.h"

#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/MemorySaveStore.h"
#include "harness/TestGame.h"
#include "scene/ShowcaseBuilder.h"
#include "services/HouseAdProvider.h"

namespace tarvokan::app {
namespace {

// A left-button event at (x, y), with the state field made to agree with the type. The default
// which of 0 stands for a plain mouse; SDL_TOUCH_MOUSEID marks a mouse event SDL made from a
// touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Only the precise amount is filled in. The whole-notch y stays 0 from the zeroed event, so a pump
// that read y alone would see no scroll from these.
SDL_Event Wheel(float notches, Uint32 direction) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = notches;
    event.wheel.direction = direction;
    return event;
}

SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// Pumps a scene of either kind on a headless front end; the controllers stay closed.
class WindowEventsTest : public ::testing::TestWithParam<SceneKind> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops what starting SDL or an earlier test left queued, so the first frame holds just
        // the events a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (GetParam() == SceneKind::Game) {
            game_.Start();
            scene_ = &game_.scene();
        } else {
            // The showcase is built from the services of a TestGame that is not started here, plus
            // the fixture's own store and ads. It is a later member than these, so it is destroyed
            // before them.
            showcase_ = BuildFusionShowcase(SceneServices{store_, game_.clock, game_.haptics, game_.notifications,
                                                          game_.analytics, ads_, game_.log, game_.audio, game_.content,
                                                          ServiceSettings{}, {}, 1});
            showcase_->Start();
            scene_ = showcase_.get();
        }
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // One frame's events through the pump, after the frame's start as the loop does it.
    bool Pump(const std::vector<SDL_Event>& events) {
        // The scroll and button edges read after a pump are those of this frame alone, so the last
        // frame's must be put away before new events arrive.
        scene_->input.BeginFrame();
        for (SDL_Event event : events) SDL_PushEvent(&event);
        bool touched = false;
        return PumpWindowEvents(*scene_, frontEnd_, pads_, state_, touched);
    }
    const engine::Input& Input() const { return scene_->input; }

    harness::TestGame game_;
    engine::MemorySaveStore store_;
    HouseAdProvider ads_{HouseAdSettings{false, HouseAdFailure::None}, game_.log};
    std::unique_ptr<Scene> showcase_;
    // Points into game_ or at showcase_, whichever SetUp started, and owns nothing.
    Scene* scene_ = nullptr;
    FrontEnd frontEnd_;
    Gamepads pads_{game_.log};
    WindowEventState state_;
};

// The points are read against a canvas of 1080 by 1920: (540, 960) is its middle, y 1930 lies
// below the last row, and x 1080 is the first column past the right edge, as columns run from 0 to
// 1079.
TEST_P(WindowEventsTest, PressesCountOnlyOnTheCanvasAndATapWithinOneFrameIsHeldForIt) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> frame;
        bool held;  // the left button held once the frame's events are in
    };
    const Case cases[] = {
        {"a press on the canvas", {MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960)}, true},
        {"a press in the letterbox below it", {MouseButton(SDL_MOUSEBUTTONDOWN, 540, 1930)}, false},
        {"a press right of it", {MouseButton(SDL_MOUSEBUTTONDOWN, 1080, 960)}, false},
        {"the mouse press SDL makes of a touch", {MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_TOUCH_MOUSEID)}, false},
        {"a press and its release in one frame",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960), MouseButton(SDL_MOUSEBUTTONUP, 540, 960)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Pump(c.frame));
        EXPECT_EQ(Input().GetMouseButton(0), c.held);
        // Whatever was held is let go, a frame later for the quick tap.
        ASSERT_TRUE(Pump({MouseButton(SDL_MOUSEBUTTONUP, 540, 960)}));
        // Must hold before the next case, which would otherwise start with the button already
        // down.
        EXPECT_FALSE(Input().GetMouseButton(0));
    }
    // The quick tap's release comes on its own next frame, with no event of that frame.
    ASSERT_TRUE(Pump({MouseButton(SDL_MOUSEBUTTONDOWN, 300, 500), MouseButton(SDL_MOUSEBUTTONUP, 300, 500)}));
    ASSERT_TRUE(Pump({}));
    EXPECT_TRUE(Input().GetMouseButtonUp(0));
    EXPECT_FALSE(Input().GetMouseButton(0));
}

// Notches of 1.5 and 1.0 in one frame add up to 2.5. The flipped notch of 1.0 then reads -1.0 and
// not 1.5, so its sign is turned and the earlier frame's sum is gone.
TEST_P(WindowEventsTest, EveryWheelEventOfAFrameCountsInItsDirection) {
    ASSERT_TRUE(Pump({Wheel(1.5f, SDL_MOUSEWHEEL_NORMAL), Wheel(1.0f, SDL_MOUSEWHEEL_NORMAL)}));
    EXPECT_FLOAT_EQ(Input().ScrollDelta(), 2.5f);
    ASSERT_TRUE(Pump({Wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED)}));
    EXPECT_FLOAT_EQ(Input().ScrollDelta(), -1.0f);
}

TEST_P(WindowEventsTest, FocusAndPauseReachTheSceneAndAQuitClosesTheWindow) {
    std::vector<Scene::Lifecycle> heard;
    // Declared after heard, so it is destroyed first, while the vector its handler writes to is
    // still there.
    const engine::Subscription listening =
        scene_->OnLifecycle.Subscribe([&heard](Scene::Lifecycle change) { heard.push_back(change); });
    ASSERT_TRUE(Pump({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED),
                      Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}));
    EXPECT_EQ(heard, (std::vector<Scene::Lifecycle>{Scene::Lifecycle::FocusLost, Scene::Lifecycle::Paused,
                                                     Scene::Lifecycle::Resumed, Scene::Lifecycle::FocusGained}));
    EXPECT_FALSE(state_.minimised);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Pump({quit}));
}

// Runs each test once per scene kind. The names from the lambda end the test names in /Game or
// /Showcase, where gtest would otherwise put a bare index.
INSTANTIATE_TEST_SUITE_P(BothScenes, WindowEventsTest, ::testing::Values(SceneKind::Game, SceneKind::Showcase),
                         [](const ::testing::TestParamInfo<SceneKind>& info) {
                             return info.param == SceneKind::Game ? "Game" : "Showcase";
                         });

}  // namespace
}  // namespace tarvokan::app
