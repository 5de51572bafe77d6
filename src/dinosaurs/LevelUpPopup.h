#pragma once

#include <array>
#include <string>

#include "dinosaurs/StatGroup.h"
#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// Where a popup over the gym may show: the canvas below the header and the experience row, which draw
// over the popups' layer and would hide them.
engine::Rect GymPopupArea(const Scene& scene);
// The least move that puts `rect` inside `area`; when it is the larger, its top and left edges show.
glm::vec2 MoveInside(const engine::Rect& rect, const engine::Rect& area);
// The least move down or aside that takes `rect` (already inside `area`) off the wall clock's face on
// screen and keeps it inside `area`; none when it is clear of the face or no such move exists.
glm::vec2 MoveOffClock(const engine::Rect& rect, const Scene& scene, const engine::Rect& area);
// Both of the above: where a popup over the gym is read whole and leaves the clock readable.
glm::vec2 MoveToPopupLane(const engine::Rect& rect, const Scene& scene);

// The stat popup over a dinosaur ("LevelPopup" in the pool): one row per stat gain, following the
// dinosaur on screen. Gains that arrive while it shows are summed into it, so a quick run of level-ups
// reads as one growing total. Back to the pool 4 s after it started or 3.5 s after its last addition.
// It stays whole on the screen: pushed in from the canvas edges and down from under the HUD.
class LevelUpPopup final : public engine::Component, public engine::PoolListener {
public:
    static constexpr int kRowCount = 4;

    LevelUpPopup(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) { scratch_.reserve(32); }

    // Authored rows, index 0 health, 1 attack, 2 special, 3 income: the row, its value text and its icon.
    std::array<engine::Widget*, kRowCount> slots{};
    std::array<engine::Text*, kRowCount> textMeshes{};
    std::array<engine::Image*, kRowCount> icons{};
    // The sums shown, indexed like the rows.
    std::array<double, kRowCount> tempStats{};
    Dinosaur* activeDino = nullptr;
    float aliveTimer = 0.0f;  // seconds shown; an addition sets it back to half a second
    float despawnTime = 4.0f;  // seconds of aliveTimer at which it goes back to the pool
    // World-space height over the dinosaur's position at which the panel hangs.
    float heightOffset = 2.6f;
    // Canvas units between two rows, before the panel's scale.
    float rowSpacing = 58.0f;

    void OnSpawned() override {}
    void OnDespawned() override;

    void DinoLevelUp(const StatGroup& stats, Dinosaur& dino);
    void UpdateDinoLevelUP(const StatGroup& valueToAdd);
    void GymLevelUp(double stat, int statInt, Dinosaur& dino);
    void UpdateGymLevelUP(double valueToAdd, int statInt);

    // Late work of the frame: ages the panel, returns it to the pool when due, follows the dinosaur.
    void LateUpdate(float delta);

    // The scale a row's pop animation gives at this many seconds into it.
    static float RowPopScale(float seconds);
    bool IsRowShown(int row) const;

private:
    struct RowAnimation {
        float time = 0.0f;  // seconds into the row's pop
        // A restart blends from the scale the row had over a short cross-fade.
        float blendFrom = 1.0f;
        float blendTime = 0.0f;  // seconds into the cross-fade
        float blendDuration = 0.0f;  // seconds of the cross-fade; 0: none
    };

    void Clear();
    void Attach(Dinosaur& dino);
    void HideAllRows();
    void ShowRow(int row);
    void WriteRow(int row);
    void RestartAnimation();
    void AnimateRows(float delta);
    void LayoutRows();
    // The panel's rectangle on the canvas were its anchor at `anchor`, with its rows at rest (a row's
    // swell would otherwise push the panel about).
    engine::Rect RestingRect(glm::vec2 anchor) const;
    void FollowTarget();
    void ApplyFade();
    bool TargetExists() const;

    Scene& scene_;
    engine::ObjectId targetId_{};
    engine::SceneObject* target_ = nullptr;
    std::array<RowAnimation, kRowCount> rowAnimations_{};
    // The formatted amount before the "+" goes in front; kept so that rewriting allocates nothing.
    std::string scratch_;
};

}  // namespace tarvokan
