#pragma once

#include "engine/Behaviour.h"

namespace tarvokan {

class UiRingSpawner;

// Rings out of its widget while it is shown, so a waiting reward (an egg ready to hatch) catches the
// eye: one ring as it appears, then one every intervalSeconds while it stays shown. None while its
// canvas is hidden: the wait goes on, the ring comes once the canvas shows again.
class RingBeacon final : public engine::Behaviour {
public:
    using Behaviour::Behaviour;

    UiRingSpawner* spawner = nullptr;
    float intervalSeconds = 2.5f;  // seconds between rings, above 0

    void Update(float deltaTime) override;

protected:
    void OnEnable() override;

private:
    bool CanvasShown() const;

    float secondsToNext_ = 0.0f;  // a ring is due when it reaches 0
};

}  // namespace tarvokan
