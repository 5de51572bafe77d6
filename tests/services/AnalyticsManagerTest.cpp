/*
 * Checks what the game reports to its outside services, using a recorder that keeps each call's
 * service, name and fields in order. The analytics tests start a game, clear the records the start
 * produced, send one event and compare the exact strings or fields. The start sequence, the
 * attribution token and the review prompt are each played through a started game and judged by
 * records, log lines or what is on screen.
 */
#include <gtest/gtest.h>

#include "harness/TestGame.h"
#include "services/AnalyticsManager.h"
#include "services/RequestReview.h"
#include "services/ReviewPrompt.h"
#include "core/GameplayManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// Clears the records first, so the result holds only what this one call sent, and then picks out
// the design events; publisher calls made by the same event are left out. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
std::vector<std::string> DesignEventsOf(TestGame& game, void (*send)(AnalyticsManager&)) {
    game.analytics.records.clear();
    send(*game.scene().analyticsManager);
    return game.analytics.DesignEvents();
}

TEST(Analytics, EachGameEventSendsItsExactDesignStrings) {
    TestGame game;
    game.Start();
    using Events = std::vector<std::string>;
    // One upgrade sends two design events: the gym with its new level 3, then the same text
    // prefixed with the overall gym level 2.
    EXPECT_EQ(DesignEventsOf(game, [](AnalyticsManager& a) { a.GymUpgraded(GymType::Income, 3, 2); }),
              (Events{"GymUpgraded:Income:3", "OverallGymLevel2:GymUpgraded:Income:3"}));
    EXPECT_EQ(DesignEventsOf(game, [](AnalyticsManager& a) { a.OverallGymLevelUp(4); }), (Events{"GymLevelUp:4"}));
    EXPECT_EQ(DesignEventsOf(game, [](AnalyticsManager& a) { a.BattleComplete(2, true); }),
              (Events{"BattleComplete:2:Victory"}));
    EXPECT_EQ(DesignEventsOf(game, [](AnalyticsManager& a) { a.BattleComplete(1, false); }),
              (Events{"BattleComplete:1:Defeat"}));
    EXPECT_EQ(DesignEventsOf(game, [](AnalyticsManager& a) { a.EggHatched(DinoType::TRexTwo, 3); }),
              (Events{"EggHatched:TRexTwo", "NumEggsHatched:3"}));
    EXPECT_EQ(DesignEventsOf(game, [](AnalyticsManager& a) { a.DinosaurPrestiged(DinoType::TRex, 1); }),
              (Events{"DinoPrestiged:TRex:1"}));
    EXPECT_EQ(DesignEventsOf(game, [](AnalyticsManager& a) { a.TutorialStepCompleted("03LevelUp"); }),
              (Events{"TutorialStepComplete:03LevelUp"}));
    // Starting a step sends no design event; it goes out as the publisher's missionStarted call,
    // checked in the next test.
    EXPECT_TRUE(DesignEventsOf(game, [](AnalyticsManager& a) { a.TutorialStepStarted("12Finished"); }).empty());
}

TEST(Analytics, PublisherCallsCarryTheirFieldsInOrder) {
    TestGame game;
    game.Start();
    AnalyticsManager& analytics = *game.scene().analyticsManager;
    game.analytics.records.clear();
    analytics.GymUpgraded(GymType::Attack, 1, 0);
    // An ASSERT and not an EXPECT, because the next lines index the first record and must not run
    // on an empty list.
    ASSERT_GE(game.analytics.records.size(), 1u);
    EXPECT_EQ(game.analytics.records[0].call, "skillUpgraded");
    // Only the new level 1 is passed in; the current level 0 is derived as one below it. Matching
    // a single fragment with all three fields checks their order along with their values.
    EXPECT_NE(game.analytics.records[0].fields.find("\"currentSkillLevel\":0,\"newSkillLevel\":1,\"skillId\":\"Attack\""),
              std::string::npos);

    game.analytics.records.clear();
    analytics.OverallGymLevelUp(2);
    ASSERT_EQ(game.analytics.records.size(), 3u);
    EXPECT_EQ(game.analytics.records[0].call, "levelComplete");
    EXPECT_EQ(game.analytics.records[1].call, "progressionEvent");
    EXPECT_NE(game.analytics.records[1].fields.find("\"status\":\"complete\",\"name\":\"OverallGymLevel2\""),
              std::string::npos);

    game.analytics.records.clear();
    analytics.TutorialStepStarted("01Welcome");
    ASSERT_EQ(game.analytics.records.size(), 1u);
    EXPECT_EQ(game.analytics.records[0].call, "missionStarted");
    EXPECT_NE(game.analytics.records[0].fields.find("\"missionType\":\"Tutorial\",\"missionName\":\"01Welcome\""),
              std::string::npos);
}

TEST(Analytics, TheSceneStartReportsTheGameStart) {
    TestGame game;
    game.Start();
    // Service and call are joined into one text, so that a single comparison covers which service
    // was called and in what order.
    std::vector<std::string> calls;
    for (const AnalyticsRecord& record : game.analytics.records) calls.push_back(record.service + "." + record.call);
    // A new game then hatches its first dinosaur.
    EXPECT_EQ(calls, (std::vector<std::string>{"design.initialize", "publisher.gameStart", "design.progressionEvent",
                                               "publisher.hideDebugOverlay", "design.designEvent",
                                               "design.designEvent"}));
    EXPECT_NE(game.analytics.records[2].fields.find("GameStart"), std::string::npos);
}

TEST(Attribution, StartsOnlyWithAWellFormedTokenAndNeverLogsIt) {
    const std::string token = "abc123def456";
    TestGame game;
    game.settings.attributionAppToken = token;
    game.Start();
    EXPECT_TRUE(game.log.Contains("attribution: started"));
    // The whole log is searched, not just the attribution line, so a token printed by any other
    // part of the start would fail too.
    for (const std::string& line : game.log.Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;

    TestGame bad;
    bad.settings.attributionAppToken = "NOT-A-TOKEN!";
    bad.Start();
    EXPECT_FALSE(bad.log.Contains("attribution: started"));
    // The text searched for leaves off the final exclamation mark, so a rejected token is also
    // caught if it is logged without its last character.
    for (const std::string& line : bad.log.Lines()) EXPECT_EQ(line.find("NOT-A-TOKEN"), std::string::npos) << line;
}

TEST(Review, ThePromptShowsAfterTheDelayAndTheSequenceEndsWhenDismissed) {
    TestGame game;
    game.Start();
    game.scene().gameplayManager->RequestReview(3.5f);
    ReviewPrompt& prompt = *game.scene().reviewPrompt;
    // The two runs bracket the delay of 3.5 seconds: nothing at 3.4, the prompt at 3.6.
    game.RunSeconds(3.4f);
    EXPECT_FALSE(prompt.IsShowing());
    game.RunSeconds(0.2f);
    EXPECT_TRUE(prompt.IsShowing());
    game.Tap("reviewPrompt.notNowButton");
    EXPECT_FALSE(prompt.IsShowing());
    // The sequence waiting on the prompt needs frames to notice the dismissal and let go of its
    // review info.
    game.RunFrames(2);
    EXPECT_FALSE(game.scene().world->FindChild("GameManager")->GetComponent<RequestReview>()->HasReviewInfo());
}

TEST(Review, AFailedRequestEndsSilently) {
    TestGame game;
    game.Start();
    game.scene().reviewPrompt->failRequests = true;
    game.scene().gameplayManager->RequestReview(0.5f);
    // Long enough for the income slide of the start to end as well.
    game.RunSeconds(1.6f);
    EXPECT_FALSE(game.scene().reviewPrompt->IsShowing());
    // Silence is not enough: a sequence still waiting for a prompt that never opens would be
    // counted here.
    EXPECT_EQ(game.scene().sequences.RunningCount(), 0);
}

}  // namespace
}  // namespace tarvokan
