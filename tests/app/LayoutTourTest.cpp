// Every screen of the game judged by the layout check as a player reaches it, numbers at their extremes
// included: no text cut off, crossing another, unreadable or covered.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LayoutRig.h"
#include "platform/DrawStack.h"
#include "platform/LayoutCheck.h"
#include "platform/RenderTarget.h"
#include "battles/BattleManager.h"
#include "battles/UIHealthBars.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoType.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "harness/TestGame.h"
#include "scene/Palette.h"
#include "scene/ShowcaseBuilder.h"
#include "services/HouseAdProvider.h"
#include "services/AdCardUI.h"
#include "ui/AwayCardUI.h"
#include "services/AdManager.h"
#include "ui/UIManager.h"
#include "tutorial/TutorialManager.h"
#include "dinosaurs/Dinosaur.h"
#include "tutorial/TutorialPlay.h"

namespace tarvokan::app {
namespace {

using harness::TestGame;

// Each test plays a real game and asks one LayoutCheck about what it draws. The order is fixed:
// start the game, Watch its scene, play on with LookWhile, then expect no findings, with
// everything the check printed as the failure message. Frames run by other means, such as
// RunFrames or RunSeconds, move the game on without being judged.
class LayoutTour : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig_.Open()); }
    void TearDown() override {
        // The check was built on the rig's draw stack, renderer and output file, so it goes before
        // Close takes those away.
        check_.reset();
        rig_.Close();
    }

    // The check follows this scene's widgets from here on; `frame` runs one frame of it.
    void Watch(Scene& scene, std::function<void()> frame) {
        // Only a pointer to the scene is kept, so the scene must outlive every later Look.
        // Assigning a new check drops the old one along with its findings: a test that watches two
        // scenes has to read Findings before the second Watch.
        scene_ = &scene;
        frame_ = std::move(frame);
        check_ = std::make_unique<LayoutCheck>(draw_, rig_.target->Renderer(), scene.widgetPaths, rig_.out);
    }
    void Watch(TestGame& game) {
        Watch(game.scene(), [&game] { game.RunFrame(); });
    }
    // One frame drawn as the front end draws it, judged.
    void Look() {
        scene_->PrepareDraw();
        const Scene& scene = *scene_;
        // Numbers start at 1 and run on across a second Watch, so no two frames of a test share
        // one.
        check_->Begin(++frame_count_);
        draw_.painter->Clear(palette::kJungle);
        // Without a view camera the world is left out and the rest is still drawn. The order
        // matters to the check, which reports a text that something later is drawn over: the world
        // comes first, then the figures and health bars, and the widgets last.
        if (const engine::Camera* camera = FigureDrawer::ViewCamera(scene)) draw_.world->Draw(*camera, scene.worldShapes);
        if (scene.showcaseCamera != nullptr) draw_.world->Draw(*scene.showcaseCamera, scene.worldShapes);
        draw_.figures->Draw(scene);
        if (const UIManager* ui = scene.uiManager) {
            if (const engine::Canvas* layer = ui->InWorldHealthCanvas) {
                if (const auto* overlay = layer->GetComponent<UIHealthBars>()) draw_.figures->DrawHealthBars(*overlay);
            }
        }
        draw_.widgets->Draw(*scene.ui);
        check_->End();
    }
    // Plays on for `seconds`, judging every `every`-th frame: popups and tweens in motion.
    void LookWhile(float seconds, int every = 6) {
        // Counts 60 frames to the second and judges frame 0 and each `every`-th after it. One
        // second at the default 6 is 60 frames and 10 looks; 0.1 seconds at 3 is 6 frames, judged
        // at 0 and 3. `every` must not be zero, since it divides.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int frame = 0; frame < frames; ++frame) {
            frame_();
            if (frame % every == 0) Look();
        }
    }
    std::string Printed() { return rig_.Printed(); }
    // Zero also before the first Watch, so the count means something only once a scene is watched
    // and looked at.
    int Findings() const { return check_ ? check_->Findings() : 0; }

    testing::LayoutRig rig_;
    DrawStack& draw_ = rig_.draw;
    std::unique_ptr<LayoutCheck> check_;
    Scene* scene_ = nullptr;
    std::function<void()> frame_;
    long frame_count_ = 0;
};

TEST_F(LayoutTour, TheGymWithOneDinosaurItsPopupsAndAnUpgrade) {
    TestGame game;
    game.store.SetDouble("goldStash", 123456789.0);
    game.Start();
    Watch(game);
    LookWhile(6.0f);
    // A level-up with its popups, and another while they still rise.
    game.PressKey(engine::Key::E);
    LookWhile(1.0f, 3);
    game.PressKey(engine::Key::E);
    LookWhile(3.0f, 3);
    // An upgrade of each gym with its flourish.
    for (const char* card : {"healthGymUI.gymButton", "incomeGymUI.gymButton"}) {
        game.Tap(card);
        LookWhile(1.0f, 2);
    }
    EXPECT_EQ(Findings(), 0) << Printed();
}

TEST_F(LayoutTour, NumbersAtTheirExtremes) {
    TestGame game;
    // Close to the top of a double's range, about 1.8e308, yet with room left for sums before they
    // reach infinity.
    game.store.SetDouble("goldStash", 1e300);
    game.store.SetDouble("fossilStash", 999999999.0);
    tarvokan::testing::StoreOwned(game.store, DinoType::Iguanodon, 40, 1e12);
    game.Start();
    Watch(game);
    LookWhile(4.0f);
    game.Tap("dinoUI.dinoButton");
    LookWhile(1.0f);
    EXPECT_EQ(Findings(), 0) << Printed();
}

TEST_F(LayoutTour, TheGymWithTenDinosaursAtTheirEquipment) {
    TestGame game;
    int level = 1;
    // Levels go up in sevens, 7 for the first type, 14 for the second and so on, so that labels of
    // different lengths are on screen together.
    for (const DinoType type : kAllDinoTypes) tarvokan::testing::StoreOwned(game.store, type, level++ * 7);
    game.Start();
    Watch(game);
    LookWhile(8.0f);
    game.PressKey(engine::Key::E);
    LookWhile(3.0f, 3);
    EXPECT_EQ(Findings(), 0) << Printed();
}

TEST_F(LayoutTour, TheMenuScrolledInfoPrestigeAndSettings) {
    TestGame game;
    int level = 1;
    for (const DinoType type : kAllDinoTypes) tarvokan::testing::StoreOwned(game.store, type, level++ * 5, 10.0, 0, 3.0);
    game.Start();
    Watch(game);
    game.Tap("dinoUI.dinoButton");
    LookWhile(1.0f);
    // The cast is unchecked: the path has to name a ScrollView, or the offsets below are written
    // into some other widget.
    auto& scroll = static_cast<engine::ScrollView&>(game.Widget("dinoUI.dinoScrollRect"));
    // Two stops on the way and one taken from the content's own height, which moves along when the
    // list grows.
    for (const float offset : {700.0f, 2100.0f, scroll.contentHeight}) {
        scroll.scrollOffset = offset;
        LookWhile(0.5f);
    }
    // Back to the top before the taps, which go to the buttons of the first entry.
    scroll.scrollOffset = 0.0f;
    game.RunFrames(5);
    game.Tap("dinoUI.dinoSelectUIs.0.infoButton");
    LookWhile(1.0f);
    game.Tap("dinoUI.infoScreen.cancelButton");
    game.RunFrames(30);
    game.Tap("dinoUI.dinoSelectUIs.0.prestigeButton");
    LookWhile(1.0f);
    game.Tap("dinoUI.prestigeUI.cancelButton");
    game.Tap("dinoUI.backButton");
    game.RunFrames(40);
    game.Tap("headerCanvas.optionsButton");
    LookWhile(1.0f);
    EXPECT_EQ(Findings(), 0) << Printed();
}

TEST_F(LayoutTour, ABattleWithItsAbilitiesAndPreviewsThenVictoryAndDefeat) {
    TestGame game;
    tarvokan::testing::StoreOwned(game.store, DinoType::Iguanodon, 30);
    game.Start();
    Watch(game);
    BattleManager& battle = *game.scene().battleManager;
    Dinosaur& player = tarvokan::testing::Roster(game, 0);
    // Starts the fight directly instead of by way of the menu. The same dinosaur fights again
    // further down, so the reference has to stay good through both battles.
    battle.SetupBattle(player, true);
    LookWhile(1.5f);
    // Taps charge the next hit (its preview shows), energy lights the abilities.
    for (int tap = 0; tap < 12; ++tap) {
        game.TapAt({540.0f, 1000.0f});
        game.PressKey(engine::Key::M);
        LookWhile(0.1f, 3);
    }
    for (const char* ability : {"battleUI.ability0.abilityButton", "battleUI.ability1.abilityButton"}) {
        game.Tap(ability);
        LookWhile(1.0f, 3);
    }
    game.PressKey(engine::Key::B);
    LookWhile(4.0f);
    // The button belongs to the card of a completed battle, so the four seconds after the B key
    // must be enough to bring that card up.
    game.Tap("battleUI.battleCompleteUI.continueButton");
    game.RunSeconds(1.0f);
    battle.SetupBattle(player, true);
    game.RunSeconds(1.5f);
    // With one point of health and no attacks of its own the player's dinosaur loses, which brings
    // the defeat within the eight seconds judged.
    player.currentHealth = 1.0;
    player.isAutoAttacking = false;
    LookWhile(8.0f);
    EXPECT_EQ(Findings(), 0) << Printed();
}

TEST_F(LayoutTour, AnAdCardAndTheAwayCard) {
    {
        TestGame game;
        game.Start();
        Watch(game);
        // Plays a tenth of a second past the ad's loading time. Setting the timer by hand
        // afterwards spares the test from playing out the wait between ads.
        game.RunSeconds(HouseAdSettings::kDefaultLoadSeconds + 0.1f);
        game.scene().adManager->adTimer = 59.9f;
        LookWhile(3.0f, 10);
        // Read here because the second Watch below starts a new check with a count of its own.
        EXPECT_EQ(Findings(), 0) << Printed();
    }
    // The first game went with the block above, and this check was built on its widget paths.
    check_.reset();
    // 3 hours and 12 minutes away, 10800 + 720 = 11520 seconds.
    tarvokan::testing::AwayStartGame away(3.0 * 3600.0 + 12.0 * 60.0, 123456789.0);
    int level = 1;
    for (const DinoType type : kAllDinoTypes) tarvokan::testing::StoreOwned(away.game.store, type, level++ * 3, 0.0, 0, 50.0);
    away.game.Start();
    Watch(away.game);
    LookWhile(3.0f, 10);
    EXPECT_EQ(Findings(), 0) << Printed();
}

TEST_F(LayoutTour, TheFirstEggHatching) {
    TestGame game;
    // Has to be off before Start, so that the game opens with the egg still to hatch.
    game.content.dinosaurs.startup.isSkippingEgg = false;
    game.Start();
    Watch(game);
    LookWhile(1.0f);
    for (int tap = 0; tap < 11; ++tap) {
        game.TapAt({540.0f, 900.0f});
        LookWhile(0.2f, 4);
    }
    LookWhile(4.0f, 10);
    EXPECT_EQ(Findings(), 0) << Printed();
}

TEST_F(LayoutTour, TheFusionShowcase) {
    TestGame game;
    // Declared before the scene that uses it, as the game is, so both are destroyed after it.
    HouseAdProvider ads{HouseAdSettings{false, HouseAdFailure::None}, game.log};
    std::unique_ptr<Scene> scene = BuildFusionShowcase(SceneServices{
        game.store, game.clock, game.haptics, game.notifications, game.analytics, ads, game.log,
        game.audio, game.content, ServiceSettings{}, {}, 1});
    scene->Start();
    Scene& showcase = *scene;
    std::optional<engine::Key> key;
    // TestGame does not drive this scene, so the frame is put together here: input opens the
    // frame, a waiting key is pressed, the mouse becomes a touch, and only then does the scene
    // run. Clearing the key makes each press last one frame. The function refers to locals of this
    // test and may run only while they exist.
    Watch(showcase, [&showcase, &key] {
        showcase.input.BeginFrame();
        if (key) showcase.input.PressKey(*key);
        key.reset();
        showcase.input.MirrorMouseAsTouch();
        showcase.RunFrame(TestGame::kStep);
    });
    LookWhile(1.0f);
    // Four presses of Space, each followed by 180 frames of which 18 are judged.
    for (int step = 0; step < 4; ++step) {
        key = engine::Key::Space;
        LookWhile(3.0f, 10);
    }
    EXPECT_EQ(Findings(), 0) << Printed();
}

}  // namespace
}  // namespace tarvokan::app

namespace tarvokan::app {
namespace {

// The guide's lessons in the gym as a new player meets them: the welcome, the upgrade, the first
// level-up and the call to open the menu, each line judged while its letters appear and once it is out.
TEST_F(LayoutTour, TheTutorialsLessonsInTheGym) {
    TestGame game;
    game.content.dinosaurs.startup.skipTutorial = false;
    game.content.dinosaurs.startup.isSkippingEgg = false;
    game.Start();
    Watch(game);
    tarvokan::testing::HatchOpenEgg(game);
    TutorialManager& tutorial = *game.scene().tutorialManager;
    const glm::vec2 floor{300.0f, 640.0f};
    // Looks for half a second, then taps, until the wanted step is reached. The limit on taps ends
    // the loop when the guide is stuck, and the assertion after the call then reports it.
    const auto tapThrough = [&](TutorialStep until, int taps) {
        for (int tap = 0; tap < taps && tutorial.activeTutorialStep != until; ++tap) {
            LookWhile(0.5f, 10);
            game.TapAt(floor);
            game.RunFrames(2);
        }
    };
    tapThrough(TutorialStep::UpgradeGym, 40);
    ASSERT_EQ(tutorial.activeTutorialStep, TutorialStep::UpgradeGym);
    // The step cannot end this loop as it stays the same until the gym is bought, so a fixed ten
    // rounds go through the lines.
    for (int tap = 0; tap < 10; ++tap) {
        LookWhile(0.5f, 10);
        game.TapAt(floor);
        game.RunFrames(2);
    }
    game.Tap("incomeGymUI.gymButton");
    LookWhile(2.0f, 10);
    for (int tap = 0; tap < 10; ++tap) {
        game.TapAt(floor);
        LookWhile(0.5f, 10);
    }
    // Plays at most 60 seconds, two looks in each, and stops at the first whole second that finds
    // the menu step reached.
    for (int second = 0; second < 60 && tutorial.activeTutorialStep != TutorialStep::DinoMenu; ++second) LookWhile(1.0f, 30);
    game.PressKey(engine::Key::E);
    for (int tap = 0; tap < 10; ++tap) {
        game.TapAt(floor);
        LookWhile(0.5f, 10);
    }
    EXPECT_EQ(Findings(), 0) << Printed();
}

}  // namespace
}  // namespace tarvokan::app

namespace tarvokan::app {
namespace {

// The guide's lessons in the dinosaur menu as a player following it meets them: the eggs, the battle
// button, the prestige, then the goodbye in the gym; every action of the play judged once it settles.
TEST_F(LayoutTour, TheTutorialsLessonsInTheMenuAndTheGoodbye) {
    tarvokan::testing::TutorialPlayer player;
    player.StartNewGame();
    // Played before Watch, so nothing up to the menu is judged here; the gym's lessons have their
    // own test.
    player.PlayToDinoMenu();
    Watch(player.game);
    const auto judged = [](TutorialStep step) {
        return step == TutorialStep::UnlockEggs || step == TutorialStep::StartBattle ||
               step == TutorialStep::Prestige || step == TutorialStep::Goodbye;
    };
    bool metGoodbye = false;
    // The bound keeps a play that never finishes from hanging the test; the step expected at the
    // end then fails instead.
    for (int action = 0; action < 2000 && player.step() != TutorialStep::Finished; ++action) {
        player.PlayOn();
        if (!judged(player.step())) continue;
        // Remembered because the loop ends at Finished, where a play that skipped the goodbye
        // would look the same.
        metGoodbye = metGoodbye || player.step() == TutorialStep::Goodbye;
        LookWhile(0.1f, 3);
    }
    EXPECT_TRUE(metGoodbye);
    EXPECT_EQ(player.step(), TutorialStep::Finished);
    EXPECT_EQ(Findings(), 0) << Printed();
}

}  // namespace
}  // namespace tarvokan::app
