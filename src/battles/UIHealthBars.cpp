#include "battles/UIHealthBars.h"

#include <algorithm>
#include <cmath>

#include "battles/HealthBar.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureProjection.h"
#include "dinosaurs/LevelUpPopup.h"

namespace tarvokan {

namespace {

// The visible letters of a label stand about this share of its font size either side of its point.
constexpr float kLabelHalfHeightPerFontSize = 0.4f;
// The drawn width of a label's character, in font sizes ("Lvl. 10" in the bold face).
constexpr float kLabelCharacterWidth = 0.62f;
constexpr float kLabelInkHeight = 1.0f;  // font sizes, the outline included
// A label gives way while its dinosaur's popups rise (an experience popup lives 2 s), and comes back
// over this many seconds.
constexpr double kLabelYieldSeconds = 2.0;
constexpr double kLabelReturnSeconds = 0.3;
constexpr float kLabelSpacing = 4.0f;  // canvas units kept between two labels

// Where a label's letters lie: its middle at the label's pivot.
engine::Rect LabelInk(const engine::Text& label) {
    const glm::vec2 at = label.CanvasPivotPoint();
    const float width = kLabelCharacterWidth * label.fontSize * static_cast<float>(label.text.size());
    const float height = kLabelInkHeight * label.fontSize;
    return engine::Rect{at.x - width * 0.5f, at.y - height * 0.5f, width, height};
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

HealthBarQuad MakeQuad(float left, float bottom, float right, float top, engine::Color color, float opacity) {
    HealthBarQuad quad;
    const glm::vec3 corners[4] = {{left, bottom, 0.0f}, {right, bottom, 0.0f}, {right, top, 0.0f}, {left, top, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        HealthBarVertex& vertex = quad.vertices[i];
        vertex.position = corners[i];
        vertex.r = ToByte(color.r);
        vertex.g = ToByte(color.g);
        vertex.b = ToByte(color.b);
        vertex.a = ToByte(opacity);
    }
    return quad;
}

}  // namespace

UIHealthBars::UIHealthBars(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    active_.reserve(kMinimumQuads);
    mesh_.reserve(2 * kMinimumQuads);
    InitArrays();
}

void UIHealthBars::Register(HealthBar& bar) {
    if (std::find(active_.begin(), active_.end(), &bar) == active_.end()) active_.push_back(&bar);
}

void UIHealthBars::Unregister(HealthBar& bar) {
    const auto found = std::find(active_.begin(), active_.end(), &bar);
    if (found != active_.end()) active_.erase(found);
}

bool UIHealthBars::IsShown() const {
    return healthCanvas != nullptr && healthCanvas->enabled && healthCanvas->ActiveInHierarchy();
}

void UIHealthBars::InitArrays() {
    const std::size_t needed = active_.size();
    if (quadsBg_.size() >= needed && quadsFg_.size() >= needed && !quadsBg_.empty()) return;
    const std::size_t count = std::max<std::size_t>(kMinimumQuads, needed);
    quadsBg_.assign(count, HealthBarQuad{});
    quadsFg_.assign(count, HealthBarQuad{});
    if (mesh_.capacity() < 2 * count) mesh_.reserve(2 * count);
}

void UIHealthBars::LateUpdate() {
    PlaceLevelLabels();
    RebuildMesh();
    placed_ = true;
}

void UIHealthBars::EndFrame() {
    const bool shown = IsShown();
    placed_ = false;
    if (shown && !wasShown_) LateUpdate();
    wasShown_ = shown;
}

void UIHealthBars::PlaceForDraw() {
    if (!placed_) LateUpdate();
}

// The label and the bar stand just over the figure's top as the front end paints it this frame, from
// the same projection, so they follow pacing and lying down and stay put at any zoom. While the layer
// is hidden (a battle, the dinosaur menu, an egg) nothing of it is seen, so nothing is placed; the
// frame that shows it again places everything before it is drawn.
void UIHealthBars::PlaceLevelLabels() {
    const engine::Camera* camera = scene_.gameplayManager != nullptr ? scene_.gameplayManager->mainCam : nullptr;
    if (camera == nullptr || scene_.dinoManager == nullptr || !IsShown()) return;
    const double time = scene_.clock.Time();
    // Every figure is placed for the same view: the camera's position is walked to once.
    const engine::CameraView view = camera->View();
    const auto& roster = scene_.dinoManager->availableDinosaurs;
    // Sized once, when the roster is first seen.
    if (silhouettes_.size() != roster.size()) silhouettes_.assign(roster.size(), FigureProjection::Silhouette{});
    for (std::size_t i = 0; i < roster.size(); ++i) {
        Dinosaur* dino = roster[i];
        if (dino == nullptr || !dino->Owner().ActiveInHierarchy()) continue;
        PlaceOverHead(view, *dino, time, silhouettes_[i]);
    }
    SeparateLabels(roster);
}

// Two labels that would run into each other ("Lvl. 1Lvl. 1"): the one further back goes up by the
// overlap, then every label is kept inside the room's view, under the header.
void UIHealthBars::SeparateLabels(const std::vector<Dinosaur*>& roster) {
    const engine::Rect area = GymPopupArea(scene_);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < roster.size(); ++i) {
            engine::Text* a = roster[i] != nullptr ? roster[i]->inWorldLevelTMP : nullptr;
            if (a == nullptr || a->text.empty() || !roster[i]->Owner().ActiveInHierarchy()) continue;
            for (std::size_t j = i + 1; j < roster.size(); ++j) {
                engine::Text* b = roster[j] != nullptr ? roster[j]->inWorldLevelTMP : nullptr;
                if (b == nullptr || b->text.empty() || !roster[j]->Owner().ActiveInHierarchy()) continue;
                const engine::Rect ra = LabelInk(*a);
                const engine::Rect rb = LabelInk(*b);
                const bool across = ra.x < rb.x + rb.w + kLabelSpacing && rb.x < ra.x + ra.w + kLabelSpacing;
                const bool along = ra.y < rb.y + rb.h + kLabelSpacing && rb.y < ra.y + ra.h + kLabelSpacing;
                if (!across || !along) continue;
                engine::Text& upper = ra.y <= rb.y ? *a : *b;
                const engine::Rect& low = ra.y <= rb.y ? rb : ra;
                const engine::Rect& high = ra.y <= rb.y ? ra : rb;
                const float lift = high.y + high.h + kLabelSpacing - low.y;
                upper.SetWorldPosition(upper.WorldPosition() - glm::vec3(0.0f, lift, 0.0f));
            }
        }
    }
    for (Dinosaur* dino : roster) {
        engine::Text* label = dino != nullptr ? dino->inWorldLevelTMP : nullptr;
        if (label == nullptr || label->text.empty()) continue;
        const glm::vec2 inside = MoveInside(LabelInk(*label), area);
        if (inside != glm::vec2(0.0f)) label->SetWorldPosition(label->WorldPosition() + glm::vec3(inside, 0.0f));
    }
}

void UIHealthBars::PlaceOverHead(const engine::CameraView& camera, Dinosaur& dino, double time,
                                 FigureProjection::Silhouette& silhouette) {
    const glm::vec3 feet = dino.Owner().WorldPosition();
    glm::vec2 head{0.0f};
    if (!FigureProjection::HeadPoint(camera, dino, time, feet, silhouette, head)) head = camera.WorldToScreen(feet);
    float underLabel = head.y;
    HealthBar* bar = dino.inWorldHealthBar;
    if (bar != nullptr && bar->Owner().ActiveInHierarchy()) {
        const glm::vec2 feetOnScreen = camera.WorldToScreen(feet);
        const float halfHeight = 0.5f * static_cast<float>(Height);
        const glm::vec2 barCentre{head.x, head.y - headGap - halfHeight};
        // The overlay projects a bar's world point; this one lies at the feet's depth, where a canvas
        // unit is the same world length across and up.
        const float perUnit = glm::length(camera.WorldToScreen(feet + camera.Right()) - feetOnScreen);
        if (perUnit > 0.0f) {
            const glm::vec2 delta = (barCentre - feetOnScreen) / perUnit;
            const glm::vec3 point = feet + camera.Right() * delta.x - camera.Up() * delta.y;
            // The overlay adds the bar's own offsets back when it projects it.
            bar->Owner().SetWorldPosition(point - glm::vec3(bar->HealthBarXOffset(), bar->HealthBarYOffset(), 0.0f));
        }
        underLabel = barCentre.y - halfHeight;
    } else {
        underLabel -= headGap;
    }
    if (engine::Text* label = dino.inWorldLevelTMP) {
        const float labelHalfHeight = kLabelHalfHeightPerFontSize * label->fontSize;
        label->SetWorldPosition(glm::vec3(head.x, underLabel - levelLabelGap - labelHalfHeight, 0.0f));
        const double since = time - dino.lastXpPopupTime;
        float shown = static_cast<float>(std::clamp((since - kLabelYieldSeconds) / kLabelReturnSeconds, 0.0, 1.0));
        if (dino.activeLevelPopup != nullptr) shown = 0.0f;
        label->color.a = shown;
    }
}

void UIHealthBars::RebuildMesh() {
    if (healthCanvas == nullptr || !healthCanvas->enabled) return;
    mesh_.clear();
    InitArrays();
    const float layerWidth = healthCanvas->size.x;
    const float layerHeight = healthCanvas->size.y;
    if (layerWidth <= 0.0f || layerHeight <= 0.0f) return;
    const engine::Camera* camera = scene_.gameplayManager != nullptr ? scene_.gameplayManager->mainCam : nullptr;
    if (camera == nullptr) return;
    const engine::CameraView view = camera->View();
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const HealthBar& bar = *active_[i];
        const glm::vec3 point =
            bar.Owner().WorldPosition() + glm::vec3(bar.HealthBarXOffset(), bar.HealthBarYOffset(), 0.0f);
        // The camera gives canvas units with y down; the mesh has its origin at the lower left.
        const glm::vec2 screen = view.WorldToScreen(point);
        const float viewportX = screen.x / view.viewportSize.x;
        const float viewportY = 1.0f - screen.y / view.viewportSize.y;
        DrawBar(static_cast<int>(i), layerWidth * viewportX, layerHeight * viewportY, bar.HealthPercentage(),
                bar.HealthBarColor(), bar.HealthBarAlpha());
    }
}

void UIHealthBars::DrawBar(int index, float cx, float cy, float fill, engine::Color color, float opacity) {
    // Integer halves, truncated toward zero: a bar of width 7 is 6 wide.
    const float left = cx + static_cast<float>(-Width / 2);
    const float right = cx + static_cast<float>(Width / 2);
    const float bottom = cy + static_cast<float>(-Height / 2);
    const float top = cy + static_cast<float>(Height / 2);
    const std::size_t slot = static_cast<std::size_t>(index);
    quadsBg_[slot] = MakeQuad(left, bottom, right, top, Background, opacity);
    mesh_.push_back(quadsBg_[slot]);
    if (fill <= 0.0f) return;
    const float border = static_cast<float>(Border);
    const float innerLeft = left + border;
    const float innerRight = right - border;
    const float fillRight = innerLeft + (innerRight - innerLeft) * fill;
    quadsFg_[slot] = MakeQuad(innerLeft, bottom + border, fillRight, top - border, color, opacity);
    mesh_.push_back(quadsFg_[slot]);
}

}  // namespace tarvokan
