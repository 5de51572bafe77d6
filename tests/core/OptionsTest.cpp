#include <gtest/gtest.h>

#include <string>

#include "core/GameplayManager.h"
#include "core/Options.h"
#include "core/Scene.h"
#include "engine/AnimatorParameters.h"
#include "harness/TestGame.h"
#include "tutorial/TutorialStep.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

constexpr const char* kGear = "headerCanvas.optionsButton";
constexpr const char* kClose = "options.closeButton";

// One switch: its widget, its key, its controller parameter, and whether its setting is in force
// where the game looks for it.
struct SwitchCase {
    const char* path;
    const char* key;
    const char* parameter;
    bool (*inForce)(TestGame&);
};

const SwitchCase kSwitches[] = {
    {"options.musicToggle", "isMusicMuted", "Music", [](TestGame& g) { return g.scene().musicPlaylist.IsMuted(); }},
    {"options.soundToggle", "isSoundMuted", "Sounds", [](TestGame& g) { return g.audio.IsBusMuted("SFX"); }},
    {"options.remindersToggle", "isOption3Disabled", "Option3",
     [](TestGame& g) { return g.scene().gameplayManager->disableOption3; }},
    {"options.popupsToggle", "isOption4Disabled", "Option4",
     [](TestGame& g) { return g.scene().gameplayManager->disableOption4; }},
    {"options.vibrationsToggle", "isVibrationsDisabled", "Vibrations",
     [](TestGame& g) { return g.scene().gameplayManager->disableVibrations; }},
};

void StartGame(TestGame& game) {
    game.Start();
    // The gear shows from the first frame on, once the game knows the tutorial is done.
    game.RunFrame();
}

// A new process on the same save: the audio manager comes up unmuted, whatever the last one did.
void RestartProcess(TestGame& game) {
    game.audio.sfxMuted = false;
    game.Restart(game.clock.UtcNow());
    game.RunFrame();
}

// The process dies without quitting: no quit handler runs, only what the frames committed remains.
void KillAndStartAgain(TestGame& game) {
    game.audio.sfxMuted = false;
    StartGame(game);
}

engine::Toggle& Switch(const TestGame& game, const char* path) {
    return static_cast<engine::Toggle&>(game.Widget(path));
}

const engine::AnimatorParameters& Parameters(const TestGame& game) {
    return *game.scene().uiManager->optionsCanvas->GetComponent<engine::AnimatorParameters>();
}

bool Stored(const TestGame& game, const char* key) { return game.store.GetBool(key, false); }

TEST(Options, EachSwitchActsAtOnceIsStoredWhenTheScreenClosesAndHoldsAfterARestart) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.path);
        TestGame game;
        StartGame(game);
        game.Tap(kGear);
        ASSERT_TRUE(game.scene().options->IsOpen());
        EXPECT_TRUE(Switch(game, c.path).isOn);

        game.Tap(c.path);
        EXPECT_TRUE(c.inForce(game));
        EXPECT_FALSE(Switch(game, c.path).isOn);
        EXPECT_FALSE(Parameters(game).GetBool(c.parameter));
        for (const SwitchCase& other : kSwitches) {
            if (&other != &c) {
                EXPECT_FALSE(other.inForce(game)) << other.path;
            }
        }
        // Not written until the screen closes, whatever the frames save meanwhile.
        game.RunSeconds(0.5f);
        EXPECT_FALSE(game.store.HasKey(c.key));

        game.Tap(kClose);
        EXPECT_FALSE(game.scene().options->IsOpen());
        EXPECT_TRUE(Stored(game, c.key));
        for (const SwitchCase& other : kSwitches) {
            if (&other != &c) {
                EXPECT_FALSE(Stored(game, other.key)) << other.key;
            }
        }

        RestartProcess(game);
        EXPECT_TRUE(c.inForce(game));
        EXPECT_FALSE(Switch(game, c.path).isOn);
        EXPECT_FLOAT_EQ(Switch(game, c.path).KnobPosition(), 0.0f);

        // And back: the setting lifts, and the next start keeps it lifted.
        game.Tap(kGear);
        EXPECT_FALSE(Switch(game, c.path).isOn);
        game.Tap(c.path);
        EXPECT_FALSE(c.inForce(game));
        EXPECT_TRUE(Parameters(game).GetBool(c.parameter));
        game.Tap(kClose);
        EXPECT_FALSE(Stored(game, c.key));
        RestartProcess(game);
        EXPECT_FALSE(c.inForce(game));
        EXPECT_TRUE(Switch(game, c.path).isOn);
    }
}

TEST(Options, AFirstStartAppliesNothingAndLoadsAllFiveOffEvenIfOtherSettingKeysExist) {
    TestGame game;
    game.store.SetBool("isSoundMuted", true);
    game.store.SetBool("isOption3Disabled", true);
    game.store.SetBool("isOption4Disabled", true);
    game.store.SetBool("isVibrationsDisabled", true);
    StartGame(game);
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(c.inForce(game));
        EXPECT_TRUE(Switch(game, c.path).isOn);
    }
    EXPECT_FALSE(game.scene().options->IsSoundMuted());
    EXPECT_FALSE(game.scene().options->IsVibrationsDisabled());
    // Opening shows them all on, and closing writes the five as loaded.
    game.Tap(kGear);
    for (const SwitchCase& c : kSwitches) EXPECT_TRUE(Parameters(game).GetBool(c.parameter)) << c.parameter;
    game.Tap(kClose);
    for (const SwitchCase& c : kSwitches) {
        EXPECT_TRUE(game.store.HasKey(c.key)) << c.key;
        EXPECT_FALSE(Stored(game, c.key)) << c.key;
    }
}

TEST(Options, VibrationsBackOnPlayOneLightHapticAndOffPlayNone) {
    TestGame game;
    StartGame(game);
    game.Tap(kGear);
    const std::size_t before = game.haptics.played.size();
    game.Tap("options.vibrationsToggle");
    EXPECT_TRUE(game.scene().gameplayManager->disableVibrations);
    EXPECT_EQ(game.haptics.played.size(), before);

    game.Tap("options.vibrationsToggle");
    EXPECT_FALSE(game.scene().gameplayManager->disableVibrations);
    ASSERT_EQ(game.haptics.played.size(), before + 1);
    EXPECT_FALSE(game.haptics.played.back().continuous);
    EXPECT_EQ(game.haptics.played.back().kind, engine::HapticKind::LightImpact);
}

TEST(Options, RemindersOffScheduleNothingWhenTheGameLosesFocus) {
    struct Case {
        bool switchedOff;
        std::size_t scheduled;
    };
    for (const Case c : {Case{false, 3}, Case{true, 0}}) {
        SCOPED_TRACE(c.switchedOff);
        TestGame game;
        StartGame(game);
        game.Tap(kGear);
        if (c.switchedOff) game.Tap("options.remindersToggle");
        game.Tap(kClose);
        game.scene().OnApplicationFocus(false);
        EXPECT_EQ(game.notifications.Pending().size(), c.scheduled);
        // The line under the label says what to expect.
        EXPECT_EQ(game.TextOf("options.remindersToggle.detail"),
                  c.switchedOff ? Options::kRemindersOffText : Options::kRemindersOnText);
    }
}

TEST(Options, AKilledGameKeepsTheStoredValueAndAQuitStoresTheFlip) {
    TestGame game;
    StartGame(game);
    game.Tap(kGear);
    game.Tap("options.musicToggle");
    game.Tap(kClose);
    ASSERT_TRUE(Stored(game, "isMusicMuted"));

    // Flipped back on, then killed: the last stored value stands, and the music starts muted.
    game.Tap(kGear);
    game.Tap("options.musicToggle");
    EXPECT_FALSE(game.scene().musicPlaylist.IsMuted());
    game.RunSeconds(1.0f);
    KillAndStartAgain(game);
    EXPECT_TRUE(Stored(game, "isMusicMuted"));
    EXPECT_TRUE(game.scene().musicPlaylist.IsMuted());
    EXPECT_FALSE(Switch(game, "options.musicToggle").isOn);

    // Flipped back on, then quit with the screen still open: the quit stores it.
    game.Tap(kGear);
    game.Tap("options.musicToggle");
    RestartProcess(game);
    EXPECT_FALSE(Stored(game, "isMusicMuted"));
    EXPECT_FALSE(game.scene().musicPlaylist.IsMuted());
}

TEST(Options, AKnobSlidesInAboutAFifthOfASecondAndOpeningPutsEveryKnobInPlace) {
    TestGame game;
    StartGame(game);
    game.Tap(kGear);
    engine::Toggle& music = Switch(game, "options.musicToggle");
    EXPECT_FLOAT_EQ(music.KnobPosition(), 1.0f);
    // The click lands on the release frame, whose step already moves the knob a ninth of the way.
    game.Tap("options.musicToggle");
    EXPECT_NEAR(music.KnobPosition(), 1.0f - 1.0f / 9.0f, 1e-3f);
    game.RunFrames(3);
    EXPECT_NEAR(music.KnobPosition(), 1.0f - 4.0f / 9.0f, 1e-3f);
    game.RunFrames(5);
    EXPECT_NEAR(music.KnobPosition(), 0.0f, 1e-4f);

    // Flipped and closed mid-slide: the next opening shows the knob at its side at once.
    game.Tap("options.musicToggle");
    game.Tap(kClose);
    const float leftAt = music.KnobPosition();
    EXPECT_GT(leftAt, 0.1f);
    EXPECT_LT(leftAt, 0.9f);
    game.Tap(kGear);
    EXPECT_FLOAT_EQ(music.KnobPosition(), 1.0f);
}

TEST(Options, OpeningAndClosingSoundLikeTheOtherPopups) {
    TestGame game;
    StartGame(game);
    const auto lastVariation = [&game] { return std::string(game.audio.played.back().variation); };
    game.Tap(kGear);
    ASSERT_FALSE(game.audio.played.empty());
    EXPECT_EQ(lastVariation(), "Popup");
    game.Tap(kClose);
    EXPECT_EQ(lastVariation(), "PopupClose");
}

TEST(OptionsGear, ShownDuringTheTutorialAndAfterIt) {
    // A new player can reach the music switch from the first lesson on (the lessons' darkening covers
    // the gear only where a lesson needs the screen: the tutorial's own tests press it).
    for (const TutorialStep step : {TutorialStep::UpgradeGym, TutorialStep::Prestige, TutorialStep::Finished}) {
        SCOPED_TRACE(static_cast<int>(step));
        TestGame game;
        game.content.dinosaurs.startup.skipTutorial = false;
        game.store.SetEnum("activeTutorialStep", static_cast<int>(step));
        game.Start();
        game.RunFrames(3);
        EXPECT_TRUE(game.Widget(kGear).ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace tarvokan
