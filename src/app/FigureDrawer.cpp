/*
 * Draws the scene's dinosaurs as flat figures built from ellipses, boxes and triangles, and the
 * battle health bars, all through Painter. Draw sorts the figures from far to near, so nearer ones
 * paint over farther ones. For each figure a Pose is worked out afresh from the scene clock and
 * the current activity, giving the feet in screen pixels and the pixels per body unit. Part
 * positions stay in body units, x forward and y up from the feet, until ToScreen mirrors and
 * scales them. DrawHealthBars is separate and works from the overlay's mesh, without the camera.
 */
#include "app/FigureDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"

namespace tarvokan::app {

namespace {

using engine::Color;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
const Color kShadow = Color{0.06f, 0.1f, 0.08f, 0.28f};
const Color kSleepZ = Color::FromHex(0xffffff);

// Pacing: how far from home (world units) and how long one walk there and back takes.
constexpr float kRunReach = 0.9f;
constexpr float kRunPeriod = 6.0f;
constexpr float kStridePeriod = 0.45f;
constexpr float kBobPeriod = 1.8f;
constexpr float kPunchPeriod = 0.9f;
constexpr float kSleepBreath = 3.2f;
constexpr float kZPeriod = 2.4f;

// The subtraction is done in double before narrowing, so a large clock value keeps its fraction.
// Floor also brings negative values into the same range: -0.25 gives 0.75.
float Fract(double value) { return static_cast<float>(value - std::floor(value)); }

// Counter-clockwise with y up: (1, 0) turned by 90 degrees gives (0, 1).
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Facing +x unless the model is turned round past a quarter turn.
float FacingOf(const Dinosaur& dino) {
    if (dino.dinoAnim == nullptr) return 1.0f;
    const float yaw = dino.dinoAnim->localEulerAngles.y * kPi / 180.0f;
    const float mirrored = dino.dinoAnim->localScale.x < 0.0f ? -1.0f : 1.0f;
    // The small tolerance keeps a yaw of exactly 90 degrees facing +x, where the float cosine can
    // land just below zero. A negative x scale flips the result, so a yaw of 180 on a mirrored
    // model faces +x again.
    return (std::cos(yaw) >= -1e-4f ? 1.0f : -1.0f) * mirrored;
}

// A triangle grown by `grow` pixels on every side (mitred corners, capped at sharp tips).
void Inflate(std::array<glm::vec2, 3>& corners, float grow) {
    if (grow <= 0.0f) return;
    const glm::vec2 centre = (corners[0] + corners[1] + corners[2]) / 3.0f;
    // Corners are moved in a copy, because each one is worked out from its neighbours' old
    // positions.
    std::array<glm::vec2, 3> grown = corners;
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 toCorner = corners[i] - centre;
        const float length = glm::length(toCorner);
        if (length <= 1e-4f) continue;
        const glm::vec2 previous = corners[(i + 2) % 3];
        const glm::vec2 next = corners[(i + 1) % 3];
        const glm::vec2 a = glm::normalize(corners[i] - previous);
        const glm::vec2 b = glm::normalize(next - corners[i]);
        // Outward normals of the two edges meeting here, whichever way the triangle winds.
        glm::vec2 na{a.y, -a.x};
        glm::vec2 nb{b.y, -b.x};
        // Both normals are made by the same turn from edges walked in the same direction, so
        // testing one tells the side of both.
        if (glm::dot(na, corners[i] - centre) < 0.0f) {
            na = -na;
            nb = -nb;
        }
        // Moves the corner so that both edges shift out by `grow`: at a right angle the dot
        // product is 0 and the offset is na + nb times grow, about 1.41 grow long. The floor of
        // 0.25 keeps the divisor off zero as a tip gets sharper.
        const float denominator = 1.0f + glm::dot(na, nb);
        glm::vec2 offset = (na + nb) * (grow / std::max(denominator, 0.25f));
        const float cap = 3.0f * grow;
        if (glm::length(offset) > cap) offset = glm::normalize(offset) * cap;
        grown[i] = corners[i] + offset;
    }
    corners = grown;
}

}  // namespace

FigureDrawer::FigureDrawer(Painter& painter) : painter_(painter) {}

void FigureDrawer::Draw(const Scene& scene) {
    const engine::Camera* camera = scene.gameplayManager != nullptr ? scene.gameplayManager->mainCam : nullptr;
    if (camera == nullptr || !camera->enabled || !camera->Owner().ActiveInHierarchy()) return;
    if (scene.dinoManager == nullptr) return;
    // Farther figures first; the roster is small and fixed, so a stack array holds it.
    struct Entry {
        const Dinosaur* dino;
        float distance;
        std::size_t index;
    };
    std::array<Entry, 32> order{};
    std::size_t count = 0;
    const glm::vec3 eye = camera->Owner().WorldPosition();
    for (const Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
        if (dino == nullptr || !dino->isUnlocked || !dino->Owner().ActiveInHierarchy()) continue;
        // Tested before the write, so the count cannot run past the array's 32 places.
        if (count == order.size()) break;
        order[count] = Entry{dino, glm::length(dino->Owner().WorldPosition() - eye), count};
        ++count;
    }
    // Not stable_sort: it takes a heap buffer. Ties keep roster order through the index.
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), [](const Entry& a, const Entry& b) {
        // Distances 4, 7 and 4 are drawn as the second, first and third figure.
        return a.distance != b.distance ? a.distance > b.distance : a.index < b.index;
    });
    const double time = scene.clock.Time();
    for (std::size_t i = 0; i < count; ++i) DrawFigure(*camera, *order[i].dino, time);
}

FigureDrawer::Pose FigureDrawer::PoseFor(const engine::Camera& camera, const Dinosaur& dino, double time) const {
    const DinoFigure& figure = dino.dinoInfo.figure;
    // Taken without its sign, so a model flipped by a negative scale keeps a positive size.
    const float modelScale = dino.dinoAnim != nullptr ? std::fabs(dino.dinoAnim->WorldScale().y) : 1.0f;
    const float length = figure.worldLength * modelScale;
    // Each kind keeps its own phase so that the room does not move in step.
    const double t = time + 0.77 * static_cast<double>(dino.dinoInfo.dinoType);
    const std::string_view activity = dino.currentActivity;

    glm::vec3 ground = dino.Owner().WorldPosition();
    Pose pose;
    pose.facing = FacingOf(dino);
    if (activity == "run") {
        // The walk follows the sine along the camera's right, so its direction is the sign of the
        // cosine. A quarter of the way through the period the figure is 0.9 units out and turns
        // round.
        const float angle = kTwoPi * Fract(t / kRunPeriod);
        ground += camera.Right() * (kRunReach * std::sin(angle));
        pose.facing = std::cos(angle) >= 0.0f ? 1.0f : -1.0f;
        const float stride = kTwoPi * Fract(t / kStridePeriod);
        pose.legSwing = 28.0f * std::sin(stride);
        pose.armSwing = 18.0f * std::sin(stride);
        // The absolute value gives two hops for each stride, one for each leg's swing, and never
        // pushes the figure below the ground.
        pose.shift.y = 0.045f * std::fabs(std::sin(stride));
    } else if (activity == "sleep") {
        pose.lying = true;
        pose.squash = 0.55f + 0.025f * std::sin(kTwoPi * Fract(t / kSleepBreath));
    } else if (activity == "punchingBag") {
        const float phase = Fract(t / kPunchPeriod);
        // The lunge fills the first 0.3 of the cycle, peaks at phase 0.15 and rests at zero for
        // the remainder. The arm value is negative because DrawPart subtracts it: -75 turns the
        // hanging arm 75 degrees forward.
        const float lunge = phase < 0.3f ? std::sin(phase / 0.3f * kPi) : 0.0f;
        pose.shift.x = 0.12f * lunge;
        pose.armSwing = -75.0f * lunge;
        pose.legSwing = 10.0f * lunge;
    } else {
        const float breath = std::sin(kTwoPi * Fract(t / kBobPeriod));
        // Adding 1 keeps the lift between 0 and 0.036, so breathing never sinks the feet.
        pose.shift.y = 0.018f * (breath + 1.0f);
        pose.squash = 1.0f + 0.012f * breath;
    }
    // Projected only after a run has moved the ground point, so feet and scale both belong to the
    // place where the figure is drawn.
    pose.feet = camera.WorldToScreen(ground);
    // Pixels for one body unit, measured by projecting a second point one figure length to the
    // right: feet at x 400 and that point at x 520 on the same row give 120.
    pose.unit = glm::length(camera.WorldToScreen(ground + camera.Right() * length) - pose.feet);
    return pose;
}

// Squash scales height before the shift is added, so it leaves points at height 0 in place. With
// feet at (400, 300), unit 100, facing -1, squash 1 and no shift, body point (0.5, 1) lands at
// (350, 200).
glm::vec2 FigureDrawer::ToScreen(glm::vec2 bodyPoint, const Pose& pose) const {
    const glm::vec2 lifted{bodyPoint.x + pose.shift.x, bodyPoint.y * pose.squash + pose.shift.y};
    return pose.feet + glm::vec2{lifted.x * pose.facing, -lifted.y} * pose.unit;
}

void FigureDrawer::DrawFigure(const engine::Camera& camera, const Dinosaur& dino, double time) {
    const DinoFigure& figure = dino.dinoInfo.figure;
    if (figure.parts.empty()) return;
    const glm::vec3 ground = dino.Owner().WorldPosition();
    // A figure at or behind the near plane has no usable projection, so this must come before
    // PoseFor's result is drawn.
    if (glm::dot(ground - camera.Owner().WorldPosition(), camera.Forward()) <= camera.nearClip) return;
    const Pose pose = PoseFor(camera, dino, time);
    // Written as a negation so that a NaN unit is dropped along with figures of half a pixel or
    // less.
    if (!(pose.unit > 0.5f)) return;

    const float shadowWidth = pose.lying ? 0.62f : 0.5f;
    // Only the sideways shift moves the shadow; it stays on the ground while the body hops.
    painter_.FillEllipse(pose.feet + glm::vec2{pose.shift.x * pose.facing * pose.unit, 0.0f},
                         glm::vec2{shadowWidth, 0.11f} * pose.unit, 0.0f, kShadow);
    const float outline = std::max(1.5f, 0.028f * pose.unit);
    // Every outline goes down before any fill, so fills cover the lines between overlapping parts
    // and only the outer contour remains.
    for (const FigurePart& part : figure.parts) DrawPart(part, pose, outline, figure.outlineColor);
    for (const FigurePart& part : figure.parts) DrawPart(part, pose, 0.0f, part.color);
    if (pose.lying) DrawSleepZ(figure, pose, time + static_cast<double>(dino.dinoInfo.dinoType));
}

void FigureDrawer::DrawPart(const FigurePart& part, const Pose& pose, float grow, Color color) {
    glm::vec2 offset = part.offset;
    glm::vec2 size = part.size;
    float rotation = part.rotationDegrees;
    if (part.kind == FigurePartKind::Leg) {
        if (pose.lying) return;
        // Legs swing about the hip; the near and far legs (right and left of the body's middle) in turn.
        const float swing = offset.x >= 0.0f ? pose.legSwing : -pose.legSwing;
        // The pivot is the middle of the part's top edge; the centre swings round it while the
        // part turns by the same angle, which keeps the top in place.
        const glm::vec2 hip{offset.x, offset.y + size.y * 0.5f};
        offset = hip + Rotate(offset - hip, swing);
        rotation += swing;
    } else if (part.kind == FigurePartKind::Arm || part.kind == FigurePartKind::Claw) {
        const glm::vec2 shoulder{offset.x, offset.y + size.y * 0.5f};
        offset = shoulder + Rotate(offset - shoulder, -pose.armSwing);
        rotation -= pose.armSwing;
    } else if (part.kind == FigurePartKind::Eye && pose.lying) {
        // Flattened to 30% of its height, the eye looks closed.
        size.y *= 0.3f;
    }

    const glm::vec2 centre = ToScreen(offset, pose);
    // Screen degrees run clockwise, figure degrees counter-clockwise; a mirrored figure turns the other way.
    const float screenRotation = -rotation * pose.facing;
    glm::vec2 half = size * 0.5f * pose.unit;
    half.y *= part.shape == FigurePartShape::Triangle ? 1.0f : pose.squash;

    switch (part.shape) {
    case FigurePartShape::Ellipse:
        // `grow` is added after scaling, so the outline is in pixels whatever the part's size.
        painter_.FillEllipse(centre, half + glm::vec2{grow}, screenRotation, color);
        break;
    case FigurePartShape::Box: {
        const glm::vec2 grown = half + glm::vec2{grow};
        const engine::Rect rect{centre.x - grown.x, centre.y - grown.y, 2.0f * grown.x, 2.0f * grown.y};
        const float radius = std::min(grown.x, grown.y) * 0.7f;
        painter_.FillRotatedRoundedRect(rect, radius, centre, screenRotation, color);
        break;
    }
    case FigurePartShape::Triangle: {
        const float radians = rotation * kPi / 180.0f;
        // The tip points along the part's rotation, with size.x the length from base to tip and
        // size.y the width of the base. Mirroring and the flipped y are applied here because the
        // corners go to the painter already in screen pixels.
        const glm::vec2 direction{std::cos(radians) * pose.facing, -std::sin(radians)};
        const glm::vec2 across{-direction.y, direction.x};
        const float length = size.x * pose.unit;
        const float width = size.y * pose.unit * pose.squash;
        std::array<glm::vec2, 3> corners = {centre + direction * (0.5f * length),
                                            centre - direction * (0.5f * length) + across * (0.5f * width),
                                            centre - direction * (0.5f * length) - across * (0.5f * width)};
        Inflate(corners, grow);
        painter_.FillTriangle(corners[0], corners[1], corners[2], color);
        break;
    }
    }
}

// Two letters drifting up from the head in turn, each fading in and out.
void FigureDrawer::DrawSleepZ(const DinoFigure& figure, const Pose& pose, double time) {
    // Stands in for the head position when the figure has no Head part; with several, the last one
    // is used.
    glm::vec2 head{0.5f, 0.8f};
    for (const FigurePart& part : figure.parts) {
        if (part.kind == FigurePartKind::Head) head = part.offset;
    }
    for (int letter = 0; letter < 2; ++letter) {
        // The second letter runs half a period behind the first.
        const float phase = Fract(time / kZPeriod + 0.5 * letter);
        // Alpha is zero at both ends of the cycle, which hides the jump back to the head.
        const float alpha = std::sin(phase * kPi);
        // The sideways drift goes through ToScreen so that it mirrors with the figure, while the
        // rise is subtracted in pixels so that the sleeper's squash does not shorten it.
        const glm::vec2 at = ToScreen(head + glm::vec2{0.12f + 0.18f * phase, 0.0f}, pose) -
                             glm::vec2{0.0f, (0.25f + 0.45f * phase) * pose.unit};
        const float s = (0.1f + 0.07f * phase) * pose.unit;
        const float stroke = std::max(2.0f, 0.22f * s);
        const float diagonal = std::sqrt(2.0f) * s;
        // The first pass draws the whole letter larger and dark, the second draws it white on top,
        // leaving a dark rim.
        for (int pass = 0; pass < 2; ++pass) {
            const float grow = pass == 0 ? std::max(1.5f, 0.35f * stroke) : 0.0f;
            const Color color = (pass == 0 ? Color::FromHex(0x10201a) : kSleepZ).WithAlpha(alpha);
            const engine::Rect top{at.x - 0.5f * s - grow, at.y - 0.5f * s - 0.5f * stroke - grow, s + 2 * grow,
                                   stroke + 2 * grow};
            const engine::Rect bottom{at.x - 0.5f * s - grow, at.y + 0.5f * s - 0.5f * stroke - grow, s + 2 * grow,
                                      stroke + 2 * grow};
            const engine::Rect slash{at.x - 0.5f * diagonal - grow, at.y - 0.5f * stroke - grow, diagonal + 2 * grow,
                                     stroke + 2 * grow};
            painter_.FillRect(top, color);
            painter_.FillRect(bottom, color);
            // Screen degrees run clockwise, so -45 tilts the bar up to the right and joins the top
            // stroke's right end to the bottom stroke's left end.
            painter_.FillRotatedRoundedRect(slash, 0.0f, at, -45.0f, color);
        }
    }
}

void FigureDrawer::DrawHealthBars(const UIHealthBars& overlay) {
    if (!overlay.IsShown()) return;
    const float layerHeight = overlay.healthCanvas->size.y;
    for (const HealthBarQuad& quad : overlay.Mesh()) {
        // Vertices 0 and 2 are read as the lower left and upper right corners; the colour comes
        // from vertex 0 alone, so each quad is drawn in one colour.
        const HealthBarVertex& low = quad.vertices[0];
        const HealthBarVertex& high = quad.vertices[2];
        // The mesh's origin is the layer's lower left; the canvas runs down from the top.
        const engine::Rect rect{low.position.x, layerHeight - high.position.y, high.position.x - low.position.x,
                                high.position.y - low.position.y};
        // A bar with no width or height, such as an empty fill, is left out.
        if (rect.w <= 0.0f || rect.h <= 0.0f) continue;
        const Color color{low.r / 255.0f, low.g / 255.0f, low.b / 255.0f, low.a / 255.0f};
        painter_.FillRoundedRect(rect, 0.5f * std::min(rect.w, rect.h), color);
    }
}

}  // namespace tarvokan::app
