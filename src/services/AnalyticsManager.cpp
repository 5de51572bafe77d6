/*
 * Translates game events into records for two services, tagged "publisher" and "design", and hands
 * each to the scene's analytics sink. The public methods build a JSON object body with the
 * AppendJson helpers or join a colon-separated event string, then pass it to one of three private
 * senders. Nothing is kept between calls, so each record rests on the arguments alone. StartScene
 * sends the game-start calls, after the constructor's own record.
 */
#include "services/AnalyticsManager.h"

#include "core/Scene.h"

namespace tarvokan {

namespace {

std::string Number(long long value) { return std::to_string(value); }

// The fields a tutorial step's mission calls start with; a tutorial step has no attempt number.
std::string TutorialMissionFields(std::string_view tutorialStepString) {
    std::string fields;
    AppendJsonBool(fields, "tutorial", true);
    AppendJsonField(fields, "missionType", "Tutorial");
    AppendJsonField(fields, "missionName", tutorialStepString);
    AppendJsonField(fields, "missionId", tutorialStepString);
    AppendJsonNull(fields, "attempt");
    return fields;
}

}  // namespace

AnalyticsManager::AnalyticsManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    // Sent during construction, so the scene's analytics member must already be usable when this
    // component is created.
    scene_.analytics.Send(AnalyticsRecord{"design", "initialize", ""});
}

void AnalyticsManager::StartScene() {
    Publisher("gameStart", "");
    ProgressionEvent("start", "GameStart");
    Publisher("hideDebugOverlay", "");
}

void AnalyticsManager::DesignEvent(std::string_view eventString) {
    std::string fields;
    AppendJsonField(fields, "event", eventString);
    scene_.analytics.Send(AnalyticsRecord{"design", "designEvent", std::move(fields)});
}

void AnalyticsManager::ProgressionEvent(std::string_view status, std::string_view name) {
    std::string fields;
    AppendJsonField(fields, "status", status);
    AppendJsonField(fields, "name", name);
    scene_.analytics.Send(AnalyticsRecord{"design", "progressionEvent", std::move(fields)});
}

// The fields must already be an escaped JSON body, because they go into the record unchanged; an
// empty string means a call without fields.
void AnalyticsManager::Publisher(std::string_view call, std::string fields) {
    scene_.analytics.Send(AnalyticsRecord{"publisher", std::string(call), std::move(fields)});
}

void AnalyticsManager::TutorialStepStarted(std::string_view tutorialStepString) {
    std::string fields = TutorialMissionFields(tutorialStepString);
    AppendJsonNull(fields, "additionalData");
    Publisher("missionStarted", std::move(fields));
}

void AnalyticsManager::TutorialStepCompleted(std::string_view tutorialStepString) {
    std::string fields = TutorialMissionFields(tutorialStepString);
    AppendJsonNull(fields, "score");
    AppendJsonNull(fields, "additionalData");
    AppendJsonNull(fields, "reward");
    Publisher("missionCompleted", std::move(fields));
    // Only completion also reaches the design service; a step's start is told to the publisher
    // alone.
    DesignEvent("TutorialStepComplete:" + std::string(tutorialStepString));
}

void AnalyticsManager::GymUpgraded(GymType gymType, int levelNum, int overallGymLevel) {
    const std::string gymName(GymTypeName(gymType));
    std::string fields;
    // The level passed in is the one just reached: 5 gives a current level of 4 and a new level of
    // 5.
    AppendJsonField(fields, "currentSkillLevel", static_cast<long long>(levelNum) - 1);
    AppendJsonField(fields, "newSkillLevel", static_cast<long long>(levelNum));
    AppendJsonField(fields, "skillId", gymName);
    AppendJsonField(fields, "skillName", "GymUpgraded");
    AppendJsonNull(fields, "additionalData");
    Publisher("skillUpgraded", std::move(fields));
    const std::string upgrade = "GymUpgraded:" + gymName + ":" + Number(levelNum);
    DesignEvent(upgrade);
    // With levelNum 5 and overallGymLevel 12 this string starts with
    // "OverallGymLevel12:GymUpgraded:" and ends with ":5", the gym's name between them.
    DesignEvent("OverallGymLevel" + Number(overallGymLevel) + ":" + upgrade);
}

void AnalyticsManager::OverallGymLevelUp(int levelNum) {
    std::string fields;
    AppendJsonField(fields, "level", static_cast<long long>(levelNum));
    AppendJsonField(fields, "attempt", 1LL);
    // Sent as explicit nulls after level and attempt, so the record names these fields even though
    // this method has no values for them.
    for (const char* absent : {"score", "reward", "levelCollection1", "levelCollection2", "missionType", "missionName",
                               "additionalData", "tutorial"}) {
        AppendJsonNull(fields, absent);
    }
    Publisher("levelComplete", std::move(fields));
    ProgressionEvent("complete", "OverallGymLevel" + Number(levelNum));
    DesignEvent("GymLevelUp:" + Number(levelNum));
}

void AnalyticsManager::BattleComplete(int battleNum, bool isVictorious) {
    // Battle 3 won gives "BattleComplete:3:Victory".
    DesignEvent("BattleComplete:" + Number(battleNum) + (isVictorious ? ":Victory" : ":Defeat"));
}

void AnalyticsManager::EggHatched(DinoType dinoType, int numEggsHatched) {
    DesignEvent("EggHatched:" + std::string(DinoTypeName(dinoType)));
    DesignEvent("NumEggsHatched:" + Number(numEggsHatched));
}

void AnalyticsManager::DinosaurPrestiged(DinoType dinoType, int prestigeNum) {
    DesignEvent("DinoPrestiged:" + std::string(DinoTypeName(dinoType)) + ":" + Number(prestigeNum));
}

}  // namespace tarvokan
