#include "gyms/GymUpgradeFlourish.h"

#include "gyms/Gym.h"
#include "ui/UiRingSpawner.h"

namespace tarvokan {

void GymUpgradeFlourish::OnEnable() {
    if (gym == nullptr) return;
    upgraded_ = gym->OnGymUpgraded.Subscribe([this](Gym&) {
        if (spawner != nullptr) spawner->SpawnRing();
        if (tag != nullptr) {
            // Shown again from the start even if the last slide is still under way.
            tag->SetActive(false);
            tag->SetActive(true);
        }
    });
}

void GymUpgradeFlourish::OnDisable() { upgraded_.Reset(); }

}  // namespace tarvokan
