// Every screen of the game judged by the layout check as a player reaches it, numbers at their extremes
// included: no text cut off, crossing another, unreadable or covered.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "LayoutRig.h"
#include "app/DrawStack.h"
#include "app/LayoutCheck.h"
#include "app/RenderTarget.h"
#include "battles/BattleManager.h"
#include "battles/UIHealthBars.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoType.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "harness/TestGame.h"
#include "scene/Palette.h"
#include "services/AdManager.h"
#include "ui/UIManager.h"

namespace tarvokan::app {
namespace {

using harness::TestGame;

class LayoutTour : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig_.Open()); }
    void TearDown() override {
        check_.reset();
        rig_.Close();
    }

    // The check follows this game's widgets from here on.
    void Watch(TestGame& game) {
        game_ = &game;
        check_ = std::make_unique<LayoutCheck>(draw_, rig_.target->Renderer(), game.scene().widgetPaths, rig_.out);
    }
    // One frame drawn as the front end draws it, judged.
    void Look() {
        game_->scene().PrepareDraw();
        const Scene& scene = game_->scene();
        check_->Begin(++frame_);
        draw_.painter->Clear(palette::kJungle);
        if (const engine::Camera* camera = FigureDrawer::ViewCamera(scene)) draw_.world->Draw(*camera, scene.worldShapes);
        draw_.figures->Draw(scene);
        if (const engine::Canvas* layer = scene.uiManager->InWorldHealthCanvas) {
            if (const auto* overlay = layer->GetComponent<UIHealthBars>()) draw_.figures->DrawHealthBars(*overlay);
        }
        draw_.widgets->Draw(*scene.ui);
        check_->End();
    }
    // Plays on for `seconds`, judging every `every`-th frame: popups and tweens in motion.
    void LookWhile(float seconds, int every = 6) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int frame = 0; frame < frames; ++frame) {
            game_->RunFrame();
            if (frame % every == 0) Look();
        }
    }
    std::string Printed() { return rig_.Printed(); }
    int Findings() const { return check_ ? check_->Findings() : 0; }

    testing::LayoutRig rig_;
    DrawStack& draw_ = rig_.draw;
    std::unique_ptr<LayoutCheck> check_;
    TestGame* game_ = nullptr;
    long frame_ = 0;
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
    auto& scroll = static_cast<engine::ScrollView&>(game.Widget("dinoUI.dinoScrollRect"));
    for (const float offset : {700.0f, 2100.0f, scroll.contentHeight}) {
        scroll.scrollOffset = offset;
        LookWhile(0.5f);
    }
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

}  // namespace
}  // namespace tarvokan::app
