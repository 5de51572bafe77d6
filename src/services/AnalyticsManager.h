#pragma once

#include <string>
#include <string_view>

#include "dinosaurs/DinoType.h"
#include "engine/SceneObject.h"
#include "gyms/GymType.h"

namespace tarvokan {

class Scene;

// Turns each game event into the calls and event strings of the two analytics services: the
// publisher's and the design-event one.
class AnalyticsManager final : public engine::Component {
public:
    AnalyticsManager(engine::SceneObject& owner, Scene& scene);

    // Game start, the "GameStart" progression event, and hiding the publisher's debug overlay.
    void StartScene();

    void TutorialStepStarted(std::string_view tutorialStepString);
    void TutorialStepCompleted(std::string_view tutorialStepString);
    void GymUpgraded(GymType gymType, int levelNum, int overallGymLevel);
    void OverallGymLevelUp(int levelNum);
    void BattleComplete(int battleNum, bool isVictorious);
    void EggHatched(DinoType dinoType, int numEggsHatched);
    void DinosaurPrestiged(DinoType dinoType, int prestigeNum);

private:
    void DesignEvent(std::string_view eventString);
    void ProgressionEvent(std::string_view status, std::string_view name);
    void Publisher(std::string_view call, std::string fields);

    Scene& scene_;
};

}  // namespace tarvokan
