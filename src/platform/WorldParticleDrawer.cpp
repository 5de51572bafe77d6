/*
 * Projects each live particle of the active emitters to the screen and paints it at once as
 * circles or a streak, according to its emitter's look. Nothing is sorted: particles go to the
 * painter in the order the systems and their lists give them. The camera's position and axes are
 * read once per call, and no state is kept between calls.
 */
#include "platform/WorldParticleDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace tarvokan::app {

void WorldParticleDrawer::Draw(const engine::Camera& camera, const engine::WorldParticleSystems& systems) {
    if (!camera.enabled || !camera.Owner().ActiveInHierarchy()) return;
    const glm::vec3 eye = camera.Position();
    const glm::vec3 forward = camera.Forward();
    const glm::vec3 right = camera.Right();
    const glm::vec2 view = camera.viewportSize;
    for (const engine::WorldParticles* system : systems.All()) {
        if (!system->Owner().ActiveInHierarchy()) continue;
        for (const engine::WorldParticles::Particle& particle : system->Particles()) {
            if (!particle.alive) continue;
            if (glm::dot(particle.position - eye, forward) <= camera.nearClip) continue;
            // Drives both size and opacity. The fade below starts at 0, peaks at about 0.83 when
            // progress is 1/6, and returns to 0 at the end.
            const float progress = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
            // In quickly, out slowly.
            const float fade = std::min(1.0f, progress * 6.0f) * (1.0f - progress);
            const glm::vec2 at = camera.WorldToScreen(particle.position);
            // Screen size comes from projecting a second point one particle size to the camera's
            // right and measuring the gap, which also serves as the margin of the view test.
            const float pixels = glm::length(camera.WorldToScreen(particle.position + right * particle.size) - at);
            if (at.x < -pixels || at.y < -pixels || at.x > view.x + pixels || at.y > view.y + pixels) continue;
            engine::Color color = system->color;
            color.a *= fade;
            switch (system->look) {
            case engine::WorldParticleLook::Mote:
                // The halo shrinks to 60% over the particle's life: at 20 pixels its radius goes
                // from 10 to 6, around a steady white core of 4.4. The minimums keep distant motes
                // visible.
                painter_.FillCircle(at, std::max(1.5f, 0.5f * pixels * (1.0f - 0.4f * progress)), color);
                painter_.FillCircle(at, std::max(1.0f, 0.22f * pixels), engine::Color{1.0f, 1.0f, 1.0f, color.a});
                break;
            case engine::WorldParticleLook::Spark: {
                const glm::vec2 ahead = camera.WorldToScreen(particle.position + particle.velocity * 0.06f);
                glm::vec2 along = ahead - at;
                // This is half the streak, which extends equally ahead of and behind the particle:
                // 10 pixels of motion draw 20.
                const float length = std::max(glm::length(along), 2.0f);
                // A spark with no motion on screen has no direction; it lies horizontal instead of
                // dividing by zero.
                along = glm::length(along) > 0.0f ? along / glm::length(along) : glm::vec2{1.0f, 0.0f};
                const float angle = std::atan2(along.y, along.x) * 57.29578f;
                const engine::Rect streak{at.x - length, at.y - 0.15f * pixels, 2.0f * length, 0.3f * pixels};
                painter_.FillRotatedRoundedRect(streak, 0.15f * pixels, at, angle, color);
                break;
            }
            case engine::WorldParticleLook::Glow:
                // The radius grows from 0.3 to 0.7 of the projected size.
                painter_.FillCircle(at, 0.5f * pixels * (0.6f + 0.8f * progress), color);
                break;
            }
        }
    }
}

}  // namespace tarvokan::app
