/*
 * Turns each live hit effect into flat shapes on the screen, sized by its distance from the camera
 * and animated purely by its progress. The effect is first projected and reduced to a centre, a
 * pixel radius and a few eased factors; the routine for its style then scales everything from
 * those. No state is kept between frames, so the same effect and camera give the same shapes.
 * Within a style the calls run back to front, later shapes covering earlier ones.
 */
#include "platform/HitEffectDrawer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "battles/HitEffect.h"
#include "battles/HitEffects.h"

namespace tarvokan::app {

namespace {

using engine::Color;

constexpr float kPi = 3.14159265358979f;
const Color kWhite = Color::FromHex(0xffffff);

// Rotates without changing the length: (1, 0) turned by 90 degrees becomes (0, 1).
glm::vec2 Turned(glm::vec2 v, float degrees) {
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Unit direction with 0 degrees at (0, -1) and 90 at (1, 0).
glm::vec2 OnCircle(float degrees) {
    const float radians = degrees * kPi / 180.0f;
    return {std::sin(radians), -std::cos(radians)};
}

}  // namespace

HitEffectDrawer::HitEffectDrawer(Painter& painter) : painter_(painter) {}

void HitEffectDrawer::Draw(const engine::Camera& camera, const HitEffects& effects) {
    if (!camera.enabled || !camera.Owner().ActiveInHierarchy()) return;
    for (const HitEffect* effect : effects.All()) {
        // Liveness is tested only here; DrawEffect itself draws whatever it is given.
        if (effect->IsLive()) DrawEffect(camera, *effect);
    }
}

void HitEffectDrawer::DrawEffect(const engine::Camera& camera, const HitEffect& effect) {
    const glm::vec3 at = effect.Owner().WorldPosition();
    // A point at or behind the near plane has no usable place on the screen, so this comes before
    // any projection.
    if (glm::dot(at - camera.Owner().WorldPosition(), camera.Forward()) <= camera.nearClip) return;
    Burst burst;
    burst.centre = camera.WorldToScreen(at);
    // Projects a second point, one world radius to the camera's right, and measures the gap in
    // pixels, so the burst shrinks with distance.
    burst.radius = glm::length(camera.WorldToScreen(at + camera.Right() * effect.WorldRadius()) - burst.centre);
    if (burst.radius < 1.0f) return;
    burst.progress = std::clamp(effect.Progress(), 0.0f, 1.0f);
    // Out fast, then slowing; fully clear at the end of its life.
    burst.grown = 1.0f - (1.0f - burst.progress) * (1.0f - burst.progress);
    // Opacity holds at first and drops late, the reverse of the growth: at progress 0.8 the burst
    // is 0.96 grown but only 0.36 opaque.
    burst.alpha = 1.0f - burst.progress * burst.progress;
    switch (effect.style) {
        case HitEffectStyle::Impact:
            DrawImpact(effect, burst);
            break;
        case HitEffectStyle::Cast:
            DrawCast(camera, effect, burst);
            break;
        case HitEffectStyle::Blast:
            DrawBlast(effect, burst);
            break;
    }
}

void HitEffectDrawer::Spike(glm::vec2 centre, glm::vec2 direction, float inner, float outer, float width, Color color) {
    // A quarter turn of the direction. It must have unit length, or both the width and the reach
    // would be scaled by it.
    const glm::vec2 across{-direction.y, direction.x};
    const glm::vec2 base = centre + direction * inner;
    painter_.FillTriangle(centre + direction * outer, base + across * (0.5f * width), base - across * (0.5f * width),
                          color);
}

void HitEffectDrawer::Rim(const Burst& burst, float from, float by, float thickness, Color color) {
    // For an impact of radius 100 the ring goes from 35 to 100 pixels while its line thins from 20
    // down to the floor of 2.
    const float r = burst.radius;
    painter_.FillRing(burst.centre, r * (from + by * burst.grown), std::max(2.0f, r * thickness * (1.0f - burst.progress)),
                      0.0f, 360.0f, color);
}

void HitEffectDrawer::DrawImpact(const HitEffect& effect, const Burst& burst) {
    const float r = burst.radius;
    const float g = burst.grown;
    const float left = 1.0f - burst.progress;
    Rim(burst, 0.35f, 0.65f, 0.2f, effect.rimColor.WithAlpha(burst.alpha * 0.9f));
    for (int ray = 0; ray < 8; ++ray) {
        // Uneven lengths, so the burst reads as a splash rather than a wheel.
        const float reach = ray % 2 == 0 ? 1.0f : 0.72f;
        const glm::vec2 direction = OnCircle(45.0f * static_cast<float>(ray) + 20.0f);
        // At radius 100 a long ray runs from 20 to 50 at the start and from 65 to 115 at the end.
        // A short one ends at 82.8, still outside its base, so it never turns inside out.
        Spike(burst.centre, direction, r * (0.2f + 0.45f * g), r * (0.5f + 0.65f * g) * reach,
              std::max(3.0f, r * 0.2f * left), effect.color.WithAlpha(burst.alpha));
    }
    // Shrinks from 0.55 to 0.2 of the radius while turning 40 degrees, as the rays move outwards.
    painter_.FillStar(burst.centre, r * (0.55f - 0.35f * burst.progress), r * (0.22f - 0.14f * burst.progress),
                      15.0f + 40.0f * burst.progress, kWhite.WithAlpha(burst.alpha));
}

void HitEffectDrawer::DrawCast(const engine::Camera& camera, const HitEffect& effect, const Burst& burst) {
    const float r = burst.radius;
    const float g = burst.grown;
    const float left = 1.0f - burst.progress;
    const glm::vec3 at = effect.Owner().WorldPosition();
    // The world direction is projected as a second point, so the streaks follow the perspective.
    glm::vec2 aim = camera.WorldToScreen(at + effect.Direction()) - burst.centre;
    // A direction straight along the view projects to almost nothing, and normalizing that would
    // divide by zero; such a cast points right instead.
    aim = glm::length(aim) > 1e-3f ? glm::normalize(aim) : glm::vec2{1.0f, 0.0f};
    Rim(burst, 0.3f, 0.7f, 0.14f, effect.rimColor.WithAlpha(burst.alpha));
    for (const float spread : {-20.0f, 0.0f, 20.0f}) {
        const float reach = spread == 0.0f ? 1.0f : 0.75f;
        // The bases leave the centre as the burst grows. The middle streak's tip goes from 0.7 to
        // 2.3 radii, the side ones reach three quarters of that.
        Spike(burst.centre, Turned(aim, spread), r * 0.5f * g, r * (0.7f + 1.6f * g) * reach,
              std::max(3.0f, r * 0.3f * left), effect.color.WithAlpha(burst.alpha));
    }
    painter_.FillCircle(burst.centre, r * (0.4f - 0.25f * burst.progress), effect.color.WithAlpha(burst.alpha));
    // Smaller than the coloured disc throughout, 0.08 against 0.15 of the radius at the end, so a
    // coloured edge remains.
    painter_.FillCircle(burst.centre, r * (0.2f - 0.12f * burst.progress), kWhite.WithAlpha(burst.alpha));
}

void HitEffectDrawer::DrawBlast(const HitEffect& effect, const Burst& burst) {
    const float r = burst.radius;
    const float g = burst.grown;
    const float left = 1.0f - burst.progress;
    // Ends at 1.1 radii, slightly beyond the nominal size.
    Rim(burst, 0.55f, 0.55f, 0.16f, effect.rimColor.WithAlpha(burst.alpha * 0.9f));
    painter_.FillStar(burst.centre, r * (0.45f + 0.45f * g), r * (0.2f + 0.15f * g), 25.0f * burst.progress,
                      effect.color.WithAlpha(burst.alpha));
    // Turns from 36 down to 11 degrees, against the coloured star beneath it.
    painter_.FillStar(burst.centre, r * (0.3f + 0.1f * g), r * 0.13f, 36.0f - 25.0f * burst.progress,
                      kWhite.WithAlpha(burst.alpha));
    for (int spark = 0; spark < 10; ++spark) {
        const glm::vec2 direction = OnCircle(36.0f * static_cast<float>(spark) + 8.0f);
        // Sparks 0, 3, 6 and 9 fly further, ending near 1.5 radii where the others stop near 1.24.
        const float reach = spark % 3 == 0 ? 1.15f : 0.95f;
        painter_.FillCircle(burst.centre + direction * (r * (0.45f + 0.85f * g) * reach),
                            std::max(1.5f, r * 0.08f * left), effect.rimColor.WithAlpha(burst.alpha));
    }
}

}  // namespace tarvokan::app
