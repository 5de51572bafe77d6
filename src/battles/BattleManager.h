#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// Tap battles. For now only the battle record, which the save manager loads at start-up.
class BattleManager final : public engine::Component {
public:
    BattleManager(engine::SceneObject& owner, Scene& scene);

    int battlesWon = 0;

    void ELoad();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ESave();

    Scene& scene_;
    engine::Subscription saveSubscription_;
};

}  // namespace tarvokan
