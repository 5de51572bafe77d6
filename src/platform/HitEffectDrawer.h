#pragma once

#include <glm/vec2.hpp>

#include "platform/Painter.h"
#include "engine/Camera.h"

namespace tarvokan {
class HitEffect;
class HitEffects;
}  // namespace tarvokan

namespace tarvokan::app {

// Draws the live hit bursts of the battle through a camera, over the combatants. Each grows out from
// its point and fades as it ages: an impact is a white star in a ring of rays, a cast a ring with
// sparks streaking towards the foe, a blast a large star with a ring and flying sparks.
class HitEffectDrawer {
public:
    explicit HitEffectDrawer(Painter& painter);

    void Draw(const engine::Camera& camera, const HitEffects& effects);
    void DrawEffect(const engine::Camera& camera, const HitEffect& effect);

private:
    // One burst this frame: its centre and radius on the screen, how far it has grown and its opacity.
    struct Burst {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
        float progress = 0.0f;
        float grown = 0.0f;
        float alpha = 1.0f;
    };

    void DrawImpact(const HitEffect& effect, const Burst& burst);
    void DrawCast(const engine::Camera& camera, const HitEffect& effect, const Burst& burst);
    void DrawBlast(const HitEffect& effect, const Burst& burst);
    // A thin spike from `inner` to `outer` pixels out along the screen direction, `width` wide at its base.
    // The ring a burst opens with: at `from` of the radius, widening by `by` as the burst grows; its line
    // `thickness` of the radius, thinning as the burst runs out, never under 2 px.
    void Rim(const Burst& burst, float from, float by, float thickness, engine::Color color);
    void Spike(glm::vec2 centre, glm::vec2 direction, float inner, float outer, float width, engine::Color color);

    Painter& painter_;
};

}  // namespace tarvokan::app
