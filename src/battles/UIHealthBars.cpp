#include "battles/UIHealthBars.h"

#include <algorithm>
#include <cmath>

#include "battles/HealthBar.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"

namespace tarvokan {

namespace {

// World units between a figure's top and its health bar.
constexpr float kHeadClearance = 0.35f;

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
}

// The label and the bar stand over the figure's top along the camera's up, the way the figure itself
// is drawn (upright to the view), so they clear the tallest neck at any zoom.
void UIHealthBars::PlaceLevelLabels() {
    const engine::Camera* camera = scene_.gameplayManager != nullptr ? scene_.gameplayManager->mainCam : nullptr;
    if (camera == nullptr || scene_.dinoManager == nullptr) return;
    const glm::vec3 up = camera->Up();
    for (Dinosaur* dino : scene_.dinoManager->availableDinosaurs) {
        if (dino == nullptr || !dino->Owner().ActiveInHierarchy()) continue;
        const glm::vec3 head = dino->Owner().WorldPosition() + up * FigureTopHeight(*dino);
        if (HealthBar* bar = dino->inWorldHealthBar) {
            // The overlay adds the bar's own offsets back when it projects it.
            bar->Owner().SetWorldPosition(head - glm::vec3(bar->HealthBarXOffset(), bar->HealthBarYOffset(), 0.0f));
        }
        if (dino->inWorldLevelTMP != nullptr) {
            const glm::vec2 screen = camera->WorldToScreen(head + up * levelLabelGap);
            dino->inWorldLevelTMP->SetWorldPosition(glm::vec3(screen, 0.0f));
        }
    }
}

float UIHealthBars::FigureTopHeight(const Dinosaur& dino) {
    const DinoFigure& figure = dino.dinoInfo.figure;
    const float modelScale = dino.dinoAnim != nullptr ? std::fabs(dino.dinoAnim->WorldScale().y) : 1.0f;
    return (figure.Top() * figure.worldLength + kHeadClearance) * modelScale;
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
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const HealthBar& bar = *active_[i];
        const glm::vec3 point =
            bar.Owner().WorldPosition() + glm::vec3(bar.HealthBarXOffset(), bar.HealthBarYOffset(), 0.0f);
        // The camera gives canvas units with y down; the mesh has its origin at the lower left.
        const glm::vec2 screen = camera->WorldToScreen(point);
        const float viewportX = screen.x / camera->viewportSize.x;
        const float viewportY = 1.0f - screen.y / camera->viewportSize.y;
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
