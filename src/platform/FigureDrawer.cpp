#include "platform/FigureDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "battles/BattleManager.h"
#include "battles/HitEffects.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureAttachment.h"
#include "dinosaurs/FigureProjection.h"

namespace tarvokan::app {

namespace {

using engine::Color;

constexpr float kPi = 3.14159265358979f;
const Color kShadow = Color{0.06f, 0.1f, 0.08f, 0.28f};
const Color kSleepZ = Color::FromHex(0xffffff);
const Color kGlint = Color::FromHex(0xffffff, 0.9f);
// A shaded part's underside: this much of its colour; the colour over it shrinks the shape to this share.
constexpr float kShadeDepth = 0.84f;
constexpr float kShadeStep = 0.9f;
// A wing's bones, in body lengths.
constexpr float kWingBone = 0.018f;

constexpr float kZPeriod = 2.4f;

float Fract(double value) { return static_cast<float>(value - std::floor(value)); }

bool IsOn(const engine::Camera* camera) {
    return camera != nullptr && camera->enabled && camera->Owner().ActiveInHierarchy();
}

// A hit flashes the figure towards white; a fallen one turns a dusty grey.
Color Tinted(Color color, const FigureProjection::Pose& pose) {
    if (pose.fade > 0.0f) {
        const float grey = 0.2f + 0.6f * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
        color = Mix(color, Color{grey, grey, grey * 1.04f, color.a}, 0.85f * pose.fade);
    }
    if (pose.flash > 0.0f) color = Mix(color, Color::FromHex(0xffffff, color.a), 0.65f * pose.flash);
    return color;
}

}  // namespace

FigureDrawer::FigureDrawer(Painter& painter) : painter_(painter), hitEffects_(painter), particles_(painter) {}

const engine::Camera* FigureDrawer::ViewCamera(const Scene& scene) {
    if (scene.kind == SceneKind::Showcase) return scene.showcaseCamera;
    if (scene.battleManager != nullptr && IsOn(scene.battleManager->battleCam)) return scene.battleManager->battleCam;
    return scene.gameplayManager != nullptr ? scene.gameplayManager->mainCam : nullptr;
}

void FigureDrawer::Draw(const Scene& scene) {
    const engine::Camera* camera = ViewCamera(scene);
    if (!IsOn(camera)) return;
    if (scene.kind == SceneKind::Showcase) {
        const double time = scene.clock.Time();
        for (const Dinosaur* dino : scene.showcaseDinosaurs) {
            if (dino->Owner().ActiveInHierarchy()) DrawFigure(*camera, *dino, time);
        }
    } else if (scene.battleManager != nullptr && camera == scene.battleManager->battleCam) {
        DrawBattle(scene, *camera);
    } else {
        DrawGym(scene, *camera);
    }
    particles_.Draw(*camera, scene.worldParticles);
}

// The two combatants, the farther first, then the bursts over them.
void FigureDrawer::DrawBattle(const Scene& scene, const engine::Camera& camera) {
    const BattleManager& battle = *scene.battleManager;
    const Dinosaur* near = battle.playerDinosaur;
    const Dinosaur* far = battle.enemyDinosaur;
    const auto shown = [](const Dinosaur* dino) { return dino != nullptr && dino->Owner().ActiveInHierarchy(); };
    const glm::vec3 eye = camera.Owner().WorldPosition();
    if (shown(near) && shown(far) &&
        glm::length(near->Owner().WorldPosition() - eye) > glm::length(far->Owner().WorldPosition() - eye)) {
        std::swap(near, far);
    }
    const double time = scene.clock.Time();
    if (shown(far)) DrawFigure(camera, *far, time);
    if (shown(near)) DrawFigure(camera, *near, time);
    if (const HitEffects* effects = scene.hitEffects) hitEffects_.Draw(camera, *effects);
}

void FigureDrawer::DrawGym(const Scene& scene, const engine::Camera& camera) {
    if (scene.dinoManager == nullptr) return;
    // Farther figures first; the roster is small and fixed, so a stack array holds it.
    struct Entry {
        const Dinosaur* dino;
        float distance;
        std::size_t index;
    };
    std::array<Entry, 32> order{};
    std::size_t count = 0;
    const glm::vec3 eye = camera.Owner().WorldPosition();
    for (const Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
        if (dino == nullptr || !dino->isUnlocked || !dino->Owner().ActiveInHierarchy()) continue;
        if (count == order.size()) break;
        order[count] = Entry{dino, glm::length(dino->Owner().WorldPosition() - eye), count};
        ++count;
    }
    // Not stable_sort: it takes a heap buffer. Ties keep roster order through the index.
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), [](const Entry& a, const Entry& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.index < b.index;
    });
    const double time = scene.clock.Time();
    for (std::size_t i = 0; i < count; ++i) DrawFigure(camera, *order[i].dino, time);
}

float FigureDrawer::ViewRoll(const engine::Camera& camera, const engine::SceneObject& model) {
    const glm::vec3 right = camera.Right();
    const glm::vec3 up = camera.Up();
    const glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    const glm::vec3 modelUp = model.WorldRotation() * worldUp;
    const glm::vec2 level{glm::dot(worldUp, right), glm::dot(worldUp, up)};
    const glm::vec2 seen{glm::dot(modelUp, right), glm::dot(modelUp, up)};
    constexpr float kLeast = 1e-3f;
    if (glm::length(level) < kLeast || glm::length(seen) < kLeast) return 0.0f;
    // Screen x runs along the camera's right and y along its up here, so the cross product's sign is
    // the counter-clockwise one.
    const float cross = level.x * seen.y - level.y * seen.x;
    return std::atan2(cross, glm::dot(level, seen)) * 180.0f / kPi;
}

void FigureDrawer::DrawFigure(const engine::Camera& camera, const Dinosaur& dino, double time) {
    const DinoFigure& figure = dino.dinoInfo.figure;
    Pose pose = FigureProjection::PoseFor(camera, dino, time);
    if (!FigureProjection::IsDrawable(camera, dino, pose)) return;
    // The model's own turn about the view axis (a knock-back) tips the whole figure about its feet; a
    // mirrored figure turns the other way in its own terms to turn the same way on the screen.
    if (dino.dinoAnim != nullptr) pose.tilt += ViewRoll(camera, *dino.dinoAnim) * pose.facing;

    const float shadowWidth = pose.lying ? 0.62f : 0.5f + 0.14f * pose.fade;
    painter_.FillEllipse(pose.feet + glm::vec2{pose.shift.x * pose.facing * pose.unit, 0.0f},
                         glm::vec2{shadowWidth, 0.11f} * pose.unit, 0.0f, kShadow);
    const float outline = FigureProjection::OutlineWidth(pose);
    const Color outlineColor = Tinted(figure.outlineColor, pose);
    for (const FigurePart& part : figure.parts) DrawPart(part, pose, outline, outlineColor);
    for (const FigurePart& part : figure.parts) DrawPart(part, pose, 0.0f, Tinted(part.color, pose));
    if (pose.lying) DrawSleepZ(figure, pose, time + static_cast<double>(dino.dinoInfo.dinoType));
    if (dino.dinoAnim != nullptr) DrawAttachments(*dino.dinoAnim, figure, pose, outlineColor);
    if (dino.itemSpawnSlot != nullptr) DrawAttachments(*dino.itemSpawnSlot, figure, pose, outlineColor);
}

// The front hand in body lengths: the far end of the front arm as it swings, else just ahead of the head.
static glm::vec2 HandPoint(const DinoFigure& figure, const FigureProjection::Pose& pose) {
    const FigurePart* arm = nullptr;
    glm::vec2 head{0.5f, 0.6f};
    for (const FigurePart& part : figure.parts) {
        if (part.kind == FigurePartKind::Head) head = part.offset;
        if (part.kind == FigurePartKind::Arm && (arm == nullptr || part.offset.x > arm->offset.x)) arm = &part;
    }
    if (arm == nullptr) return head + glm::vec2{0.12f, -0.12f};
    const glm::vec2 shoulder{arm->offset.x, arm->offset.y + arm->size.y * 0.5f};
    const float radians = -pose.armSwing * kPi / 180.0f;
    const glm::vec2 along = arm->offset - shoulder;
    const glm::vec2 turned{along.x * std::cos(radians) - along.y * std::sin(radians),
                           along.x * std::sin(radians) + along.y * std::cos(radians)};
    return shoulder + 2.0f * turned;
}

void FigureDrawer::DrawAttachments(const engine::SceneObject& holder, const DinoFigure& figure, const Pose& pose,
                                   Color outlineColor) {
    for (const auto& child : holder.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        const FigureAttachment* attachment = child->GetComponent<FigureAttachment>();
        if (attachment == nullptr) continue;
        const glm::vec2 origin = attachment->held ? HandPoint(figure, pose) : glm::vec2{0.0f};
        const float outline = FigureProjection::OutlineWidth(pose);
        for (int pass = 0; pass < 2; ++pass) {
            for (FigurePart part : attachment->parts) {
                part.offset += origin;
                DrawPart(part, pose, pass == 0 ? outline : 0.0f, pass == 0 ? outlineColor : Tinted(part.color, pose));
            }
        }
    }
}

void FigureDrawer::DrawPart(const FigurePart& part, const Pose& pose, float grow, Color color) {
    const bool fill = grow <= 0.0f;
    if (part.kind == FigurePartKind::Leg) {
        if (pose.lying) return;
        for (const FigurePart& piece : FigureProjection::LegPieces(part, pose)) DrawShape(piece, pose, grow, color, false);
        return;
    }
    if (FigureProjection::IsBand(part)) {
        DrawTail(part, pose, grow, color);
        return;
    }
    if (FigureProjection::IsMembrane(part)) {
        DrawWing(part, pose, grow, color);
        return;
    }
    const bool shaded = fill && (part.kind == FigurePartKind::Body || part.kind == FigurePartKind::Head ||
                                 part.kind == FigurePartKind::Neck || part.kind == FigurePartKind::Dome);
    DrawShape(part, pose, grow, color, shaded);
    if (fill && part.kind == FigurePartKind::Eye && !pose.lying && !pose.closedEyes) {
        // A glint up and forward in the eye.
        const FigureProjection::PlacedPart eye = FigureProjection::Place(part, pose);
        const float radius = 0.36f * std::min(eye.half.x, eye.half.y);
        const glm::vec2 glint = eye.centre + glm::vec2{0.3f * eye.half.x * pose.facing, -0.32f * eye.half.y};
        painter_.FillCircle(glint, radius, Tinted(kGlint, pose));
    }
}

// One ellipse, box or triangle. A shaded one is drawn whole in its shade, then a little smaller
// towards its own top in its colour, so a soft crescent of shade (the painter's feathered edge) stays
// along its lower edge.
void FigureDrawer::DrawShape(const FigurePart& part, const Pose& pose, float grow, Color color, bool shaded) {
    FigureProjection::PlacedPart placed = FigureProjection::Place(part, pose);
    if (!placed.drawn) return;
    if (part.shape == FigurePartShape::Triangle) {
        FigureProjection::Inflate(placed.corners, grow);
        painter_.FillTriangle(placed.corners[0], placed.corners[1], placed.corners[2], color);
        return;
    }
    const glm::vec2 half = placed.half + glm::vec2{grow};
    const float radians = placed.screenRotation * kPi / 180.0f;
    // The part's own up on the screen (the canvas runs down).
    const glm::vec2 up{std::sin(radians), -std::cos(radians)};
    const float steps[] = {1.0f, kShadeStep};
    const Color tones[] = {Darker(color, kShadeDepth), color};
    const int first = shaded ? 0 : 1;
    for (int step = first; step < 2; ++step) {
        const float scale = shaded ? steps[step] : 1.0f;
        // Shrunk towards its top point, so it stays inside the whole shape.
        const glm::vec2 centre = placed.centre + up * (half.y * (1.0f - scale));
        const glm::vec2 size = half * scale;
        if (part.shape == FigurePartShape::Ellipse) {
            painter_.FillEllipse(centre, size, placed.screenRotation, tones[step]);
        } else {
            const engine::Rect rect{centre.x - size.x, centre.y - size.y, 2.0f * size.x, 2.0f * size.y};
            painter_.FillRotatedRoundedRect(rect, std::min(size.x, size.y) * 0.7f, centre, placed.screenRotation,
                                            tones[step]);
        }
    }
}

// A tail tapering from its root to its tip, one contour (the outline's grown on every side).
void FigureDrawer::DrawTail(const FigurePart& part, const Pose& pose, float grow, Color color) {
    const FigureProjection::PlacedBand band = FigureProjection::PlaceTail(part, pose, grow);
    constexpr int kSections = FigureProjection::kTailSections;
    std::array<glm::vec2, 2 * kSections> contour;
    for (int i = 0; i < kSections; ++i) {
        contour[static_cast<std::size_t>(i)] = band.left[i];
        contour[static_cast<std::size_t>(2 * kSections - 1 - i)] = band.right[i];
    }
    painter_.FillStarShaped(contour, 0.5f * (band.left[1] + band.right[1]), color);
}

// A wing's membrane from the shoulder round its scalloped edge, as one contour (grown for the
// outline); over it the arm along the leading edge and two fingers out to the trailing
// edge in a darker tone.
void FigureDrawer::DrawWing(const FigurePart& part, const Pose& pose, float grow, Color color) {
    const FigureProjection::PlacedWing wing = FigureProjection::PlaceWing(part, pose);
    constexpr int kEdge = FigureProjection::kWingEdge;
    const glm::vec2 middle = (wing.shoulder + wing.edge[0] + wing.edge[kEdge - 1]) / 3.0f;
    const std::array<glm::vec2, kEdge + 1> contour = FigureProjection::WingContour(wing, grow);
    painter_.FillStarShaped(contour, middle, color);
    if (grow > 0.0f) return;
    const Color bone = Darker(color, 0.72f);
    const float width = std::max(1.5f, kWingBone * pose.unit);
    DrawBone(wing.shoulder, wing.edge[0], width * 1.4f, bone);
    for (const int finger : FigureProjection::kWingFingers) DrawBone(wing.shoulder, wing.edge[finger], width, bone);
}

void FigureDrawer::DrawBone(glm::vec2 from, glm::vec2 to, float width, Color color) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    if (length < 0.5f) return;
    const glm::vec2 side = glm::vec2{-along.y, along.x} / length * (0.5f * width);
    // Thinning towards its end.
    const glm::vec2 quad[] = {from + side, to + side * 0.4f, to - side * 0.4f, from - side};
    painter_.FillPolygon(quad, color);
}

// Two letters drifting up from the head in turn, each fading in and out.
void FigureDrawer::DrawSleepZ(const DinoFigure& figure, const Pose& pose, double time) {
    glm::vec2 head{0.5f, 0.8f};
    for (const FigurePart& part : figure.parts) {
        if (part.kind == FigurePartKind::Head) head = part.offset;
    }
    for (int letter = 0; letter < 2; ++letter) {
        const float phase = Fract(time / kZPeriod + 0.5 * letter);
        const float alpha = std::sin(phase * kPi);
        const glm::vec2 at = FigureProjection::ToScreen(head + glm::vec2{0.12f + 0.18f * phase, 0.0f}, pose) -
                             glm::vec2{0.0f, (0.25f + 0.45f * phase) * pose.unit};
        const float s = (0.1f + 0.07f * phase) * pose.unit;
        const float stroke = std::max(2.0f, 0.22f * s);
        const float diagonal = std::sqrt(2.0f) * s;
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
            painter_.FillRotatedRoundedRect(slash, 0.0f, at, -45.0f, color);
        }
    }
}

void FigureDrawer::DrawHealthBars(const UIHealthBars& overlay) {
    if (!overlay.IsShown()) return;
    const float layerHeight = overlay.healthCanvas->size.y;
    for (const HealthBarQuad& quad : overlay.Mesh()) {
        const HealthBarVertex& low = quad.vertices[0];
        const HealthBarVertex& high = quad.vertices[2];
        // The mesh's origin is the layer's lower left; the canvas runs down from the top.
        const engine::Rect rect{low.position.x, layerHeight - high.position.y, high.position.x - low.position.x,
                                high.position.y - low.position.y};
        if (rect.w <= 0.0f || rect.h <= 0.0f) continue;
        const Color color{low.r / 255.0f, low.g / 255.0f, low.b / 255.0f, low.a / 255.0f};
        painter_.FillRoundedRect(rect, 0.5f * std::min(rect.w, rect.h), color);
    }
}

}  // namespace tarvokan::app
