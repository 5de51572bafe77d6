/*
 * Puts its object straight at the pointer each frame, while scale, turn and shadow offset are
 * tweened towards one of two poses, chosen by whether button 0 is held.
 */
#include "ui/DemoCursor.h"

#include "core/Scene.h"

namespace tarvokan {

void DemoCursor::OnEnable() { startY_ = Owner().WorldPosition().y; }

void DemoCursor::Update(float) {
    if (image == nullptr || shadow == nullptr) return;
    const glm::vec2 mouse = scene_.input.MousePosition();
    Owner().SetWorldPosition(glm::vec3(mouse, 0.0f));
    const bool held = scene_.input.GetMouseButton(0);
    const float scale = held ? 1.0f : 1.1f;
    const float turn = held ? 28.5f : 10.0f;
    // Both offsets point down with y up; the held one's -3.36 becomes 3.36 on the canvas.
    const glm::vec2 shadowOffset = held ? glm::vec2(-1.84f, -3.36f) : glm::vec2(-8.61f, -15.2f);
    scene_.tweens.Scale(*image, glm::vec3(scale), kTweenSeconds);
    scene_.tweens.Rotate(*image, glm::vec3(0.0f, 0.0f, turn), kTweenSeconds);
    // The canvas runs down, a shadow's offset up.
    scene_.tweens.MoveLocal(*shadow, glm::vec3(shadowOffset.x, -shadowOffset.y, 0.0f), kTweenSeconds);
}

}  // namespace tarvokan
