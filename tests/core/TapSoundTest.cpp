#include <gtest/gtest.h>

#include <string>

#include "battles/BattleManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

constexpr glm::vec2 kFloorPoint{540.0f, 820.0f};   // the gym floor, clear of every widget
constexpr glm::vec2 kArenaPoint{540.0f, 1000.0f};  // the battle area

std::size_t PlaysOf(const TestGame& game, const std::string& group) {
    std::size_t count = 0;
    for (const auto& played : game.audio.played) count += played.group == group ? 1 : 0;
    return count;
}

// Every press on the gym floor and in the arena is heard, but taps faster than the sound lasts
// (a tap is two frames, 33 ms) do not stack: one sounds at a time.
TEST(TapSounds, EachPressIsHeardAndFastTappingDoesNotStack) {
    struct Case {
        const char* group;
        bool inBattle;
        glm::vec2 point;
        float pause;  // seconds between taps
        int taps;
        std::size_t fewest;
        std::size_t most;
    };
    const Case cases[] = {
        {"FloorTap", false, kFloorPoint, 0.2f, 5, 5, 5},
        {"FloorTap", false, kFloorPoint, 0.0f, 12, 3, 7},
        {"ArenaHit", true, kArenaPoint, 0.2f, 5, 5, 5},
        {"ArenaHit", true, kArenaPoint, 0.0f, 12, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " pause " + std::to_string(c.pause));
        TestGame game;
        game.Start();
        game.RunSeconds(0.5f);
        if (c.inBattle) {
            Dinosaur& starter = *game.scene().dinoManager->availableDinosaurs.front();
            game.scene().battleManager->SetupBattle(starter, true);
            game.RunSeconds(1.1f);
            ASSERT_TRUE(game.scene().battleManager->isBattling);
            starter.attackTimer = -100.0f;
            game.scene().battleManager->GetEnemyDino()->attackTimer = -100.0f;
        }
        game.RunSeconds(0.5f);
        const std::size_t before = PlaysOf(game, c.group);
        for (int tap = 0; tap < c.taps; ++tap) {
            game.TapAt(c.point);
            if (c.pause > 0.0f) game.RunSeconds(c.pause);
        }
        const std::size_t plays = PlaysOf(game, c.group) - before;
        EXPECT_GE(plays, c.fewest);
        EXPECT_LE(plays, c.most);
    }
}

}  // namespace
}  // namespace tarvokan
