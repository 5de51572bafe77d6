#include <gtest/gtest.h>

#include <algorithm>

#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/AllocationCounter.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"
#include "ui/RingBeacon.h"
#include "ui/UIManager.h"
#include "ui/UiRingSpawner.h"

namespace tarvokan {
namespace {

// A game whose second dinosaur hatches at gym level 3; rings are counted as they appear.
class EggReadyRings : public ::testing::Test {
protected:
    void SetUp() override {
        // The unlock rule is changed before Start, so that the game starts with this egg still
        // locked behind the gym level.
        DinoInfo& info = game_.content.dinosaurs.dinosaurs[kEgg];
        info.unlockType = UnlockType::GymLevel;
        info.unlockValue = 3;
        game_.Start();
        game_.RunFrame();
        egg_ = game_.scene().dinoManager->availableDinosaurs[kEgg];
        ASSERT_FALSE(egg_->isUnlocked);
        badgeRings_ = &game_.Widget("dinoUI.eggReadyGO.rings");
    }
    void MakeEggReady() {
        // The level is written straight into the field, so the dinosaur manager has to be told of
        // it by hand.
        game_.scene().gymManager->totalGymLevel = 3;
        game_.scene().dinoManager->GymLeveled(3);
    }

    // Rings under a widget now, and how many appeared over some frames.
    static int RingsUnder(const engine::SceneObject& widget) {
        // Children that are switched off or carry no RingPulse are left out, so only rings now
        // showing are counted.
        int rings = 0;
        for (const auto& child : widget.Children())
            rings += child->ActiveSelf() && child->GetComponent<RingPulse>() ? 1 : 0;
        return rings;
    }
    // Adds up the rises in the count from one frame to the next. A ring that ends counts as 0 and
    // takes nothing off: counts of 0, 1, 1, 0, 1 give 2.
    int RingsAppearingOver(const engine::SceneObject& widget, float seconds) {
        int appeared = 0;
        int last = RingsUnder(widget);
        for (float t = 0.0f; t < seconds; t += harness::TestGame::kStep) {
            game_.RunFrame();
            const int now = RingsUnder(widget);
            appeared += std::max(now - last, 0);
            last = now;
        }
        return appeared;
    }

    // Used as the index into both the content list and availableDinosaurs, so the two must keep
    // the same order.
    static constexpr std::size_t kEgg = 1;
    harness::TestGame game_;
    Dinosaur* egg_ = nullptr;
    engine::SceneObject* badgeRings_ = nullptr;
};

TEST_F(EggReadyRings, TheMenuBadgeRingsWhenAnEggBecomesReadyThenEveryFewSecondsNotEveryFrame) {
    // Three seconds outlast the 2.5 between rings, so a beacon that ran too early would be caught.
    EXPECT_EQ(RingsAppearingOver(*badgeRings_, 3.0f), 0) << "no egg is ready";
    MakeEggReady();
    ASSERT_TRUE(badgeRings_->ActiveInHierarchy());
    game_.RunFrame();
    EXPECT_EQ(RingsUnder(*badgeRings_), 1) << "a ring as the badge appears";
    // This brings the time to about 1 s after the first ring; the 4.2 s that follow reach 5.2 and
    // so take in two more.
    EXPECT_EQ(RingsAppearingOver(*badgeRings_, 1.0f), 0);
    // At 2.5 and 5 s after the first.
    EXPECT_EQ(RingsAppearingOver(*badgeRings_, 4.2f), 2);
    EXPECT_EQ(game_.scene().pool.ActiveCount("Ring"), RingsUnder(*badgeRings_)) << "each ring goes back to the pool";

    // Over a battle or an egg the gym canvas hides: no rings there, one as soon as it shows again.
    game_.scene().uiManager->ToggleGymCanvases(false, true);
    game_.RunSeconds(1.0f);
    EXPECT_EQ(RingsAppearingOver(*badgeRings_, 5.0f), 0);
    game_.scene().uiManager->ToggleGymCanvases(true, true);
    // A tenth of a second is far shorter than the interval, so this ring comes from the badge
    // showing again and not from a full wait.
    EXPECT_EQ(RingsAppearingOver(*badgeRings_, 0.1f), 1);

    // Hatched: the badge goes and so do the rings.
    game_.scene().uiManager->dinoUI->ToggleEggIcon(false);
    EXPECT_EQ(RingsAppearingOver(*badgeRings_, 5.0f), 0);
}

TEST_F(EggReadyRings, AReadyEntryRingsOutOfItsHatchButtonInTheMenu) {
    MakeEggReady();
    game_.Tap("dinoUI.dinoButton");
    // Long enough for the menu to open, yet short enough that the button's first ring is still
    // active when it is counted.
    game_.RunSeconds(0.3f);
    engine::Widget& hatch = game_.Widget("dinoUI.dinoSelectUIs.1.hatchButton");
    ASSERT_TRUE(hatch.ActiveInHierarchy());
    EXPECT_EQ(RingsUnder(hatch), 1) << "the first ring came as the menu showed the button";
    // The next rings are due 2.5 and 5 s after the first, and these 3 s reach only the earlier
    // one.
    const int appeared = RingsAppearingOver(hatch, 3.0f);
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(game_.scene().pool.ActiveCount("RingRectangle"), RingsUnder(hatch)) << "a button rings in its own shape";
    // Closed, the menu's rings stop.
    game_.Tap("dinoUI.backButton");
    game_.RunSeconds(0.3f);
    EXPECT_EQ(RingsAppearingOver(hatch, 5.0f), 0);
}

TEST_F(EggReadyRings, RingingAllocatesNothingOnceThePoolAndTweensAreWarm) {
    MakeEggReady();
    // Six seconds take in the rings at 0, 2.5 and 5, which warms the pool and the tweens before
    // counting begins.
    game_.RunSeconds(6.0f);
    // The counting loop runs inside this scope too, so RingsAppearingOver and RingsUnder must not
    // allocate either.
    const tarvokan::testing::AllocationScope scope;
    const int rings = RingsAppearingOver(*badgeRings_, 10.0f);
    // Between 6 and 16 s the rings fall at 7.5, 10, 12.5 and 15.
    EXPECT_EQ(rings, 4);
    EXPECT_EQ(scope.Allocations(), 0);
}

}  // namespace
}  // namespace tarvokan

namespace tarvokan {
namespace {

TEST(GymCardRings, ARectangularRingIsAFaintBandThatKeepsItsCardReadable) {
    harness::TestGame game;
    game.Start();
    game.RunFrame();
    engine::Widget& card = game.Widget("incomeGymUI.gymButton");
    card.GetComponent<UiRingSpawner>()->SpawnRing();
    const engine::Image* ring = nullptr;
    for (const auto& child : card.Children()) {
        if (child->ActiveSelf() && child->GetComponent<RingPulse>() != nullptr) ring = static_cast<const engine::Image*>(child.get());
    }
    ASSERT_NE(ring, nullptr);
    // The builder's 35 %, not full strength, and a band along the card's outline, not a filled card.
    EXPECT_NEAR(ring->color.a, 0.35f, 0.01f);
    EXPECT_GT(ring->thickness, 0.0f);
    game.RunSeconds(0.3f);
    EXPECT_LT(ring->color.a, 0.35f);
}

}  // namespace
}  // namespace tarvokan
