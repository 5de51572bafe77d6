/*
 * Drives the gym upgrade buttons through a headless game: a short press buys one level, while a
 * press held for 0.4 s shows the explanation card and buys nothing. Each test calls the fixture's
 * Start to seed the save and build the scene, then feeds input frame by frame and reads back gym
 * level, stash, texts, colours, sounds or haptics. Press, Hold and Release step in tenths of a
 * second for the tests about hold time; game.Tap gives a two-frame press where duration does not
 * matter.
 */
#include <gtest/gtest.h>

#include <array>

#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "gyms/GymUI.h"
#include "harness/TestGame.h"
#include "scene/Palette.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

constexpr const char* kHealthButton = "healthGymUI.gymButton";
constexpr const char* kCard = "gymExplanationUI.parentObject";
// A tenth of a second is exact enough in float that four of them reach the hold delay.
constexpr float kTenth = 0.1f;

// A test calls Start before anything else: gym is null until then and points into the scene Start
// builds, so it does not outlive that scene.
class GymButtons : public ::testing::Test {
protected:
    // A saved game with this stash and health gym level, then started.
    void Start(double gold, double fossils, int healthLevel = 0) {
        // The store has to be filled before game.Start, which builds the scene on it.
        game.store.SetDouble("goldStash", gold);
        game.store.SetDouble("fossilStash", fossils);
        game.store.SetInt("HealthgymLevel", healthLevel);
        game.Start();
        view = game.scene().uiManager->healthGymUI;
        gym = game.scene().gymManager->healthGym;
    }

    // The button stays down afterwards, so Hold frames continue the same press until Release. The
    // scene is run directly because game.RunFrame would begin another input frame between the
    // press and the update. Mirroring comes last so that the touch copies the new mouse state.
    void Press(const std::string& path) {
        engine::Input& input = game.scene().input;
        input.BeginFrame();
        input.SetMousePosition(game.Widget(path).CanvasRect().Center());
        input.SetMouseButton(0, true);
        input.MirrorMouseAsTouch();
        game.scene().RunFrame(kTenth);
    }
    void Hold() { game.RunFrame(kTenth); }
    void Release() {
        engine::Input& input = game.scene().input;
        input.BeginFrame();
        input.SetMouseButton(0, false);
        input.MirrorMouseAsTouch();
        game.scene().RunFrame(kTenth);
    }

    bool CardShown() const { return game.Widget(kCard).ActiveInHierarchy(); }
    engine::Button& Button() const { return static_cast<engine::Button&>(game.Widget(kHealthButton)); }
    engine::Color ColorOf(const std::string& path) const { return game.Widget(path).color; }
    // Counts only pops at full volume; the same sound played at another volume does not count as a
    // click.
    int ClickPops() const {
        int count = 0;
        for (const auto& played : game.audio.played) {
            if (played.group == "MiscUI" && played.variation == "ClickPop" && played.volume == 1.0f) ++count;
        }
        return count;
    }

    TestGame game;
    GymUI* view = nullptr;
    Gym* gym = nullptr;
};

TEST_F(GymButtons, APressReleasedAfterThreeTenthsUpgradesWithASoundAndAHaptic) {
    Start(1000.0, 0.0);
    const double goldBefore = game.scene().resourceManager->goldStash;
    // Taken before the release, because after the upgrade GetGoldUpgradeCost answers for the next
    // level.
    const double cost = gym->GetGoldUpgradeCost();
    const std::size_t hapticsBefore = game.haptics.played.size();
    Press(kHealthButton);
    for (int i = 0; i < 3; ++i) Hold();
    EXPECT_FALSE(CardShown());
    Release();

    EXPECT_EQ(gym->GetGymLevel(), 1);
    // The whole press takes 0.5 s of game time, well short of the 5 s a training fill needs, so no
    // income enters the difference.
    EXPECT_DOUBLE_EQ(game.scene().resourceManager->goldStash, goldBefore - cost);
    // Levels count from 0 in the gym and from 1 on screen, so level 1 reads "Lvl 2".
    EXPECT_EQ(game.TextOf("healthGymUI.levelTMP"), "Lvl 2");
    EXPECT_EQ(game.TextOf("healthGymUI.currentValueTMP"),
              ShortScale::ParseDouble(gym->GetCurrentGymValue(), 1, 1000, true));
    // This label shows the gain the next level brings, not the next value itself.
    EXPECT_EQ(game.TextOf("healthGymUI.nextValueTMP"),
              "+" + ShortScale::ParseDouble(gym->GetNextGymValue() - gym->GetCurrentGymValue(), 1, 1000, true));
    EXPECT_EQ(game.TextOf("healthGymUI.goldCostTMP"),
              ShortScale::ParseDouble(gym->GetGoldUpgradeCost(), 1, 1000, true));
    EXPECT_EQ(ClickPops(), 1);
    // One from the gym's own upgrade, one from the button.
    EXPECT_EQ(game.haptics.played.size(), hapticsBefore + 2);
    EXPECT_FALSE(CardShown());
}

// The hold must explain a gym the player cannot pay for too: that is when it is wanted most.
class HoldToExplain : public GymButtons, public ::testing::WithParamInterface<double> {};

// The press frame adds nothing to the hold time: after three Hold frames it is 0.3 s and the card
// is hidden, and the fourth makes 0.4 s and shows it. The parameter is the gold stash.
TEST_P(HoldToExplain, TheCardAppearsOnTheFrameTheHoldReachesFourTenthsAndItsReleaseBuysNothing) {
    Start(GetParam(), 0.0);
    const bool affordable = Button().interactable;
    // Comparing gold alone is enough, since level 0 can be bought with the 0 fossils given here.
    EXPECT_EQ(affordable, GetParam() >= gym->GetGoldUpgradeCost());
    const double goldBefore = game.scene().resourceManager->goldStash;
    const std::size_t hapticsBefore = game.haptics.played.size();

    Press(kHealthButton);
    for (int i = 0; i < 3; ++i) Hold();
    EXPECT_FALSE(CardShown());
    Hold();
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(game.TextOf("gymExplanationUI.explanationTMP"), game.content.gyms.explanations[0]);
    EXPECT_EQ(ColorOf("gymExplanationUI.iconBackgroundImage"), ColorOf("healthGymUI.backgroundImage"));
    EXPECT_EQ(static_cast<engine::Image&>(game.Widget("gymExplanationUI.iconImage")).shape,
              game.content.gyms.gyms[0].gymSprite);
    // At 0.5 s, past the threshold, the card must still be up; only the release takes it down.
    Hold();
    EXPECT_TRUE(CardShown());

    Release();
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(gym->GetGymLevel(), 0);
    EXPECT_EQ(game.scene().resourceManager->goldStash, goldBefore);
    EXPECT_EQ(ClickPops(), 0);
    EXPECT_EQ(game.haptics.played.size(), hapticsBefore);

    // The next short press is a purchase again, not a leftover of the hold.
    Press(kHealthButton);
    Release();
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(gym->GetGymLevel(), affordable ? 1 : 0);
}

// 1000 has to stay at or above the level 0 gold cost for the first run to cover the affordable
// case; 0 covers the other.
INSTANTIATE_TEST_SUITE_P(AffordableOrNot, HoldToExplain, ::testing::Values(1000.0, 0.0));

TEST_F(GymButtons, AGoldCostTurnsWhiteAndTheButtonUsableTheMomentTheStashCanPay) {
    // A round cost makes the boundary exact: 90 is 10 short, and adding 10 gives 100, which must
    // already be enough and leave exactly 0 after the purchase.
    game.content.gyms.gyms[0].baseGymGoldCost = 100;
    Start(90.0, 0.0);
    ASSERT_EQ(gym->GetGoldUpgradeCost(), 100.0);
    EXPECT_EQ(game.TextOf("healthGymUI.goldCostTMP"), "100");
    EXPECT_EQ(ColorOf("healthGymUI.goldCostTMP"), palette::kNotAffordable);
    EXPECT_FALSE(Button().interactable);
    game.Tap(kHealthButton);
    EXPECT_EQ(gym->GetGymLevel(), 0);

    game.scene().resourceManager->AddResources(ResourceGroup(10.0, 0.0));
    // No frame runs between AddResources and these checks, so the colour and the button have to
    // change within that call and not at the next update.
    EXPECT_EQ(ColorOf("healthGymUI.goldCostTMP"), palette::kAffordable);
    EXPECT_TRUE(Button().interactable);
    game.Tap(kHealthButton);
    EXPECT_EQ(gym->GetGymLevel(), 1);
    EXPECT_EQ(game.scene().resourceManager->goldStash, 0.0);
}

TEST_F(GymButtons, AtAFossilLevelTooFewFossilsBlockTheButtonWhileTheGoldStaysWhite) {
    Start(1e6, 0.0, 3);
    const double fossilCost = gym->GetFossilUpgradeCost();
    // With a cost above 1, the top-up of cost minus 1 is positive and leaves the stash exactly one
    // fossil short, so the block is not merely that of an empty stash.
    ASSERT_GT(fossilCost, 1.0);
    game.scene().resourceManager->AddResources(ResourceGroup(0.0, fossilCost - 1.0));

    EXPECT_TRUE(game.Widget("healthGymUI.fossilCostGO").ActiveInHierarchy());
    EXPECT_EQ(game.TextOf("healthGymUI.fossilCostTMP"), ShortScale::ParseDouble(fossilCost, 1, 1000, true));
    EXPECT_EQ(ColorOf("healthGymUI.goldCostTMP"), palette::kAffordable);
    EXPECT_EQ(ColorOf("healthGymUI.fossilCostTMP"), palette::kNotAffordable);
    EXPECT_FALSE(Button().interactable);
    game.Tap(kHealthButton);
    EXPECT_EQ(gym->GetGymLevel(), 3);

    // The last fossil brings the stash level with the cost, which is enough; again no frame runs
    // before the checks.
    game.scene().resourceManager->AddResources(ResourceGroup(0.0, 1.0));
    EXPECT_EQ(ColorOf("healthGymUI.fossilCostTMP"), palette::kAffordable);
    EXPECT_TRUE(Button().interactable);
}

TEST_F(GymButtons, TheFossilRowShowsOnlyAtLevelsWithAFossilCostAndOtherwiseFossilsDoNotMatter) {
    Start(1e6, 0.0, 2);
    EXPECT_FALSE(game.Widget("healthGymUI.fossilCostGO").ActiveInHierarchy());
    EXPECT_TRUE(game.Widget("healthGymUI.goldCostGO").ActiveInHierarchy());
    EXPECT_TRUE(Button().interactable);

    game.Tap(kHealthButton);
    ASSERT_EQ(gym->GetGymLevel(), 3);
    EXPECT_TRUE(game.Widget("healthGymUI.fossilCostGO").ActiveInHierarchy());
    // Level 3 asks for fossils and the stash holds none, so the purchase that revealed the row
    // also blocks the next one.
    EXPECT_FALSE(Button().interactable);
}

TEST_F(GymButtons, AQuickSecondUpgradeEndsTheFirstPunchSoTheLevelComesToRestAtItsOwnSize) {
    Start(1e6, 0.0);
    engine::Widget& level = game.Widget("healthGymUI.levelTMP");
    engine::Widget& icon = game.Widget("healthGymUI.gymImage");
    game.RunFrames(30);
    game.Tap(kHealthButton);
    // Mid-punch: the second redraw must not take this swollen size as the rest size.
    game.RunFrame();
    // Proves that the second tap lands while the first punch is running; without it the final size
    // checks could pass with no overlap at all.
    EXPECT_NE(level.localScale, glm::vec3(1.0f));
    game.Tap(kHealthButton);
    EXPECT_EQ(game.TextOf("healthGymUI.levelTMP"), "Lvl 3");
    // Eighteen frames, enough for the second punch to finish and return both widgets to exactly 1.
    game.RunSeconds(0.3f);
    EXPECT_EQ(level.localScale, glm::vec3(1.0f));
    EXPECT_EQ(icon.localScale, glm::vec3(1.0f));
}

TEST_F(GymButtons, EachButtonServesItsOwnGym) {
    Start(1e6, 0.0);
    const UIManager& ui = *game.scene().uiManager;
    const GymManager& gyms = *game.scene().gymManager;
    EXPECT_EQ(ui.healthGymUI->AssociatedGym(), gyms.healthGym);
    EXPECT_EQ(ui.attackGymUI->AssociatedGym(), gyms.attackGym);
    EXPECT_EQ(ui.specialGymUI->AssociatedGym(), gyms.specialGym);
    EXPECT_EQ(ui.incomeGymUI->AssociatedGym(), gyms.incomeGym);
    // The order must match content.gyms.gyms, because the loop uses one index for both: 0 is
    // health, 1 attack, 2 special and 3 income.
    constexpr std::array<const char*, 4> kViews = {"healthGymUI", "attackGymUI", "specialGymUI", "incomeGymUI"};
    for (std::size_t index = 0; index < kViews.size(); ++index) {
        const auto& icon = static_cast<const engine::Image&>(game.Widget(std::string(kViews[index]) + ".gymImage"));
        EXPECT_EQ(icon.shape, game.content.gyms.gyms[index].gymSprite);
        EXPECT_EQ(icon.color, game.content.gyms.gyms[index].gymColor);
    }
    // A gym of another type is ignored.
    ui.attackGymUI->SetupInitialInformation(*gyms.healthGym);
    EXPECT_EQ(ui.attackGymUI->AssociatedGym(), gyms.attackGym);

    game.Tap("specialGymUI.gymButton");
    // Checks both sides of the wiring: the special gym goes up a level while the health gym and
    // its label stay where they were.
    EXPECT_EQ(gyms.specialGym->GetGymLevel(), 1);
    EXPECT_EQ(gyms.healthGym->GetGymLevel(), 0);
    EXPECT_EQ(game.TextOf("specialGymUI.levelTMP"), "Lvl 2");
    EXPECT_EQ(game.TextOf("healthGymUI.levelTMP"), "Lvl 1");
}

}  // namespace
}  // namespace tarvokan
