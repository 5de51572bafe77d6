// Game controllers through SDL's own game controller API, driven by SDL's virtual joysticks: plugged
// in, pressed, held, unplugged mid-press, two at once, and one that is no game controller.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Gamepads.h"
#include "core/Options.h"
#include "dinosaurs/DinoUI.h"
#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"
#include "ui/FocusNavigator.h"
#include "ui/UIManager.h"

namespace tarvokan::app {
namespace {

// One virtual joystick, a game controller unless told otherwise; its buttons and axes are numbered as
// SDL's game controller names them.
class VirtualPad {
public:
    explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        joystick_ = SDL_JoystickOpen(index);
        id_ = SDL_JoystickInstanceID(joystick_);
        // At rest as a real one rests: the triggers' raw axes all the way out.
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
    }
    void Unplug() {
        if (joystick_ == nullptr) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // The device index of a virtual joystick is where it stands among all joysticks now.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        }
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

class Controllers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pads.Open()) GTEST_SKIP() << "no game controller subsystem: " << SDL_GetError();
    }
    // The window's queue, as the game's loop empties it, then the frame's asks.
    PadFrame Frame(float seconds = 1.0f / 60.0f) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) pads.HandleEvent(event);
        return pads.TakeFrame(seconds);
    }

    engine::DebugLog log;
    Gamepads pads{log};
};

TEST_F(Controllers, ButtonsPadAndStickBecomeTheFramesAsks) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    Frame();
    ASSERT_EQ(pads.Count(), 1);

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Frame().pressDown);
    EXPECT_FALSE(Frame().Any());
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(Frame().pressUp);
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Frame().back);
    pad.Button(SDL_CONTROLLER_BUTTON_B, false);
    Frame();

    // A held direction steps once, then again after the delay, then at the repeat period.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(Frame(0.1f).moveY, 1);
    EXPECT_EQ(Frame(0.2f).moveY, 0);
    EXPECT_EQ(Frame(0.25f).moveY, 1);
    EXPECT_EQ(Frame(0.05f).moveY, 0);
    EXPECT_EQ(Frame(0.05f).moveY, 1);
    // A stall of seconds repeats once, not once for every period it missed.
    EXPECT_EQ(Frame(5.0f).moveY, 1);
    EXPECT_EQ(Frame(0.01f).moveY, 0);
    EXPECT_EQ(Frame(0.1f).moveY, 0);
    EXPECT_EQ(Frame(0.02f).moveY, 1);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_EQ(Frame().moveY, 0);

    // The stick steps past its threshold, and a wobble about it does not step again.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    EXPECT_EQ(Frame().moveX, 1);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);
    EXPECT_EQ(Frame().moveX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    EXPECT_EQ(Frame().moveX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(Frame().moveY, -1);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();

    // At rest the triggers turn nothing; fully down the right one shows what is below, the left above.
    EXPECT_EQ(Frame(0.5f).scroll, 0.0f);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_NEAR(Frame(0.5f).scroll, -0.5f * FocusNavigator::kTriggerNotchesPerSecond, 1e-3);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_NEAR(Frame(0.25f).scroll, 0.25f * FocusNavigator::kTriggerNotchesPerSecond, 1e-3);
    // Barely touched, inside the dead zone, it reads nothing.
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -30000);
    EXPECT_EQ(Frame(0.5f).scroll, 0.0f);
}

TEST_F(Controllers, OnePressAtATimeAndAnUnpluggedPressIsLetGo) {
    VirtualPad first;
    VirtualPad second;
    ASSERT_TRUE(first.Attached() && second.Attached()) << SDL_GetError();
    Frame();
    ASSERT_EQ(pads.Count(), 2);

    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Frame().pressDown);
    // The second's A neither presses again nor lets the first's press go.
    second.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_FALSE(Frame().pressDown);
    second.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(Frame().pressUp);
    // Both steer the one focus.
    second.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Frame().moveX, -1);

    // Pulled out with A down: the press ends, canceled, and nothing of it stays.
    first.Unplug();
    const PadFrame gone = Frame();
    EXPECT_TRUE(gone.pressCanceled);
    EXPECT_FALSE(gone.pressUp);
    EXPECT_EQ(pads.Count(), 1);
    second.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Frame().pressDown);
}

TEST_F(Controllers, AJoystickThatIsNoGameControllerIsLeftAlone) {
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN);
    ASSERT_TRUE(stick.Attached()) << SDL_GetError();
    Frame();
    EXPECT_EQ(pads.Count(), 0);
}

TEST_F(Controllers, AHeldStickReadsWithoutAllocating) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    Frame();
    tarvokan::testing::AllocationScope scope;
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(scope.Allocations(), 0);
}

// The whole way: a virtual controller's buttons into the game, as the loop hands them on.
TEST_F(Controllers, AVirtualControllerPlaysTheRealGame) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    Frame();
    ASSERT_EQ(pads.Count(), 1);
    harness::TestGame game;
    game.Start();
    game.RunFrames(2);
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) game.Pad(Frame());
    };
    const auto press = [&](SDL_GameControllerButton button) {
        pad.Button(button, true);
        run(1);
        pad.Button(button, false);
        run(3);
    };
    // The first push shows the focus, on the menu button; A opens the menu, B closes it.
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(game.scene().focusNavigator->FocusedControl(), &game.Widget("dinoUI.dinoButton"));
    press(SDL_CONTROLLER_BUTTON_A);
    run(20);
    ASSERT_TRUE(game.scene().uiManager->dinoUI->IsShown());
    press(SDL_CONTROLLER_BUTTON_B);
    run(20);
    EXPECT_FALSE(game.scene().uiManager->dinoUI->IsShown());

    // Unplugged with A held on the menu button: the press is let go, nothing stays down, and the
    // button it was held on is not clicked.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    run(2);
    ASSERT_TRUE(game.scene().focusNavigator->IsPressing());
    ASSERT_EQ(game.scene().focusNavigator->FocusedControl(), &game.Widget("dinoUI.dinoButton"));
    pad.Unplug();
    run(20);
    EXPECT_FALSE(game.scene().focusNavigator->IsPressing());
    EXPECT_EQ(game.scene().input.TouchCount(), 0);
    EXPECT_FALSE(game.scene().uiManager->dinoUI->IsShown());
}

}  // namespace
}  // namespace tarvokan::app
