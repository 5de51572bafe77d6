/*
 * Plays battles on the real battle screen and checks what the player sees: the tap counter, health
 * and energy bars, abilities, potions, popups and the complete menu. Widgets are reached by path
 * through the TestGame or through the BattleUI pointers, while BattleManager is driven by taps,
 * debug keys and direct calls. Most fights begin with Begin, StartFight and HoldBothAttacks, in
 * that order, after which a test releases a hit by setting a timer to 0.99 for one frame. Bars and
 * sizes ease towards their targets, so time has to run between an action and the check of what it
 * shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battles/AbilityUI.h"
#include "battles/BattleCompleteUI.h"
#include "battles/BattleManager.h"
#include "battles/BattleSelectUI.h"
#include "battles/BattleUI.h"
#include "battles/DamagePopup.h"
#include "battles/PotionUI.h"
#include "battles/PreviewHealthBar.h"
#include "core/MusicManager.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "engine/AllocationCounter.h"
#include "engine/Key.h"
#include "harness/TestGame.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using tarvokan::testing::Roster;

// A point on the arena clear of the buttons, so a tap here adds to the counter.
constexpr glm::vec2 kBattlePoint{540.0f, 1000.0f};
// Far enough back that no timer reaches its attack during a test.
constexpr float kHeldAttack = -1000.0f;

// Alpha is left out, so a fading text still counts as its colour. The comparison is exact, which
// suits colours that are copied from a constant and not computed.
bool SameColor(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The real battle screen in a whole game: a starter with an attack of 100 every second and 1000 health
// on gym values (1000, 100, 100, 10), against the first teaching enemy.
class BattleScreenFight : public ::testing::Test {
protected:
    // Starts the game with the starter at this (0-based) level.
    void Begin(int playerLevel = 0) {
        // Everything up to Start prepares the content and the stored save, so the game and its
        // dinosaurs come up on these values; a later change would miss what has already been
        // built.
        tarvokan::testing::SetFlatGymValues(game.content, 1000, 100, 100, 10);
        tarvokan::testing::SetPlainKind(game.content, 0);
        game.content.dinosaurs.dinosaurs[0].attackDelay = 1.0f;
        tarvokan::testing::StoreOwned(game.store, game.content.dinosaurs.dinosaurs[0].dinoType, playerLevel);
        game.Start();
        game.RunFrame();
    }

    Scene& scene() { return game.scene(); }
    BattleManager& battle() { return *scene().battleManager; }
    BattleUI& ui() { return *scene().uiManager->battleUI; }
    Dinosaur& player() { return Roster(game, 0); }
    Dinosaur& enemy() { return *battle().GetEnemyDino(); }

    // Leaves the fight three frames past its one-second start, with both dinosaurs still attacking
    // on their own timers until HoldBothAttacks stops them.
    void StartFight() {
        battle().SetupBattle(player(), true);
        game.RunSeconds(1.05f);
        ASSERT_TRUE(battle().isBattling);
    }

    // Nobody attacks on their own and nobody can fall: the test decides every hit.
    void HoldBothAttacks() {
        // Needs a battle that has been set up, because that is what provides the enemy. The timers
        // would need about a thousand seconds to come round. The health is far above the maximum,
        // so a test about bars or a killing blow has to set its own value afterwards.
        player().attackTimer = kHeldAttack;
        enemy().attackTimer = kHeldAttack;
        player().currentHealth = 1e9;
        enemy().currentHealth = 1e9;
    }

    const std::string& Text(const std::string& path) { return game.TextOf(path); }
    // Looks at the whole chain of parents, so a widget that is switched on inside a hidden panel
    // counts as hidden.
    bool Shown(const std::string& path) { return game.Widget(path).ActiveInHierarchy(); }

    harness::TestGame game;
};

// The counter's size grows by 0.02 a tap up to the fifth, jumps by 0.2 and turns yellow at the
// sixth, grows by 0.05 up to the fifteenth, jumps by 0.4 and turns red at the sixteenth, then
// grows by 0.1 a tap.
TEST_F(BattleScreenFight, TheCounterGrowsWithEachTapJumpingAtTheSixthAndSixteenth) {
    Begin();
    StartFight();
    HoldBothAttacks();
    struct Case {
        int taps;
        float scale;
        engine::Color color;
    };
    // 300 taps: 1 + 5 x 0.02 + 0.2 + 9 x 0.05 + 0.4 + 284 x 0.1; the scale has no cap.
    const Case cases[] = {{1, 1.02f, BattleUI::kCounterWhite},   {5, 1.10f, BattleUI::kCounterWhite},
                          {6, 1.30f, BattleUI::kCounterYellow},  {7, 1.35f, BattleUI::kCounterYellow},
                          {15, 1.75f, BattleUI::kCounterYellow}, {16, 2.15f, BattleUI::kCounterRed},
                          {17, 2.25f, BattleUI::kCounterRed},    {300, 30.55f, BattleUI::kCounterRed}};
    // Taps add up over all the rows, so the rows must be sorted by rising tap count. The held
    // attacks matter here, since a hit going out would reset the counter half-way through the 300.
    int taps = 0;
    for (const Case& c : cases) {
        while (taps < c.taps) {
            game.TapAt(kBattlePoint);
            ++taps;
        }
        EXPECT_NEAR(ui().damageScale, c.scale, 1e-3f) << c.taps << " taps";
        EXPECT_TRUE(SameColor(ui().playerDamageTMP->color, c.color)) << c.taps << " taps";
    }
    // The number shows the basic damage with the taps' bonus, and its size catches up within 0.1 s.
    EXPECT_EQ(Text("battleUI.playerDamageTMP"), std::to_string(static_cast<int>(100 + battle().tapValue)));
    // damageScale is the target and changes with the tap; the widget's own scale follows it, which
    // is why it is read only after a pause.
    game.RunSeconds(0.15f);
    EXPECT_NEAR(ui().playerDamageTMP->localScale.x, 30.55f, 1e-3f);
}

// The tap steps belong to one hit: once the attack goes out, the next sixth tap has to bring the
// jump again, from 1.10 to 1.30.
TEST_F(BattleScreenFight, ALandedHitResetsTheCounterSoTheJumpsHappenAgain) {
    Begin();
    StartFight();
    HoldBothAttacks();
    for (int i = 0; i < 6; ++i) game.TapAt(kBattlePoint);
    ASSERT_NEAR(ui().damageScale, 1.30f, 1e-4f);

    // The player's attack goes out: the counter hides at once and is back 0.3 s + 0.35 s later.
    player().attackTimer = 0.99f;
    // This frame takes the timer from 0.99 past the delay of 1 s. The counter resets as the hit
    // leaves, not when it lands 0.3 s later.
    game.RunFrame();
    EXPECT_FALSE(Shown("battleUI.playerDamageTMP"));
    EXPECT_EQ(ui().damageScale, 1.0f);
    EXPECT_TRUE(SameColor(ui().playerDamageTMP->color, BattleUI::kCounterWhite));
    // Held again at once, or the next attack would go out a second later and spoil the taps that
    // follow. The 0.7 s below cover the 0.65 s until the counter returns.
    player().attackTimer = kHeldAttack;
    game.RunSeconds(0.7f);
    ASSERT_TRUE(Shown("battleUI.playerDamageTMP"));
    EXPECT_EQ(Text("battleUI.playerDamageTMP"), "100");

    for (int i = 0; i < 5; ++i) game.TapAt(kBattlePoint);
    EXPECT_NEAR(ui().damageScale, 1.10f, 1e-4f);
    game.TapAt(kBattlePoint);
    EXPECT_NEAR(ui().damageScale, 1.30f, 1e-4f);
    EXPECT_TRUE(SameColor(ui().playerDamageTMP->color, BattleUI::kCounterYellow));
}

// Covers the counter's place on the screen: it is worked out anew each frame from the dinosaur's
// position while the fight lasts, and is left alone once the battle is decided.
TEST_F(BattleScreenFight, TheCounterFollowsThePlayersHitPointOnlyWhileTheFightLasts) {
    Begin();
    battle().SetupBattle(player(), true);
    EXPECT_TRUE(Shown("battleUI.fightStartOverlay.text"));
    EXPECT_EQ(Text("battleUI.fightStartOverlay.text"), "FIGHT!");
    game.RunSeconds(1.05f);
    EXPECT_FALSE(Shown("battleUI.fightStartOverlay"));
    HoldBothAttacks();

    // The expected point goes through the same camera that draws the battle. Canvas y grows
    // downwards, so adding 130 puts the counter below the follow point.
    const engine::Camera& camera = *battle().battleCam;
    // In its own lane under the point the hits on the player rise from.
    auto expected = [&] { return camera.WorldToScreen(player().DamageFollowPosition()) + glm::vec2(0.0f, 130.0f); };
    auto counter = [&] { return glm::vec2(ui().playerDamageGO->WorldPosition()); };
    game.RunFrame();
    EXPECT_NEAR(counter().x, expected().x, 1e-3f);
    EXPECT_NEAR(counter().y, expected().y, 1e-3f);

    // Moving the dinosaur by one world unit shows that the position is not just set once at the
    // start of the fight.
    player().Owner().localPosition.x += 1.0f;
    game.RunFrame();
    EXPECT_NEAR(counter().x, expected().x, 1e-3f);

    // Once the battle is decided the counter stays where it was.
    game.PressKey(engine::Key::B);
    EXPECT_FALSE(ui().updateDamagePositions);
    const glm::vec2 resting = counter();
    player().Owner().localPosition.x += 1.0f;
    game.RunFrame();
    // Compared exactly, because a counter that is no longer updated does not move at all, although
    // the dinosaur has just moved by another unit.
    EXPECT_EQ(counter(), resting);
    EXPECT_FALSE(Shown("battleUI.playerDamageGO"));
}

// The bar measures the way to the most demanding ability. Energy goes on collecting beyond that,
// but the bar stops at its maximum.
TEST_F(BattleScreenFight, TheEnergyBarFillsTowardsTheThirdAbilityAndStopsFull) {
    Begin();
    StartFight();
    HoldBothAttacks();
    const float third = player().dinoInfo.abilities.at(2).energyRequired;
    const engine::Slider& bar = *ui().energySlider;
    // The bar works in energy points and not in a 0 to 1 share, so one press of M has to read 10.
    EXPECT_EQ(ui().energySlidermax, third);
    EXPECT_EQ(bar.maxValue, third);

    game.PressKey(engine::Key::M);
    game.RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(bar.value, 10.0f);

    while (battle().totalEnergy <= static_cast<int>(third) + 10) game.PressKey(engine::Key::M);
    game.RunSeconds(0.15f);
    // More than ten points above the third ability's need are stored by now, which tells a clamped
    // bar from one that happens to be exactly full.
    EXPECT_FLOAT_EQ(bar.value, third);
    EXPECT_FLOAT_EQ(bar.NormalizedValue(), 1.0f);

    // The first ability is the cheapest, and using it still empties the whole store, so the bar
    // runs back to 0.
    game.Tap("battleUI.ability0.abilityButton");
    EXPECT_EQ(battle().totalEnergy, 0);
    game.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(bar.value, 0.0f);
}

// Level 8 unlocks all three abilities, so only energy decides which buttons are lit. Each is
// tested one point below its need and then exactly at it.
TEST_F(BattleScreenFight, AbilitiesChargeAtTheirRequirementLowestFirstAndASpecialDarkensThemAll) {
    Begin(8);
    StartFight();
    HoldBothAttacks();
    const std::vector<AbilityInfo>& abilities = player().dinoInfo.abilities;
    ASSERT_EQ(abilities.size(), ui().abilityUIs.size());
    for (std::size_t i = 0; i + 1 < abilities.size(); ++i) {
        // The helper below takes the first `chargedCount` slots as the lit ones, which holds only
        // while the needs rise from slot to slot.
        ASSERT_LT(abilities[i].energyRequired, abilities[i + 1].energyRequired) << "the case assumes rising needs";
    }
    // A lit ability shows in several places at once: the button can be pressed, the charged flag
    // is set, the shade is off and the shine is on. The shine is checked only for lit slots.
    auto expectCharged = [&](std::size_t chargedCount, const char* when) {
        for (std::size_t i = 0; i < ui().abilityUIs.size(); ++i) {
            const AbilityUI& ability = *ui().abilityUIs[i];
            const bool charged = i < chargedCount;
            EXPECT_EQ(ability.abilityButton->interactable, charged) << "ability " << i << " " << when;
            EXPECT_EQ(ability.abilityCharged, charged) << "ability " << i << " " << when;
            EXPECT_EQ(ability.chargeShade->ActiveSelf(), !charged) << "ability " << i << " " << when;
            if (charged) {
                EXPECT_TRUE(ability.shineObject->ActiveSelf()) << "ability " << i << " " << when;
            }
        }
    };
    expectCharged(0, "at the start");
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        const int need = static_cast<int>(abilities[i].energyRequired);
        // Tops the energy up to one short of the need, whatever is there already: with 20 stored
        // and a need of 50 it would add 29.
        battle().GainEnergy(need - 1 - battle().totalEnergy);
        expectCharged(i, "one short of its need");
        // The requirement itself is enough.
        battle().GainEnergy(1);
        expectCharged(i + 1, "at its need");
    }

    game.Tap("battleUI.ability2.abilityButton");
    EXPECT_EQ(battle().totalEnergy, 0);
    // The special took the energy of all the slots, so they go dark together and each one enters
    // its cooldown, not only the slot that was used.
    expectCharged(0, "after a special");
    for (const AbilityUI* ability : ui().abilityUIs) EXPECT_TRUE(ability->isOnCooldown);
    // A dark button does nothing, even when pressed.
    game.Tap("battleUI.ability0.abilityButton");
    EXPECT_EQ(player().lastAnimTrigger, "basicAttack");
}

// Runs a new game for every level, because the level goes into the store before Start. The rows
// move from one open slot to three.
TEST(BattleScreenAbilities, LockedSlotsShowTheLevelThatUnlocksThem) {
    struct Case {
        int level;
        bool locked[3];
    };
    const Case cases[] = {{0, {false, true, true}}, {4, {false, false, true}}, {8, {false, false, false}}};
    for (const Case& c : cases) {
        harness::TestGame game;
        tarvokan::testing::StoreOwned(game.store, game.content.dinosaurs.dinosaurs[0].dinoType, c.level);
        game.Start();
        game.RunFrame();
        Dinosaur& starter = Roster(game, 0);
        game.scene().battleManager->SetupBattle(starter, true);
        const BattleUI& ui = *game.scene().uiManager->battleUI;
        for (std::size_t i = 0; i < 3; ++i) {
            const AbilityUI& ability = *ui.abilityUIs[i];
            const AbilityInfo& info = starter.dinoInfo.abilities[i];
            EXPECT_EQ(ability.lockedGO->ActiveSelf(), c.locked[i]) << "level " << c.level << ", ability " << i;
            EXPECT_EQ(ability.unlockedGO->ActiveSelf(), !c.locked[i]) << "level " << c.level << ", ability " << i;
            if (c.locked[i]) {
                // unlockLevel counts from 0 and the label from 1, so an ability with an
                // unlockLevel of 4 reads "Lvl 5".
                EXPECT_EQ(ability.lockLevelTMP->text, "Lvl " + std::to_string(info.unlockLevel + 1));
            } else {
                // What an open slot shows is compared with the ability's own data, so the test
                // still holds when an ability's colours, shape or need are changed in the content.
                EXPECT_EQ(ability.energyRequired, info.energyRequired);
                EXPECT_TRUE(SameColor(ability.abilityBackgrounds[0]->color, info.backgroundColor));
                EXPECT_TRUE(SameColor(ability.abilityBorders[0]->color, info.borderColor));
                EXPECT_EQ(ability.abilityImages[0]->shape, info.sprite);
            }
        }
    }
}

// The cooldown image is a cover: empty when the potion is ready, full and shrinking while it
// cools, and left full when none are left.
TEST_F(BattleScreenFight, APotionCoolsDownInTenthsAndTheLastOneDisablesItsButton) {
    Begin();
    scene().resourceManager->AddPotions(PotionType::Health, 2);
    StartFight();
    HoldBothAttacks();
    const std::string potion = "battleUI.healthPotion";
    const PotionUI& view = *ui().healthPotion;
    const engine::Image& fill = *view.cooldownImage;
    EXPECT_EQ(Text(potion + ".numPotionsTMP"), "2");
    EXPECT_TRUE(view.potionButton->interactable);
    EXPECT_EQ(fill.fillAmount, 0.0f);

    game.Tap(potion + ".potionButton");
    EXPECT_EQ(scene().resourceManager->numHealthPotions, 1);
    EXPECT_EQ(Text(potion + ".numPotionsTMP"), "1");
    EXPECT_FALSE(view.potionButton->interactable);
    // The click's frame already counted once; three more frames leave 14.93 s.
    game.RunFrames(3);
    // Four frames of 1/60 s have run off the 15 s, leaving 14.933. The text shows it as 14.9, and
    // the cover stands at 14.933 / 15, about 0.996.
    EXPECT_EQ(Text(potion + ".cooldownTMP"), "14.9");
    EXPECT_NEAR(fill.fillAmount, (15.0f - 4.0f / 60.0f) / 15.0f, 1e-4f);

    // Longer than the 14.93 s left, so the cooldown has surely ended; the text has to be empty
    // then and not stop at 0.0.
    game.RunSeconds(15.0f);
    EXPECT_TRUE(view.potionButton->interactable);
    EXPECT_EQ(Text(potion + ".cooldownTMP"), "");
    EXPECT_EQ(fill.fillAmount, 0.0f);

    game.Tap(potion + ".potionButton");
    EXPECT_EQ(Text(potion + ".numPotionsTMP"), "0");
    EXPECT_FALSE(view.potionButton->interactable);
    EXPECT_EQ(fill.fillAmount, 1.0f);
    // One second would show a running cooldown as a number in the text and a shrinking cover.
    // Neither may happen, since there is no further potion to wait for.
    game.RunSeconds(1.0f);
    EXPECT_EQ(Text(potion + ".cooldownTMP"), "") << "no cooldown runs with none left";
    EXPECT_EQ(fill.fillAmount, 1.0f);
    EXPECT_FALSE(view.potionButton->interactable);
}

// Set-up makes the potions ready again without giving any back: the used one stays used and the
// count still reads 1.
TEST_F(BattleScreenFight, ANewBattleClearsAPotionsCooldown) {
    Begin();
    scene().resourceManager->AddPotions(PotionType::Damage, 2);
    StartFight();
    HoldBothAttacks();
    game.Tap("battleUI.damagePotion.potionButton");
    ASSERT_FALSE(ui().damagePotion->potionButton->interactable);

    // The menu wait and the next fight start take less than 4 s of the 15 s cooldown, so a ready
    // button afterwards cannot be one that simply ran out.
    game.PressKey(engine::Key::B);
    game.RunSeconds(2.6f);
    game.Tap("battleUI.battleCompleteUI.continueButton");
    StartFight();
    EXPECT_TRUE(ui().damagePotion->potionButton->interactable);
    EXPECT_TRUE(ui().damagePotion->isAvailable);
    EXPECT_EQ(Text("battleUI.damagePotion.cooldownTMP"), "");
    EXPECT_EQ(ui().damagePotion->cooldownImage->fillAmount, 0.0f);
    EXPECT_EQ(Text("battleUI.damagePotion.numPotionsTMP"), "1");
}

// Works on the enemy's bar directly, without real hits. The front bar stands for the health left
// after a pending hit, the back bar for the health there is now; with a pending heal they stand
// for the health now and the health after it.
TEST_F(BattleScreenFight, HealthBarsPreviewWithinTheBarAndCountFromTheLastPreview) {
    Begin();
    StartFight();
    HoldBothAttacks();
    PreviewHealthBar& bar = *ui().enemyHealthBar;
    ASSERT_EQ(bar.associatedDino, &enemy());
    enemy().currentHealth = 400.0;
    // Health is written before this call because the bar reads the dinosaur's current value and is
    // given only the maximum: 400 of 1000 puts the back bar at 0.4.
    bar.SetInitialHealth(1000.0);
    EXPECT_EQ(bar.healthTMP->text, "400 / 1k");

    // A hit larger than the health left empties the front bar, never below it.
    bar.PreviewDamage(5000.0);
    game.RunSeconds(0.25f);
    EXPECT_EQ(bar.frontSlider->value, 0.0f);
    EXPECT_FLOAT_EQ(bar.backSlider->value, 0.4f);

    // A heal beyond the maximum fills the back bar, and no more.
    bar.PreviewHeal(3000.0);
    game.RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(bar.frontSlider->value, 0.4f);
    EXPECT_EQ(bar.backSlider->value, 1.0f);

    // Two hits close together: the count starts from the health at the last preview (900), not from
    // the 1000 the text still showed.
    enemy().currentHealth = 1000.0;
    bar.SetInitialHealth(1000.0);
    bar.PreviewDamage(100.0);
    enemy().currentHealth = 900.0;
    bar.PreviewDamage(50.0);
    enemy().currentHealth = 850.0;
    // Health was 1000 at the first preview and 900 at the second, and is 850 now, so the count has
    // to run from 900 down to 850.
    bar.ConfirmDamage();
    game.RunFrame();
    // stod reads the number in front of " / 1k" and stops there. A text still at "1k / 1k" would
    // be read as 1 and fail the lower bound.
    const double shown = std::stod(bar.healthTMP->text);
    EXPECT_GE(shown, 850.0);
    EXPECT_LE(shown, 900.0);
    // The count passes whole points only.
    for (int frame = 0; frame < 6; ++frame) {
        game.RunFrame();
        EXPECT_EQ(bar.healthTMP->text.find('.'), std::string::npos) << bar.healthTMP->text;
    }
    game.RunSeconds(0.25f);
    EXPECT_EQ(bar.healthTMP->text, "850 / 1k");
    EXPECT_FLOAT_EQ(bar.backSlider->value, 0.85f);
}

// Follows one basic hit across the enemy's bar: previewed with its taps, confirmed on landing,
// then followed by the preview of the next hit.
TEST_F(BattleScreenFight, APlayerHitIsPreviewedThenConfirmedOnTheEnemyBar) {
    Begin();
    StartFight();
    HoldBothAttacks();
    const double max = enemy().battleStats.healthStat;
    enemy().currentHealth = max;
    const PreviewHealthBar& bar = *ui().enemyHealthBar;
    const std::string suffix = " / " + ShortScale::ParseDouble(max, 1, 1000.0, true);
    // Five taps on a damage of 100 are worth 50, so the hit takes 150 off.
    const double hit = 100.0 + 5.0 * 10.0;
    for (int i = 0; i < 5; ++i) game.TapAt(kBattlePoint);
    game.RunSeconds(0.25f);
    // The pending hit with its taps is the uncovered part of the back bar.
    EXPECT_FLOAT_EQ(bar.backSlider->value, 1.0f);
    EXPECT_FLOAT_EQ(bar.frontSlider->value, static_cast<float>((max - hit) / max));

    player().attackTimer = 0.99f;
    game.RunFrame();
    player().attackTimer = kHeldAttack;
    // The hit lands after 0.3 s and its bar settles within the next 0.25 s. That is 0.55 s in all,
    // just before the next preview at 0.65 s would move the front bar again.
    game.RunSeconds(0.3f + 0.25f);
    EXPECT_DOUBLE_EQ(enemy().currentHealth, max - hit);
    EXPECT_FLOAT_EQ(bar.backSlider->value, static_cast<float>((max - hit) / max));
    EXPECT_EQ(bar.healthTMP->text, ShortScale::ParseDouble(max - hit, 1, 1000.0, true) + suffix);
    // 0.35 s after the hit the next one, without taps, is previewed.
    game.RunSeconds(0.35f);
    // The landed hit used up the taps, so the new preview takes only the plain 100 off the 150
    // already lost.
    EXPECT_FLOAT_EQ(bar.frontSlider->value, static_cast<float>((max - hit - 100.0) / max));
}

// Plays a win and then a loss in the same game, so the second menu also shows that the first one's
// outcome and rewards have been replaced.
TEST_F(BattleScreenFight, TheCompleteMenuShowsTheOutcomeAndItsRewardsAfterTwoAndAHalfSeconds) {
    struct Case {
        bool isVictorious;
        const char* gold;
        const char* fossils;
    };
    // Income stat 10: a victory pays six times that and at least 8 fossils, a defeat twice it and none.
    const Case cases[] = {{true, "+60", "+8"}, {false, "+20", "+0"}};
    Begin();
    for (const Case& c : cases) {
        StartFight();
        HoldBothAttacks();
        if (c.isVictorious) {
            game.PressKey(engine::Key::B);
        } else {
            player().currentHealth = 1.0;
            // Hits the player directly: 5 damage on a single point of health ends the battle at
            // once, with no need to wait for the enemy's timer.
            battle().TakeDamage(5.0);
        }
        ASSERT_FALSE(battle().isBattling);
        game.RunSeconds(2.4f);
        EXPECT_FALSE(Shown("battleUI.battleCompleteUI.menuContent"));
        game.RunSeconds(0.2f);
        ASSERT_TRUE(Shown("battleUI.battleCompleteUI.menuContent"));
        EXPECT_EQ(Shown("battleUI.battleCompleteUI.victoriousGO"), c.isVictorious);
        EXPECT_EQ(Shown("battleUI.battleCompleteUI.defeatGO"), !c.isVictorious);
        EXPECT_EQ(Text("battleUI.battleCompleteUI.goldRewardTMP"), c.gold);
        EXPECT_EQ(Text("battleUI.battleCompleteUI.fossilRewardTMP"), c.fossils);
        // Closes the menu and goes back to the gym, which the next round needs before it can set
        // up its own battle.
        game.Tap("battleUI.battleCompleteUI.continueButton");
        // The round leaves the health at 1e9 after the win or at 0 after the loss; both go back to
        // the starter's normal 1000.
        player().currentHealth = 1000.0;
    }
}

// Presses the real button, so the path from the menu through the reward to the change of canvas is
// tested as one.
TEST_F(BattleScreenFight, ContinueReturnsToTheGymWithTheReward) {
    Begin();
    StartFight();
    HoldBothAttacks();
    ResourceManager& stash = *scene().resourceManager;
    const double gold = stash.goldStash;
    const double fossils = stash.fossilStash;
    game.PressKey(engine::Key::B);
    game.RunSeconds(2.6f);
    // Puts the battle music on by hand, so the last check can pass only if Continue itself changes
    // the playlist.
    scene().musicPlaylist.ChangePlaylist(MusicManager::kBattlePlaylist);

    game.Tap("battleUI.battleCompleteUI.continueButton");
    // The exact sum also shows that nothing else was paid into the stash between the two readings.
    EXPECT_EQ(stash.goldStash, gold + 60.0);
    EXPECT_EQ(stash.fossilStash, fossils + 8.0);
    EXPECT_FALSE(Shown("battleUI.battleCompleteUI.menuContent"));
    EXPECT_FALSE(scene().uiManager->battleCanvas->enabled);
    EXPECT_TRUE(scene().uiManager->gymCanvas->enabled);
    EXPECT_EQ(scene().musicPlaylist.CurrentPlaylist(), MusicManager::kGamePlaylist);
}

// The popups of the pool that are out, in build order.
std::vector<const DamagePopup*> ShownPopups(const BattleUI& ui) {
    // Popups in the pool stay children of battleContent and are only switched off, so being active
    // is what tells the ones in use. The pointers belong to the scene and are not to be kept
    // beyond it.
    std::vector<const DamagePopup*> shown;
    for (const auto& child : ui.battleContent->Children()) {
        const DamagePopup* popup = child->GetComponent<DamagePopup>();
        if (popup != nullptr && child->ActiveSelf()) shown.push_back(popup);
    }
    return shown;
}

// Checks the text of a popup first and then its path. Each popup of the first part has to be back
// in the pool before the next is spawned, or the count of one would fail.
TEST_F(BattleScreenFight, DamageNumbersRiseFallDriftAndFadeOverTwoSeconds) {
    Begin();
    StartFight();
    HoldBothAttacks();
    struct Case {
        double damage;
        const char* text;
    };
    // Whole numbers below a thousand are written out, larger ones are shortened to one decimal:
    // 1234 becomes 1.2k.
    const Case cases[] = {{100.0, "-100"}, {1234.0, "-1.2k"}, {2.5e6, "-2.5m"}};
    for (const Case& c : cases) {
        scene().battleScreens->SpawnDamagePopup(c.damage, glm::vec2(500.0f, 800.0f), 1.0f);
        const std::vector<const DamagePopup*> shown = ShownPopups(ui());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->damageTMP->text, c.text);
        EXPECT_EQ(glm::vec2(shown[0]->Owner().WorldPosition()), glm::vec2(500.0f, 800.0f));
        game.RunSeconds(2.1f);
        EXPECT_TRUE(ShownPopups(ui()).empty()) << "back in the pool after its fade";
    }

    const DamagePopup* popup = nullptr;
    scene().battleScreens->SpawnDamagePopup(42.0, glm::vec2(300.0f, 700.0f), 0.5f);
    popup = ShownPopups(ui()).at(0);
    EXPECT_EQ(popup->Owner().localScale, glm::vec3(0.5f));
    const float startY = popup->startPoint->localPosition.y;
    game.RunSeconds(1.0f);
    // Up (towards the top of the canvas) by 150 to 199 in the first second, half faded.
    const float risen = popup->damageTMP->localPosition.y - startY;
    // Canvas y grows downwards, so a rise is negative. The limits leave a little room around the
    // 150 to 199, as the reading falls on a frame near the top and not exactly on it.
    EXPECT_LE(risen, -145.0f);
    EXPECT_GE(risen, -200.0f);
    // Still well readable at the top of its rise, but fading.
    EXPECT_GT(popup->damageTMP->color.a, 0.5f);
    EXPECT_LT(popup->damageTMP->color.a, 1.0f);
    // This makes 1.98 s in all: almost at the end of the path, but before the popup goes back into
    // the pool at 2 s.
    game.RunSeconds(0.98f);
    const float drift = popup->driftAnchor->localPosition.x;
    EXPECT_GE(drift, -180.0f);
    EXPECT_LT(drift, 180.0f);
    EXPECT_NEAR(popup->damageTMP->localPosition.y, startY, 10.0f) << "back down by the end";
}

// A hit on the enemy shows at full size and a hit on the player at half size, which tells the two
// apart on the screen.
TEST_F(BattleScreenFight, LandedHitsShowTheirNumbersAtTheirScale) {
    Begin();
    StartFight();
    HoldBothAttacks();
    player().attackTimer = 0.99f;
    game.RunFrame();
    player().attackTimer = kHeldAttack;
    game.RunSeconds(0.35f);
    std::vector<const DamagePopup*> shown = ShownPopups(ui());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->damageTMP->text, "-100");
    EXPECT_EQ(shown[0]->Owner().localScale, glm::vec3(1.0f));

    // Waits out the first popup's two seconds, so that the next count of one can mean only the
    // enemy's hit.
    game.RunSeconds(2.1f);
    const double enemyDamage = battle().enemyDamage;
    // Called directly, as the enemy's timer is held. This blow has no travel time, so its popup is
    // there without running a frame.
    battle().DinosaurAttack(true);
    shown = ShownPopups(ui());
    ASSERT_EQ(shown.size(), 1u);
    // Holds for an enemy damage below 1000; from there on the popup would shorten the number. The
    // damage is already rounded up to a whole number, so the cast drops nothing.
    EXPECT_EQ(shown[0]->damageTMP->text, "-" + std::to_string(static_cast<int>(enemyDamage)));
    EXPECT_EQ(shown[0]->Owner().localScale, glm::vec3(0.5f));
}

// The toggle hides the parents of the potions and of the bar. After switching it back the children
// are checked, which are shown only when their parents are.
TEST_F(BattleScreenFight, ATutorialFightHidesThePotionsAndTheEnergyBar) {
    Begin();
    StartFight();
    ui().ToggleTutorialFight(true);
    EXPECT_FALSE(Shown("battleUI.potionsGO"));
    EXPECT_FALSE(Shown("battleUI.energyParentGO"));
    EXPECT_TRUE(Shown("battleUI.ability0"));
    ui().ToggleTutorialFight(false);
    EXPECT_TRUE(Shown("battleUI.healthPotion.potionButton"));
    EXPECT_TRUE(Shown("battleUI.energySlider"));
}

// What the battle screen shows of the pending hits and of the charge.
struct FightShown {
    // A back bar equal to its front bar means that no hit is pending on that side.
    float enemyFront = 0.0f;
    float enemyBack = 0.0f;
    float playerFront = 0.0f;
    float playerBack = 0.0f;
    // In energy points, unlike the health bars, which run from 0 to 1.
    float energy = 0.0f;
    bool counter = false;
    std::vector<bool> lit;
};

// Copies the values, so a picture taken earlier does not change while the game runs on. The
// initializers follow the order of the fields and have to be kept in step with them.
FightShown ShownOf(const BattleUI& ui) {
    FightShown shown{ui.enemyHealthBar->frontSlider->value,
                     ui.enemyHealthBar->backSlider->value,
                     ui.playerHealthBar->frontSlider->value,
                     ui.playerHealthBar->backSlider->value,
                     ui.energySlider->value,
                     ui.playerDamageGO->ActiveSelf(),
                     {}};
    for (const AbilityUI* ability : ui.abilityUIs) {
        // An ability counts as lit only when its button, its flag and its shade agree, so a button
        // left half-lit shows up as a difference.
        shown.lit.push_back(ability->abilityButton->interactable && ability->abilityCharged &&
                            !ability->chargeShade->ActiveSelf());
    }
    return shown;
}

// Compares the bars of two moments. The counter is not compared but has to be hidden at the later
// one, as no next hit is coming.
void ExpectSameBars(const FightShown& now, const FightShown& then, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_FLOAT_EQ(now.enemyFront, then.enemyFront);
    EXPECT_FLOAT_EQ(now.enemyBack, then.enemyBack);
    EXPECT_FLOAT_EQ(now.playerFront, then.playerFront);
    EXPECT_FLOAT_EQ(now.playerBack, then.playerBack);
    EXPECT_FALSE(now.counter) << "the counter of the next hit";
}

void ExpectSameCharge(const FightShown& now, const FightShown& then) {
    EXPECT_FLOAT_EQ(now.energy, then.energy);
    EXPECT_EQ(now.lit, then.lit);
}

// After the outcome: taps on the arena and on every ability button, and the energy a late hit brings.
void TapOnAfterTheEnd(harness::TestGame& game, BattleManager& battle) {
    // Tries the inputs that would still move the screen if the end of the battle did not stop
    // them. The second that runs at the end gives a late preview, due 0.35 s after a landing, time
    // to appear.
    for (int i = 0; i < 3; ++i) game.TapAt(kBattlePoint);
    for (const char* ability :
         {"battleUI.ability0.abilityButton", "battleUI.ability1.abilityButton", "battleUI.ability2.abilityButton"}) {
        game.Tap(ability);
    }
    battle.GainEnergy(50);
    game.RunSeconds(1.0f);
}

// Ends the battle in the gap between a landed hit and the preview of the next, so a preview that
// is already scheduled has to be dropped.
TEST_F(BattleScreenFight, AfterADefeatNoHitIsPreviewedTheChargeStaysAndTheMenuStillOpens) {
    Begin(8);
    StartFight();
    HoldBothAttacks();
    // The first ability lit, the counter showing taps, then the player's hit goes out and lands; its
    // next hit is previewed 0.35 s after the landing.
    battle().GainEnergy(static_cast<int>(player().dinoInfo.abilities.at(0).energyRequired));
    for (int i = 0; i < 3; ++i) game.TapAt(kBattlePoint);
    player().attackTimer = 0.99f;
    game.RunFrame();
    player().attackTimer = kHeldAttack;
    // The hit lands after 0.3 s, and 0.22 s later its bar has settled while the next preview is
    // still 0.13 s away; the defeat below has to fall inside that gap.
    game.RunSeconds(0.3f + 0.22f);
    const FightShown beforeTheEnd = ShownOf(ui());
    ASSERT_TRUE(beforeTheEnd.lit.at(0));
    ASSERT_FLOAT_EQ(beforeTheEnd.enemyFront, beforeTheEnd.enemyBack) << "the landed hit has settled";

    // The enemy's blow fells the player before that preview: its own bar shows the blow.
    player().currentHealth = 1.0;
    battle().TakeDamage(5.0);
    ASSERT_TRUE(battle().IsBattleDecided());
    game.RunSeconds(0.25f);
    FightShown atTheEnd = ShownOf(ui());
    EXPECT_FLOAT_EQ(atTheEnd.playerBack, 0.0f);
    // The enemy's two values are taken from before the defeat, so the later comparison also
    // catches a preview that came in the 0.25 s just run. The player's own values stay as they
    // are, since the final blow did change them.
    atTheEnd.enemyFront = beforeTheEnd.enemyFront;
    atTheEnd.enemyBack = beforeTheEnd.enemyBack;

    TapOnAfterTheEnd(game, battle());
    const FightShown later = ShownOf(ui());
    ExpectSameBars(later, atTheEnd, "the bars");
    ExpectSameCharge(later, beforeTheEnd);

    // Together with the 0.25 s and the full second already run, this passes the 2.5 s after which
    // the menu opens.
    game.RunSeconds(1.4f);
    EXPECT_TRUE(Shown("battleUI.battleCompleteUI.menuContent"));
    EXPECT_TRUE(Shown("battleUI.battleCompleteUI.defeatGO"));
}

// The killing hit would bring the energy that lights the first ability. As the battle is decided
// by that same hit, the bar and the buttons have to stay as they were.
TEST_F(BattleScreenFight, AfterAWinTheKillingHitsEnergyLightsNothingAndTheMenuStillOpens) {
    Begin(8);
    StartFight();
    HoldBothAttacks();
    const int need = static_cast<int>(player().dinoInfo.abilities.at(0).energyRequired);
    // One point short, so even the smallest gain would light the ability and be seen in the
    // comparison.
    battle().GainEnergy(need - 1 - battle().totalEnergy);
    // Exactly one basic hit of health left.
    enemy().currentHealth = battle().playerDamage;
    game.RunSeconds(0.3f);
    const FightShown beforeTheEnd = ShownOf(ui());
    ASSERT_FALSE(beforeTheEnd.lit.at(0)) << "one energy short";

    player().attackTimer = 0.99f;
    game.RunFrame();
    player().attackTimer = kHeldAttack;
    // The hit needs about 18 frames to land; the limit of 60 keeps the loop from running on for
    // ever if it does not.
    for (int frame = 0; frame < 60 && !battle().IsBattleDecided(); ++frame) game.RunFrame();
    ASSERT_TRUE(battle().IsBattleDecided());
    ASSERT_EQ(enemy().currentHealth, 0.0);
    // The killing hit's own confirmation still plays out on the enemy's bar.
    game.RunSeconds(0.25f);
    const FightShown atTheEnd = ShownOf(ui());
    EXPECT_FLOAT_EQ(atTheEnd.enemyBack, 0.0f);
    // Compared with the picture taken before the hit, so energy granted by the killing blow itself
    // would be noticed here.
    ExpectSameCharge(atTheEnd, beforeTheEnd);

    TapOnAfterTheEnd(game, battle());
    const FightShown later = ShownOf(ui());
    ExpectSameBars(later, atTheEnd, "the bars");
    ExpectSameCharge(later, beforeTheEnd);

    game.RunSeconds(1.4f);
    EXPECT_TRUE(Shown("battleUI.battleCompleteUI.menuContent"));
    EXPECT_TRUE(Shown("battleUI.battleCompleteUI.victoriousGO"));
}

// The text is rounded up to whole points, but the bar keeps the exact share: 142.8 of 354 reads
// 143 and still fills 142.8 / 354. Shortened values are cut and not rounded, so 16750.5 reads
// 16.7k.
TEST(BattleScreenHealthText, HealthIsInWholePointsOverItsMaximum) {
    struct Case {
        double current;
        double max;
        const char* text;
        float value;
    };
    // A special's hit leaves fractions: a point begun counts, so only a fallen fighter reads 0.
    const Case cases[] = {{120, 250, "120 / 250", 0.48f},
                          {142.8, 354, "143 / 354", 142.8f / 354.0f},
                          {0.25, 40, "1 / 40", 0.00625f},
                          {0, 90, "0 / 90", 0.0f},
                          {16750.5, 29500, "16.7k / 29.5k", 16750.5f / 29500.0f}};
    harness::TestGame game;
    game.Start();
    engine::Slider& bar = *game.scene().uiManager->battleUI->playerHealthBar->frontSlider;
    engine::Text& text = *game.scene().uiManager->battleUI->playerHealthTMP;
    for (const Case& c : cases) {
        // Writes over the widgets of a started game without any battle, since the function works
        // only with the bar, the text and the two numbers it is given.
        BattleUI::RefreshHealthBar(bar, text, c.current, c.max);
        EXPECT_EQ(text.text, c.text);
        EXPECT_FLOAT_EQ(bar.value, c.value);
    }
}

// Goes back first and then chooses a battle in the same game, which also shows that the panel can
// be opened again after it was closed.
TEST_F(BattleScreenFight, TheSelectionPanelStartsTheChosenBattleOrGoesBack) {
    Begin();
    BattleSelectUI& select = *scene().battleSelectUI;
    select.OpenBattleSelectMenu(player());
    game.RunFrame();
    ASSERT_TRUE(Shown("battleSelectUI.battleSelectContent"));
    game.Tap("battleSelectUI.backButton");
    EXPECT_FALSE(Shown("battleSelectUI.battleSelectContent"));
    // No player dinosaur in the manager means that closing the panel did not set up a battle.
    EXPECT_EQ(battle().GetPlayerDino(), nullptr);

    select.OpenBattleSelectMenu(player());
    game.RunFrame();
    game.Tap("battleSelectUI.levelBattleButton");
    EXPECT_FALSE(Shown("battleSelectUI.battleSelectContent"));
    EXPECT_EQ(battle().GetPlayerDino(), &player());
    EXPECT_TRUE(scene().uiManager->battleCanvas->enabled);
    EXPECT_EQ(scene().musicPlaylist.CurrentPlaylist(), MusicManager::kBattlePlaylist);
    game.RunSeconds(1.05f);
    EXPECT_TRUE(battle().isBattling);
}

// Covers the parts of the screen that change most often, the cooldown text and the popups; both
// have to reuse what they took during the warm-up.
TEST(BattleScreenFrames, ACoolingPotionAndFloatingNumbersAllocateNothing) {
    harness::TestGame game;
    game.Start();
    game.RunFrame();
    Dinosaur& starter = Roster(game, 0);
    // The health potion also starts a delayed preview of the enemy's next hit, on top of the fight's own.
    game.scene().resourceManager->AddPotions(PotionType::Health, 3);
    BattleManager& battle = *game.scene().battleManager;
    battle.SetupBattle(starter, true);
    game.RunSeconds(1.05f);
    for (int i = 0; i < 60; ++i) game.TapAt(kBattlePoint);
    game.Tap("battleUI.healthPotion.potionButton");
    game.RunFrame();
    // The measurement means something only while the potion cools, so the test stops here if the
    // tap did not use it.
    ASSERT_FALSE(game.scene().uiManager->battleUI->healthPotion->isAvailable);
    // Neither side may win while measuring.
    starter.currentHealth = 1e12;
    battle.GetEnemyDino()->currentHealth = 1e12;

    tarvokan::testing::AllocationScope scope;
    for (int i = 0; i < 120; ++i) game.TapAt(kBattlePoint);
    EXPECT_EQ(scope.Allocations(), 0);
    // A text that is still there shows that the 15 s cooldown ran through the whole measurement.
    EXPECT_FALSE(game.TextOf("battleUI.healthPotion.cooldownTMP").empty());
}

}  // namespace
}  // namespace tarvokan
