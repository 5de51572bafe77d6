#include "ui/LoopingTexture.h"

#include "core/Scene.h"

namespace tarvokan {

void LoopingTexture::OnEnable() {
    if (renderer_ == nullptr) renderer_ = Owner().GetComponent<engine::WorldShape>();
}

void LoopingTexture::Update(float deltaTime) {
    if (renderer_ == nullptr || !scene_.IsShapeSeen(*renderer_, &bounds_)) return;
    timer += deltaTime;
    offset = glm::vec2(timer * scrollSpeedX, timer * scrollSpeedY);
    // The offset of this frame is shown even when it reached a whole cell; the next starts from 0.
    if (materialSlot == 0) renderer_->patternOffset = offset;
    if (offset.x >= 1.0f || offset.x <= -1.0f) {
        timer = 0.0f;
        offset.x = 0.0f;
    }
    if (offset.y >= 1.0f || offset.y <= -1.0f) {
        offset.y = 0.0f;
        timer = 0.0f;
    }
}

}  // namespace tarvokan
