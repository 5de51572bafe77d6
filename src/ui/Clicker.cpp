/*
 * Resets scale and colour on each spawn, since a pooled marker keeps its last look, and despawns
 * when the growth ends.
 */
#include "ui/Clicker.h"

#include "core/Scene.h"

namespace tarvokan {

void Clicker::OnSpawned() {
    engine::SceneObject& marker = Owner();
    marker.localScale = glm::vec3(0.0f);
    child->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    scene_.tweens.Fade(*child, 0.0f, 0.25f);
    const engine::TweenHandle grow = scene_.tweens.Scale(marker, glm::vec3(1.0f), 0.25f);
    scene_.tweens.OnComplete(grow, [this] { scene_.pool.Despawn(Owner()); });
}

}  // namespace tarvokan
