/*
 * Starts a whole game for each case and checks how a dinosaur gains levels, prestiges, grows
 * through gym upgrades, heals, loads and saves. Content and stored progress are set first, because
 * starting the game is what turns them into the live roster. The tests then act on a roster
 * dinosaur and read the result from its fields, the save store, the popup pool and the UI. Levels
 * count from zero while labels show one more, so level 9 reads "Lvl. 10".
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/SaveKeys.h"
#include "battles/HealthBar.h"
#include "economy/ResourceManager.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/TestSupport.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using testing::Roster;
using testing::SetFlatGymValues;
using testing::SetPlainKind;
using testing::StoreOwned;

// The starter, owned at the first start, with rarity and level as given.
class StarterGame {
public:
    // Everything is set up before Start, which builds the dinosaur from content and store. Level 0
    // stores nothing, so the starter is then granted by the game's own first start; a higher level
    // is written as saved progress and takes the loading path.
    explicit StarterGame(int rarity = 1, int level = 0, float healthFactor = 1.0f) {
        // Health 10, attack 5, special 5 and income 1, the base of the stats expected below.
        SetFlatGymValues(game.content, 10, 5, 5, 1);
        SetPlainKind(game.content, 0, rarity);
        game.content.dinosaurs.dinosaurs[0].baseStatScaling.healthScaling = healthFactor;
        type = game.content.dinosaurs.dinosaurs[0].dinoType;
        if (level > 0) StoreOwned(game.store, type, level);
        game.Start();
    }
    Dinosaur& dino() { return Roster(game, 0); }

    TestGame game;
    // Read from content before the start; its name is the prefix of the dinosaur's save keys.
    DinoType type{};
};

TEST(DinosaurRequirement, DependsOnLevelAndRarity) {
    struct Case {
        int rarity;
        int level;
        double required;
    };
    // Rarity 0 needs 9 at level 0 but 17 at level 1, not 18, so the rounded figure of one level
    // can't simply be multiplied to get the next. Rarity 7 gives the same 10 as rarity 1.
    const Case cases[] = {
        {0, 0, 9},    {1, 0, 10},   {2, 0, 13},   {3, 0, 14},  {7, 0, 10},  {0, 1, 17},
        {3, 2, 42},   {1, 8, 90},   {0, 9, 153},  {2, 9, 229}, {3, 10, 294}, {1, 19, 810},
        {3, 19, 1134},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rarity " + std::to_string(c.rarity) + " level " + std::to_string(c.level));
        TestGame game;
        SetPlainKind(game.content, 0, c.rarity);
        // Levels above 9 are reachable only after a prestige.
        StoreOwned(game.store, game.content.dinosaurs.dinosaurs[0].dinoType, c.level, 0.0, c.level / 10);
        game.Start();
        EXPECT_EQ(Roster(game, 0).requiredXP, c.required);
    }
}

TEST(DinosaurExperience, ExactlyTheRequirementLevelsUpAndOneLessDoesNot) {
    StarterGame starter;
    Dinosaur& dino = starter.dino();
    // Rarity 1 needs 10 at level 0, so 9 falls one short and the next point meets it exactly,
    // leaving nothing over for level 1.
    dino.GainExperience(9.0);
    EXPECT_EQ(dino.currentLevel, 0);
    dino.GainExperience(1.0);
    EXPECT_EQ(dino.currentLevel, 1);
    EXPECT_EQ(dino.currentXP, 0.0);
    EXPECT_EQ(dino.requiredXP, 20.0);
    // Nothing has asked for a save here, so the level-up itself must have written the level. The
    // fallback of -1 would reveal a missing key.
    EXPECT_EQ(starter.game.store.GetInt(std::string(DinoTypeName(starter.type)) + "currentLevel", -1), 1);
}

// Rounding once per batch or once per level gives different stats, and both ways are pinned here.
// 1.2f lies slightly above 1.2, so each level is worth slightly more than 12 health. Three
// together come to just over 36 and round up to 37, ending at 50; three apart round up to 13 each,
// ending at 52.
TEST(DinosaurExperience, ThreeLevelsAtOnceAddTheCeilingOfTheSumWithOnePopup) {
    StarterGame atOnce(1, 0, 1.2f);
    Dinosaur& dino = atOnce.dino();
    EXPECT_EQ(dino.currentStats.healthStat, 13.0);  // ceiling(10 x 1.2f)
    dino.GainExperience(60.0);                       // 10 + 20 + 30
    EXPECT_EQ(dino.currentLevel, 3);
    EXPECT_EQ(dino.currentXP, 0.0);
    EXPECT_EQ(dino.currentStats.healthStat, 13.0 + 37.0);
    EXPECT_EQ(atOnce.game.scene().pool.ActiveCount("LevelPopup"), 1);
    // The dinosaur was at full health and still is: a level-up adds to current health as well as
    // to the maximum.
    EXPECT_EQ(dino.currentHealth, dino.currentStats.healthStat);

    StarterGame oneByOne(1, 0, 1.2f);
    Dinosaur& other = oneByOne.dino();
    // The exact requirements of levels 0, 1 and 2, so every call makes one level-up with no
    // surplus.
    for (double xp : {10.0, 20.0, 30.0}) other.GainExperience(xp);
    EXPECT_EQ(other.currentLevel, 3);
    EXPECT_EQ(other.currentStats.healthStat, 13.0 * 4);
}

TEST(DinosaurExperience, AtTheMaximumTheLabelTurnsYellowAndExperienceIsIgnored) {
    // Level 8 is the last one below the maximum of 9 that holds without a prestige.
    StarterGame starter(1, 8);
    Dinosaur& dino = starter.dino();
    EXPECT_EQ(dino.inWorldLevelTMP->text, "Lvl. 9");
    EXPECT_EQ(dino.inWorldLevelTMP->color, Dinosaur::kLevelColor);
    // Level 8 needs 90, so this gives 95 and leaves 5 after the level-up.
    dino.GainExperience(dino.requiredXP + 5.0);
    EXPECT_EQ(dino.currentLevel, 9);
    EXPECT_EQ(dino.inWorldLevelTMP->text, "Lvl. 10");
    EXPECT_EQ(dino.inWorldLevelTMP->color, Dinosaur::kMaxLevelColor);
    EXPECT_TRUE(dino.CanPrestige());
    EXPECT_EQ(starter.game.scene().uiManager->dinoUI->NumReadyToPrestige(), 1);
    // The surplus of the last level-up stays; later experience is lost.
    EXPECT_EQ(dino.currentXP, 5.0);
    // Experience at the maximum is dropped rather than banked, so a later prestige can't cash it
    // in.
    dino.GainExperience(1000.0);
    EXPECT_EQ(dino.currentXP, 5.0);
    EXPECT_EQ(dino.currentLevel, 9);
}

TEST(DinosaurPrestige, FromLevelNineResetsAndRaisesTheFactors) {
    StarterGame starter(1, 9);
    Dinosaur& dino = starter.dino();
    // Has to be read before the prestige, since it tells what the next one would add: 0.2 now, 0.6
    // afterwards.
    const StatScaling firstGain = dino.GetNextStatScalingDiff();
    EXPECT_FLOAT_EQ(firstGain.healthScaling, 0.2f);
    EXPECT_FLOAT_EQ(firstGain.incomeScaling, 0.2f);
    dino.PrestigeDinosaur();
    EXPECT_EQ(dino.currentLevel, 0);
    EXPECT_EQ(dino.maxLevel, 19);
    EXPECT_EQ(dino.currentXP, 0.0);
    EXPECT_EQ(dino.numPrestiges, 1);
    EXPECT_FLOAT_EQ(dino.currentStatScaling.healthScaling, 1.2f);
    EXPECT_FLOAT_EQ(dino.currentStatScaling.specialScaling, 1.2f);
    // Stats are built anew for level 0 with the raised factor, 10 times 1.2f rounded up, and not
    // carried over from level 9.
    EXPECT_EQ(dino.currentStats.healthStat, 13.0);
    EXPECT_EQ(dino.currentHealth, 13.0);
    EXPECT_EQ(dino.requiredXP, 10.0);
    EXPECT_EQ(dino.inWorldLevelTMP->text, "Lvl. 1");
    EXPECT_NEAR(dino.GetNextStatScalingDiff().attackScaling, 0.6f, 1e-6f);
    // The prestige writes its count at once, without waiting for a save of the game.
    EXPECT_EQ(starter.game.store.GetInt(std::string(DinoTypeName(starter.type)) + "numPrestiges", -1), 1);
    // Below the maximum a prestige does nothing.
    dino.PrestigeDinosaur();
    EXPECT_EQ(dino.numPrestiges, 1);
}

// The factor is 1 + 0.2 x n x n for n prestiges: 3 give 1 + 0.2 x 9 = 2.8. Here it comes from a
// stored count, so loading must reach the same factor that prestiging step by step would. Each
// prestige also lifts the maximum level by ten.
TEST(DinosaurPrestige, FactorsFollowTheClosedForm) {
    const float expected[] = {1.0f, 1.2f, 1.8f, 2.8f, 4.2f, 6.0f};
    for (int prestiges = 0; prestiges < 6; ++prestiges) {
        TestGame game;
        SetPlainKind(game.content, 0);
        StoreOwned(game.store, game.content.dinosaurs.dinosaurs[0].dinoType, 0, 0.0, prestiges);
        game.Start();
        EXPECT_NEAR(Roster(game, 0).currentStatScaling.healthScaling, expected[prestiges], 1e-5f) << prestiges;
        EXPECT_EQ(Roster(game, 0).maxLevel, 9 + 10 * prestiges);
    }
}

Gym& GymOfType(TestGame& game, GymType type) {
    GymManager& gyms = *game.scene().gymManager;
    // Indexed by the enumerator's value, so this order must match that of GymType.
    Gym* all[] = {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym};
    return *all[static_cast<int>(type)];
}

TEST(DinosaurGymUpgrade, RaisesTheStatByAtLeastOne) {
    StarterGame starter;
    Dinosaur& dino = starter.dino();
    // Enough of both resources that no upgrade below fails for its cost.
    starter.game.scene().resourceManager->goldStash = 1e9;
    starter.game.scene().resourceManager->fossilStash = 1e9;
    // A stat that grew past what the gym gives now (say by level-up sums) still gains one point.
    dino.currentStats.attackStat = 1000.0;
    ASSERT_TRUE(GymOfType(starter.game, GymType::Attack).AttemptGymUpgrade());
    EXPECT_EQ(dino.currentStats.attackStat, 1001.0);

    // Health gains are healed too; the gym popups of one dinosaur merge into one.
    dino.currentStats.healthStat = 1000.0;
    // Ten points are missing before and after the upgrade: current health rises by the same one
    // point as the maximum.
    dino.currentHealth = 990.0;
    ASSERT_TRUE(GymOfType(starter.game, GymType::Health).AttemptGymUpgrade());
    EXPECT_EQ(dino.currentStats.healthStat, 1001.0);
    EXPECT_EQ(dino.currentHealth, 991.0);
    EXPECT_EQ(starter.game.scene().pool.ActiveCount("LevelPopup"), 1);

    // Where the gym gives more, the stat is the gym value times (level + 1) times the factor.
    ASSERT_TRUE(GymOfType(starter.game, GymType::Special).AttemptGymUpgrade());
    // The flat 5 becomes 10 on this upgrade, and with level 0 and a factor of 1 the stat is 10 x 1
    // x 1. Being above the old 5 by more than one, it is taken as it is.
    EXPECT_EQ(dino.currentStats.specialStat, 10.0);
    // An income upgrade reaches the roster's income at once.
    ASSERT_TRUE(GymOfType(starter.game, GymType::Income).AttemptGymUpgrade());
    EXPECT_EQ(dino.currentStats.incomeStat, 2.0);
    EXPECT_EQ(starter.game.scene().dinoManager->currentIncome, 2.0);
}

TEST(DinosaurHeal, CapsAtTheMaximumAndHidesTheBarOnceFull) {
    StarterGame starter;
    Dinosaur& dino = starter.dino();
    HealthBar& bar = *dino.inWorldHealthBar;
    dino.currentHealth = 4.0;
    // Shown by hand, so that the hiding further down can be observed.
    bar.Owner().SetActive(true);
    dino.Heal(3.0);
    EXPECT_EQ(dino.currentHealth, 7.0);
    EXPECT_FLOAT_EQ(bar.healthPercentage, 0.7f);
    dino.Heal(100.0);
    EXPECT_EQ(dino.currentHealth, 10.0);
    // The heal that fills the health leaves the bar up; it is the next heal, finding nothing
    // missing, that hides it.
    EXPECT_TRUE(bar.Owner().ActiveSelf());
    dino.Heal(1.0);
    EXPECT_FALSE(bar.Owner().ActiveSelf());

    // In battle both calls do nothing. The 100 experience would otherwise cover levels 0 to 3, 10
    // + 20 + 30 + 40.
    dino.isBattling = true;
    dino.currentHealth = 2.0;
    dino.Heal(5.0);
    dino.GainExperience(100.0);
    EXPECT_EQ(dino.currentHealth, 2.0);
    EXPECT_EQ(dino.currentLevel, 0);
}

TEST(DinosaurLoad, AnOwnedLevelFourDinosaurHasItsFreshStatsTimesFive) {
    StarterGame starter(1, 4);
    const StatGroup& stats = starter.dino().currentStats;
    EXPECT_EQ(stats.healthStat, 50.0);
    EXPECT_EQ(stats.attackStat, 25.0);
    EXPECT_EQ(stats.specialStat, 25.0);
    EXPECT_EQ(stats.incomeStat, 5.0);
    EXPECT_EQ(starter.dino().inWorldLevelTMP->text, "Lvl. 5");
}

// The prestige count is brought into range first, because the highest level allowed, 9 + 10 x
// prestiges, depends on it. Level 25 with one prestige becomes 19, and a count of -4 becomes 0,
// which still allows level 2. Negative experience becomes 0.
TEST(DinosaurLoad, ALevelOutsideWhatItsPrestigesAllowIsBroughtIntoRangeAndKeepsItsExperience) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int level;
        int prestiges;
        double xp;
        int expectedLevel;
        int expectedPrestiges;
        double expectedXP;
    };
    const Case cases[] = {
        {kTop, 0, 4.0, 9, 0, 4.0},
        {25, 1, 2000.0, 19, 1, 2000.0},  // experience past the requirement stays
        {-5, 0, 3.0, 0, 0, 3.0},
        {2, -4, -8.0, 2, 0, 0.0},
        {kTop, kTop, 0.0, kMaxDinoLevel, kMaxPrestiges, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " prestiges " << c.prestiges);
        TestGame game;
        SetFlatGymValues(game.content, 10, 5, 5, 1);
        SetPlainKind(game.content, 0);
        StoreOwned(game.store, game.content.dinosaurs.dinosaurs[0].dinoType, c.level, c.xp, c.prestiges);
        game.Start();
        Dinosaur& dino = Roster(game, 0);
        EXPECT_EQ(dino.currentLevel, c.expectedLevel);
        EXPECT_EQ(dino.numPrestiges, c.expectedPrestiges);
        EXPECT_EQ(dino.currentXP, c.expectedXP);
        // With the largest int as prestige count, ten times it would overflow, so the maximum must
        // come from the limited count.
        EXPECT_GE(dino.maxLevel, dino.currentLevel);
        EXPECT_GT(dino.currentStats.healthStat, 0.0);
        // At the maximum nothing more is gained, and a prestige at the last prestige count changes nothing.
        dino.GainExperience(1.0);
        // Two cases sit below their maximum, where one point is too little to level up: 3 + 1 at
        // level 0 and 0 + 1 at level 2.
        EXPECT_EQ(dino.currentLevel, c.expectedLevel);
        // Only at the last count is a prestige refused at the maximum level; the case at level 9
        // with none would go through.
        if (c.expectedPrestiges == kMaxPrestiges) {
            dino.PrestigeDinosaur();
            EXPECT_EQ(dino.numPrestiges, kMaxPrestiges);
            EXPECT_EQ(dino.currentLevel, c.expectedLevel);
        }
    }
}

TEST(DinosaurSave, WritesItsSixKeysOnTheGameSave) {
    StarterGame starter;
    Dinosaur& dino = starter.dino();
    // Health is saved as what is missing, 4, not as the 6 that remain.
    dino.currentHealth = dino.currentStats.healthStat - 4.0;
    dino.currentXP = 7.0;
    dino.campaignBattlesCompleted = 3;
    // The fields above were set directly, past the methods that save on their own, so these values
    // can reach the store only through the save made on pausing.
    starter.game.scene().OnApplicationPause(true);
    const std::string prefix(DinoTypeName(starter.type));
    EXPECT_TRUE(starter.game.store.GetBool(prefix + "isUnlocked", false));
    EXPECT_EQ(starter.game.store.GetDouble(prefix + "missingHealth", -1), 4.0);
    EXPECT_EQ(starter.game.store.GetDouble(prefix + "currentXP", -1), 7.0);
    EXPECT_EQ(starter.game.store.GetInt(prefix + "campaignBattlesCompleted", -1), 3);
    // A dinosaur not owned writes nothing.
    EXPECT_FALSE(starter.game.store.HasKey(std::string(DinoTypeName(Roster(starter.game, 1).dinoInfo.dinoType)) +
                                           "isUnlocked"));
}

TEST(DinosaurActivity, FollowsTheDisplayName) {
    TestGame game;
    // All kinds are stored as owned, so that each one is among the available dinosaurs.
    for (std::size_t i = 0; i < game.content.dinosaurs.dinosaurs.size(); ++i) {
        StoreOwned(game.store, game.content.dinosaurs.dinosaurs[i].dinoType, 0);
    }
    game.Start();
    for (Dinosaur* dino : game.scene().dinoManager->availableDinosaurs) {
        const std::string& name = dino->dinoInfo.dinoName;
        const char* expected = name == "Iguanodon"           ? "idle"
                               : name == "Pteranodon"        ? "run"
                               : name == "Tyrannosaurus Rex" ? "sleep"
                               : name == "Triceratops"       ? "run"
                               : name == "Brachiosaurus"     ? "punchingBag"
                                                             : "";
        EXPECT_EQ(dino->currentActivity, expected) << name;
        // The object carries the type's name, not the display name that picks the activity.
        EXPECT_EQ(dino->Owner().Name(), DinoTypeName(dino->dinoInfo.dinoType));
    }
}

}  // namespace
}  // namespace tarvokan
