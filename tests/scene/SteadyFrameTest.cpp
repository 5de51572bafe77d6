/*
 * Holds the running game to zero allocations per frame once its pools and buffers have grown,
 * first for an idle screen and then for repeated taps.
 */
#include <gtest/gtest.h>

#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

TEST(SteadyFrame, AFrameOfTheHudScreenAllocatesNothing) {
    harness::TestGame game;
    game.Start();
    // Warm up: the first frames size the pools and buffers.
    game.RunFrames(30);
    game.TapAt({540.0f, 1000.0f});
    game.RunFrames(60);

    // The scope counts from here, so it has to be created after the warm-up.
    tarvokan::testing::AllocationScope scope;
    game.RunFrames(120);
    EXPECT_EQ(scope.Allocations(), 0);
}

TEST(SteadyFrame, TapsAndTheirClickEffectsAllocateNothingOnceThePoolIsWarm) {
    harness::TestGame game;
    game.Start();
    // The same four taps as the measured ones, so the pool has already served this load.
    for (int i = 0; i < 4; ++i) game.TapAt({200.0f + 100.0f * static_cast<float>(i), 900.0f});
    game.RunFrames(30);

    tarvokan::testing::AllocationScope scope;
    for (int i = 0; i < 4; ++i) {
        game.TapAt({200.0f + 100.0f * static_cast<float>(i), 900.0f});
        game.RunFrames(20);
    }
    EXPECT_EQ(scope.Allocations(), 0);
}

}  // namespace
}  // namespace tarvokan
