#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

// The interstitial timer's owner. For now it only learns when the tutorial is over, the moment from
// which advertisements may be shown; the timer and the ads themselves come with the advertising work.
class AdManager final : public engine::Component {
public:
    explicit AdManager(engine::SceneObject& owner) : Component(owner) {}

    // Set once the tutorial is complete (or skipped); no ad is ever shown before.
    bool isTutorialComplete = false;

    void TutorialComplete() { isTutorialComplete = true; }
};

}  // namespace tarvokan
