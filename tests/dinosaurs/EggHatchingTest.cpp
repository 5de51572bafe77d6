/*
 * Follows an egg from the start of a new game through the taps that crack it, the hatching and the
 * Continue button that makes the dinosaur the player's. The fixture turns egg skipping off before
 * starting, then taps a fixed point on the egg and reads the sounds, widgets and egg state that
 * result. Health drops by one per tap and the egg breaks on the tap after it reaches zero, so a
 * ten-point egg takes eleven taps. After that the cases advance game time, because the dinosaur,
 * its bonuses and its roar appear in timed steps. Other cases cover continuing early, quitting
 * before Continue, threshold rounding, the name hint and memory use while idle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/EggHatching.h"
#include "dinosaurs/EggProgressUI.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "engine/AllocationCounter.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using testing::kEggPoint;
using testing::Roster;

// A new game as the player gets it: the starter arrives as the tutorial egg.
class EggHatchingTest : public ::testing::Test {
protected:
    void StartNewGame() {
        // Must be set before Start(), which is where the starter's egg is opened. Content changes
        // made by a single test also have to come before this helper is called.
        game.content.dinosaurs.startup.isSkippingEgg = false;
        game.Start();
    }

    // Looks the egg up afresh on each call, because the egg is destroyed on Continue and a kept
    // reference would dangle. With no egg open it throws, which fails the test instead of reading
    // the front of an empty list.
    EggHatching& Egg() {
        const auto& eggs = game.scene().dinoManager->ActiveEggs();
        if (eggs.empty()) throw std::runtime_error("no egg is open");
        return *eggs.front();
    }
    bool Shown(const std::string& path) { return game.Widget(path).ActiveInHierarchy(); }
    // The sounds played by one tap on the egg.
    std::vector<engine::RecordingAudio::Played> Tap() {
        // Remembers the length of the sound log, so that only the entries added by this tap are
        // returned. An empty result means the tap made no sound.
        const std::size_t before = game.audio.played.size();
        game.TapAt(kEggPoint);
        return {game.audio.played.begin() + static_cast<std::ptrdiff_t>(before), game.audio.played.end()};
    }
    // Counts over the whole sound log, unlike Tap(), so a result of 0 means the group hasn't been
    // heard at any point in that log.
    int Played(const std::string& group) const {
        return static_cast<int>(std::count_if(game.audio.played.begin(), game.audio.played.end(),
                                              [&](const auto& played) { return played.group == group; }));
    }

    TestGame game;
};

TEST_F(EggHatchingTest, ANewGameOpensTheStartersTutorialEggOverAHiddenGym) {
    StartNewGame();
    Scene& scene = game.scene();
    EXPECT_TRUE(scene.gameplayManager->isEggActive);
    EXPECT_FALSE(Roster(game, 0).isUnlocked);
    // Compares addresses: the egg must hold the roster's own dinosaur, not a copy, since that is
    // the object Continue later unlocks.
    EXPECT_EQ(Egg().spawnedDino, &Roster(game, 0));
    EXPECT_FALSE(scene.gameplayManager->mainCam->enabled);
    for (const engine::Canvas* canvas : {scene.uiManager->headerCanvas, scene.uiManager->expCanvas,
                                         scene.uiManager->gymCanvas, scene.uiManager->dinoCanvas}) {
        EXPECT_FALSE(canvas->enabled) << canvas->Name();
    }
    EXPECT_TRUE(Shown("eggHatching.tutorialGO"));
    EXPECT_FALSE(Shown("eggHatching.uiStats"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown("eggHatching.crackObjects" + std::to_string(i))) << i;
    EXPECT_FALSE(Shown("eggHatching.hatchShatter"));
    const DinoInfo& info = Roster(game, 0).dinoInfo;
    EXPECT_EQ(Egg().shell->color, info.animationSettings.dinoEggMaterial);
    // The colour row is picked by the dinosaur's rarity and the column by the crack's index, so
    // crack 1 takes colours[1] of that row.
    EXPECT_EQ(Egg().cracks[1].slots.front()->color,
              game.content.dinosaurs.egg.rarityColours[static_cast<std::size_t>(info.dinoRarity)].colours[1]);
    // Its widgets are listed under the egg scene's name while it exists.
    const std::vector<std::string> listed = scene.widgetPaths.ListExisting(*scene.ui);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "eggHatching.continueButton"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "eggHatching.dinoName"), listed.end());
}

TEST_F(EggHatchingTest, EachTapWalksTheBandsOfATenPointEgg) {
    StartNewGame();
    // What is expected after one tap. Pitch rises by 0.1 per ordinary tap, from 1.1 on tap 1 to
    // 2.0 on tap 10, while a BigCrack plays at 1.0. Glow runs from 23 down to 4, a range of 19: a
    // crack band takes 3.8 over two taps, or 1.9 each, and the last band takes 7.6, or 3.8 each.
    struct TapCase {
        const char* sound;
        float pitch;
        int cracksShown;
        float glow;
        bool hintShown;
    };
    // Taps 1 to 10: the cracks open on taps 3, 5 and 7 and the glow falls a fifth of its range per
    // crack band and two fifths over the last band.
    const TapCase taps[] = {
        {"EggTap", 1.1f, 0, 23.0f, true},    {"EggTap", 1.2f, 0, 23.0f, true},   {"BigCrack", 1.0f, 1, 21.1f, false},
        {"EggTap", 1.4f, 1, 19.2f, false},   {"BigCrack", 1.0f, 2, 17.3f, false}, {"EggTap", 1.6f, 2, 15.4f, false},
        {"BigCrack", 1.0f, 3, 13.5f, false}, {"EggTap", 1.8f, 3, 11.6f, false},  {"EggTap", 1.9f, 3, 7.8f, false},
        {"EggTap", 2.0f, 3, 4.0f, false},
    };
    for (std::size_t i = 0; i < std::size(taps); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        const std::size_t hapticsBefore = game.haptics.played.size();
        const auto sounds = Tap();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].group, taps[i].sound);
        EXPECT_NEAR(sounds[0].pitch, taps[i].pitch, 1e-5f);
        // With i counted from zero, tap i + 1 leaves 9 - i health. The thresholds are 8, 6 and 4,
        // and a crack opens when health first drops below one: at 7, 5 and 3.
        EXPECT_FLOAT_EQ(Egg().eggHP, 9.0f - static_cast<float>(i));
        for (int crack = 0; crack < 3; ++crack) {
            EXPECT_EQ(Shown("eggHatching.crackObjects" + std::to_string(crack)), crack < taps[i].cracksShown) << crack;
        }
        EXPECT_NEAR(Egg().glowIntensity, taps[i].glow, 1e-4f);
        EXPECT_EQ(Shown("eggHatching.tutorialGO"), taps[i].hintShown);
        EXPECT_EQ(game.haptics.played.size(), hapticsBefore + 1);
        EXPECT_FALSE(Egg().isHatched);
        if (i == 4) {
            EXPECT_FLOAT_EQ(Egg().shakeTimeScale, 0.2f);
        }
    }
    // The crack lines' glow has followed the last step within its quarter second.
    game.RunSeconds(0.3f);
    // crackPower trails glowIntensity rather than jumping with it, so it is compared only after
    // the wait, when both should stand at 4.
    EXPECT_NEAR(Egg().crackPower, 4.0f, 1e-4f);

    // Ten taps have brought health to exactly 0 with the egg still whole; this eleventh takes it
    // to -1 and hatches it.
    const auto hatchSounds = Tap();
    ASSERT_EQ(hatchSounds.size(), 1u);
    EXPECT_EQ(hatchSounds[0].group, "Hatch");
    EXPECT_TRUE(Egg().isHatched);
    EXPECT_FLOAT_EQ(Egg().eggHP, -1.0f);
    EXPECT_FLOAT_EQ(Egg().shakeTimeScale, 0.0f);
    EXPECT_FALSE(Shown("eggHatching.egg"));
    EXPECT_TRUE(Shown("eggHatching.hatchShatter"));
    // Hatched eggs ignore taps.
    EXPECT_TRUE(Tap().empty());
    EXPECT_FLOAT_EQ(Egg().eggHP, -1.0f);
}

// The lower half while it is tapped: its rarity, the name inside showing letter by letter from the
// first to all of them on the last tap before it breaks, and the taps counted; then the hatched
// dinosaur's own panel takes its place.
TEST_F(EggHatchingTest, TheLowerHalfShowsTheRarityANameHintAndTheTapsUntilItHatches) {
    StartNewGame();
    const DinoInfo& info = Roster(game, 0).dinoInfo;
    const std::string& name = info.dinoName;
    ASSERT_GT(name.size(), 3u);
    // A space is never masked, so a name containing one would upset the letter counts and the
    // expected row of question marks below.
    ASSERT_EQ(name.find(' '), std::string::npos) << "the case counts letters as characters";
    const int total = EggProgressUI::TapsToHatch(Egg().eggHealthMax);
    EXPECT_EQ(total, 11);
    EXPECT_TRUE(Shown("eggHatching.progress"));
    EXPECT_NE(game.TextOf("eggHatching.progress.rarity").find("EGG"), std::string::npos);
    const auto hint = [&] { return game.TextOf("eggHatching.progress.nameHint"); };
    EXPECT_EQ(hint(), name.substr(0, 1) + std::string(name.size() - 1, '?'));
    EXPECT_EQ(game.TextOf("eggHatching.progress.taps"), "0 / 11 taps");
    std::size_t shownBefore = 1;
    // Stops one tap short of hatching, because the hint and the tap counter belong to the unbroken
    // egg.
    for (int tap = 1; tap < total; ++tap) {
        SCOPED_TRACE("tap " + std::to_string(tap));
        Tap();
        EXPECT_EQ(game.TextOf("eggHatching.progress.taps"), std::to_string(tap) + " / 11 taps");
        // The position of the first '?' equals the number of letters revealed. Once no '?' is
        // left, the whole name is showing.
        const std::size_t shown = hint().find('?') == std::string::npos ? name.size() : hint().find('?');
        EXPECT_EQ(hint().substr(0, shown), name.substr(0, shown));
        // Not a strict increase: a name with fewer letters than there are taps has taps that
        // reveal nothing new.
        EXPECT_GE(shown, shownBefore);
        shownBefore = shown;
    }
    EXPECT_EQ(hint(), name) << "the whole name on the last tap before it breaks";
    Tap();
    EXPECT_TRUE(Egg().isHatched);
    EXPECT_FALSE(Shown("eggHatching.progress"));
    // Long enough to pass the 2.75 s after hatching at which the stats panel appears.
    game.RunSeconds(4.0f);
    EXPECT_TRUE(Shown("eggHatching.uiStats"));
}

TEST(EggProgressHint, SpacesStayAndOnlyTheFirstLettersShow) {
    std::string out;
    // The count covers letters only, and spaces don't use it up: five letters of "Ember" plus the
    // R make 6. The second call reuses the same string and must replace its contents, not append
    // to them.
    EggProgressUI::WriteHint("Ember Rex", 6, out);
    EXPECT_EQ(out, "Ember R??");
    EggProgressUI::WriteHint("Ember Rex", 0, out);
    EXPECT_EQ(out, "????? ???");
}

TEST_F(EggHatchingTest, ThresholdsRoundTiesToEvenSoAFivePointEggCracksOnEveryTap) {
    // Thresholds are health times a fraction, rounded to a whole number, which is why exact float
    // comparison works here.
    EXPECT_EQ(EggHatching::Threshold(10.0f, 0.8f), 8.0f);
    EXPECT_EQ(EggHatching::Threshold(10.0f, 0.2f), 2.0f);
    EXPECT_EQ(EggHatching::Threshold(5.0f, 0.6f), 3.0f);
    EXPECT_EQ(EggHatching::Threshold(5.0f, 0.2f), 1.0f);
    // 2.5 rounds to the even 2, 7.5 to 8.
    EXPECT_EQ(EggHatching::Threshold(12.5f, 0.2f), 2.0f);
    EXPECT_EQ(EggHatching::Threshold(12.5f, 0.6f), 8.0f);

    game.content.dinosaurs.egg.eggHealthMax = 5.0f;
    StartNewGame();
    // Five points give thresholds 4, 3 and 2 for the cracks. Tap 1 leaves 4, which isn't below 4,
    // so nothing opens; taps 2, 3 and 4 leave 3, 2 and 1 and open one crack each. Tap 5 leaves 0,
    // and tap 6 hatches.
    const char* expected[] = {"EggTap", "BigCrack", "BigCrack", "BigCrack", "EggTap", "Hatch"};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        const auto sounds = Tap();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].group, expected[i]);
    }
    EXPECT_TRUE(Egg().isHatched);
    EXPECT_NEAR(Egg().glowIntensity, 4.0f, 1e-4f);
}

TEST_F(EggHatchingTest, TheDinosaurGrowsOutShowsItsBonusesAndRoars) {
    game.content.dinosaurs.dinosaurs[0].baseStatScaling = StatScaling(1.2f, 0.9f, 1.05f, 1.0f);
    game.content.dinosaurs.dinosaurs[0].animationSettings.eggHatchScale = 1.4f;
    StartNewGame();
    Dinosaur& dino = Roster(game, 0);
    for (int tap = 0; tap < 11; ++tap) game.TapAt(kEggPoint);
    ASSERT_TRUE(Egg().isHatched);
    // The waits add up from the hatch: checks fall at about 0.2, 0.3, 1.35, 2.15 and 2.85 s.
    // Lengthening one of them moves every later check.
    game.RunSeconds(0.2f);
    EXPECT_FALSE(dino.Owner().ActiveSelf());
    // The scale is zero before the dinosaur becomes active, so it doesn't flash up at full size
    // ahead of its growth.
    EXPECT_EQ(dino.dinoAnim->localScale, glm::vec3(0.0f));
    game.RunSeconds(0.1f);
    EXPECT_TRUE(dino.Owner().ActiveSelf());
    EXPECT_TRUE(Shown("eggHatching.dinoImage"));
    // The level label stays blank during the egg scene; it reads "Lvl. 1" after Continue.
    EXPECT_EQ(dino.inWorldLevelTMP->text, "");
    game.RunSeconds(1.05f);
    EXPECT_EQ(dino.dinoAnim->localScale, glm::vec3(0.0f)) << "grew before its 1.25 s";
    game.RunSeconds(0.8f);
    // Both the dinosaur and its image in the egg scene must end at the eggHatchScale set above.
    EXPECT_NEAR(dino.dinoAnim->localScale.x, 1.4f, 1e-5f);
    EXPECT_NEAR(game.Widget("eggHatching.dinoImage").localScale.x, 1.4f, 1e-5f);
    EXPECT_FALSE(Shown("eggHatching.uiStats"));
    // 2.75 s after the hatch, give or take a frame per wait.
    game.RunSeconds(0.7f);
    EXPECT_TRUE(Shown("eggHatching.uiStats"));
    EXPECT_EQ(game.TextOf("eggHatching.dinoName"), dino.dinoInfo.dinoName);
    EXPECT_EQ(game.TextOf("eggHatching.healthBonus"), "120%");
    EXPECT_EQ(game.TextOf("eggHatching.attackBonus"), "90%");
    EXPECT_EQ(game.TextOf("eggHatching.specialBonus"), "105%");
    EXPECT_EQ(game.TextOf("eggHatching.incomeBonus"), "100%");
    EXPECT_EQ(Played("IguanodonGreeting"), 0);
    // The roar's wait starts when the stats appear, not at the hatch; the extra 0.05 s allows for
    // frame steps.
    game.RunSeconds(dino.dinoInfo.animationSettings.roarWaitTime + 0.05f);
    EXPECT_EQ(Played(dino.Owner().Name() + "Greeting"), 1);
    EXPECT_EQ(game.scene().pool.ActiveCount("DinoShoutParticle"), 1);
    // Not owned until the player continues.
    EXPECT_FALSE(dino.isUnlocked);
}

TEST_F(EggHatchingTest, ContinueOwnsTheDinosaurAndHandsTheGymBack) {
    StartNewGame();
    Scene& scene = game.scene();
    Dinosaur& dino = Roster(game, 0);
    // Copied before hatching, so the check after Continue compares against the place the dinosaur
    // had before the egg scene ran.
    const glm::vec3 home = dino.initialPosition;
    // Inside tarvokan, testing:: means tarvokan::testing, which hides GoogleTest's namespace of
    // the same name. That is why the fixture's base class is written ::testing::Test.
    testing::HatchOpenEgg(game);

    EXPECT_TRUE(dino.isUnlocked);
    EXPECT_EQ(scene.dinoManager->numEggsHatched, 1);
    // The saved key is the dinosaur's object name followed directly by isUnlocked. Reading with a
    // default of false makes a missing key fail the check.
    EXPECT_EQ(game.store.GetBool("IguanodonisUnlocked", false), true);
    EXPECT_EQ(Played("MiscUI"), 1);
    EXPECT_FALSE(scene.gameplayManager->isEggActive);
    EXPECT_TRUE(scene.gameplayManager->mainCam->enabled);
    EXPECT_TRUE(scene.uiManager->gymCanvas->enabled);
    EXPECT_TRUE(scene.uiManager->headerCanvas->enabled);
    EXPECT_FALSE(scene.uiManager->dinoCanvas->enabled);
    EXPECT_EQ(dino.Owner().WorldPosition(), home);
    EXPECT_EQ(dino.dinoAnim->localScale, dino.initialScale);
    EXPECT_EQ(dino.inWorldLevelTMP->text, "Lvl. 1");
    // The egg scene is gone, widgets and all.
    EXPECT_TRUE(scene.dinoManager->ActiveEggs().empty());
    EXPECT_EQ(scene.widgetPaths.Find("eggHatching.continueButton"), nullptr);
    // The egg scene has one branch under the manager and another under the UI root, and both have
    // to be gone.
    EXPECT_EQ(scene.dinoManager->Owner().FindChild("eggHatching"), nullptr);
    EXPECT_EQ(scene.ui->FindChild("eggHatching"), nullptr);

    // The gym answers taps again: a gym button upgrades.
    scene.resourceManager->AddOfflineGold(1e6);
    const int before = scene.gymManager->incomeGym->gymLevel;
    game.Tap("incomeGymUI.gymButton");
    game.RunSeconds(0.1f);
    EXPECT_EQ(scene.gymManager->incomeGym->gymLevel, before + 1);
}

TEST_F(EggHatchingTest, ContinuingBeforeTheRoarEndsTheEggsTimersQuietly) {
    // Puts the roar at about 4.75 s after the hatch: 2.75 s until the stats, then 2 s of waiting.
    // Continue at 3 s therefore falls between the two.
    game.content.dinosaurs.dinosaurs[0].animationSettings.roarWaitTime = 2.0f;
    StartNewGame();
    for (int tap = 0; tap < 11; ++tap) game.TapAt(kEggPoint);
    game.RunSeconds(3.0f);
    ASSERT_TRUE(Shown("eggHatching.uiStats"));
    game.Tap("eggHatching.continueButton");
    // The roar was still waiting on the destroyed egg: it never comes.
    game.RunSeconds(3.0f);
    EXPECT_EQ(Played("IguanodonGreeting"), 0);
    EXPECT_TRUE(Roster(game, 0).isUnlocked);
}

TEST_F(EggHatchingTest, QuittingBeforeContinueLeavesTheEggForTheNextStart) {
    StartNewGame();
    for (int tap = 0; tap < 11; ++tap) game.TapAt(kEggPoint);
    game.RunSeconds(3.5f);
    // The egg has hatched and its stats are up, but Continue was not tapped, so nothing has been
    // earned yet. The restarted game must offer the egg again with full health.
    game.Restart(game.clock.UtcNow());
    EXPECT_FALSE(Roster(game, 0).isUnlocked);
    EXPECT_TRUE(game.scene().gameplayManager->isEggActive);
    EXPECT_FLOAT_EQ(Egg().eggHP, 10.0f);
    EXPECT_EQ(game.scene().dinoManager->numEggsHatched, 0);
}

TEST_F(EggHatchingTest, AWobblingEggAllocatesNothingOnceWarm) {
    StartNewGame();
    // The tap and the two seconds after it let one-time allocations happen before counting begins.
    game.TapAt(kEggPoint);
    game.RunSeconds(2.0f);
    tarvokan::testing::AllocationScope scope;
    game.RunSeconds(5.0f);
    // The count is read before the widget lookup below, so whatever that lookup allocates isn't
    // included.
    EXPECT_EQ(scope.Allocations(), 0);
    // Proves the egg was really moving during the measured time; an egg standing still would pass
    // the allocation check for the wrong reason.
    EXPECT_NE(game.Widget("eggHatching.egg.shell").localEulerAngles.z, 0.0f) << "the egg did not wobble";
}

}  // namespace
}  // namespace tarvokan
