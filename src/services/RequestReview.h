#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// Asks the platform's review prompt, after a delay of game time, at a few moments of success.
class RequestReview final : public engine::Component {
public:
    RequestReview(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    void CallForReview(float requestDelay);
    bool HasReviewInfo() const { return hasReviewInfo_; }

private:
    Scene& scene_;
    bool hasReviewInfo_ = false;
};

}  // namespace tarvokan
