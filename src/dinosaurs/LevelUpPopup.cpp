/*
 * Shows the stats a dinosaur has just gained as a small stack of "+" rows beside its head, which
 * pop in, drift up, fade and go back to the pool. DinoLevelUp and GymLevelUp begin a showing,
 * while their Update counterparts add to the totals of one already running and rewind its
 * animation. LateUpdate then moves the rows' scale, the position and the fade along each frame,
 * the last two from the shared aliveTimer. The free functions at the top work on canvas
 * rectangles, keeping popups below the HUD bars and off the wall clock.
 */
#include "dinosaurs/LevelUpPopup.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "economy/ResourceUI.h"
#include "engine/Ease.h"
#include "gyms/ExperienceUI.h"
#include "ui/AnalogClock.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

// The row's pop: up past full size, then settling. The restart of an addition starts 0.143 s in,
// near the top of the swell, so the row bumps rather than starting over.
constexpr float kPopRise = 0.15f;
constexpr float kPopDuration = 0.45f;
constexpr float kPopStartScale = 0.6f;
constexpr float kPopPeakScale = 1.25f;
constexpr float kRestartOffset = 0.143f;
constexpr float kRestartFade = 0.25f;
// An addition sets the popup's age to this. The drift is then at 0.5 / 0.6 of its time, over 99%
// of the way up on its ease, so the panel does not visibly sink back.
constexpr float kRestartAge = 0.5f;
// The panel drifts up while it appears and fades out over its last half second.
constexpr float kRiseDistance = 36.0f;
constexpr float kRiseTime = 0.6f;
// Half the width of the widest experience popup ("Level Up!") and a margin, canvas units.
constexpr float kXpLaneHalfWidth = 145.0f;
constexpr float kFadeTime = 0.5f;
// Canvas units kept clear between a popup and the clock's rim.
constexpr float kClockGap = 8.0f;

constexpr float kPanelScale = 0.75f;

// This row order also indexes slots, textMeshes, icons and tempStats, and is the meaning of
// statInt. Any index outside 0 to 2 reads income, so callers check the range first.
double StatAt(const StatGroup& stats, int row) {
    switch (row) {
    case 0: return stats.healthStat;
    case 1: return stats.attackStat;
    case 2: return stats.specialStat;
    default: return stats.incomeStat;
    }
}

// The bottom edge of a HUD widget that is on screen, or 0.
float BottomIfShown(const engine::Widget* widget, const engine::Canvas* canvas) {
    // Zero is neutral to the caller, which keeps the largest bottom edge. A null canvas does not
    // count as hidden, a disabled one does.
    if (widget == nullptr || !widget->ActiveInHierarchy() || (canvas != nullptr && !canvas->enabled)) return 0.0f;
    const engine::Rect rect = widget->CanvasRect();
    return rect.y + rect.h;
}

// The signed move that brings a span inside an area on one axis. In an area of 0 to 100, a span of
// 90 to 120 gets -20. One too long to fit, such as 10 to 150, gets -10 rather than -50: its low
// edge is lined up and the far end sticks out.
float Shift(float low, float high, float areaLow, float areaHigh) {
    if (low < areaLow) return areaLow - low;
    if (high > areaHigh) return std::max(areaHigh - high, areaLow - low);
    return 0.0f;
}

}  // namespace

// The part of the canvas below the lower of the two HUD bars, y growing downwards. With neither
// bar shown it is the whole canvas.
engine::Rect GymPopupArea(const Scene& scene) {
    float top = 0.0f;
    if (const UIManager* ui = scene.uiManager) {
        if (ui->resourceUI != nullptr) {
            top = std::max(top, BottomIfShown(ui->resourceUI->headerPanel, ui->headerCanvas));
        }
        if (ui->experienceUI != nullptr) {
            top = std::max(top, BottomIfShown(ui->experienceUI->experienceBarGO, ui->expCanvas));
        }
    }
    // Keeps the height from going negative if a bar reaches past the canvas bottom.
    top = std::min(top, engine::kCanvasHeight);
    return engine::Rect{0.0f, top, engine::kCanvasWidth, engine::kCanvasHeight - top};
}

// A zero result means no move is needed, which MoveOffClock uses as its test for whether a
// rectangle fits.
glm::vec2 MoveInside(const engine::Rect& rect, const engine::Rect& area) {
    return {Shift(rect.x, rect.x + rect.w, area.x, area.x + area.w),
            Shift(rect.y, rect.y + rect.h, area.y, area.y + area.h)};
}

// The shortest move that clears the clock while staying in the area. Zero is returned when the
// clock is not in the way, and also when no candidate fits, so the popup then stays over the
// clock.
glm::vec2 MoveOffClock(const engine::Rect& rect, const Scene& scene, const engine::Rect& area) {
    const engine::Camera* camera = scene.gameplayManager != nullptr ? scene.gameplayManager->mainCam : nullptr;
    if (scene.wallClock == nullptr || camera == nullptr) return glm::vec2(0.0f);
    const engine::Rect face = scene.wallClock->ScreenRect(*camera);
    if (face.w <= 0.0f || face.h <= 0.0f) return glm::vec2(0.0f);
    // The comparisons are strict, so a rectangle exactly kClockGap from the face does not cross
    // it. The moves below end at just that distance.
    const bool crosses = rect.x < face.x + face.w + kClockGap && face.x - kClockGap < rect.x + rect.w &&
                         rect.y < face.y + face.h + kClockGap && face.y - kClockGap < rect.y + rect.h;
    if (!crosses) return glm::vec2(0.0f);
    // Not up: the clock hangs just under the header, so above it there is seldom room.
    const glm::vec2 moves[] = {{0.0f, face.y + face.h + kClockGap - rect.y},
                               {face.x - kClockGap - (rect.x + rect.w), 0.0f},
                               {face.x + face.w + kClockGap - rect.x, 0.0f}};
    glm::vec2 best(0.0f);
    // A negative length marks that no move has been accepted yet. On a tie the earlier candidate
    // stays: down, then left, then right.
    float bestLength = -1.0f;
    for (const glm::vec2& move : moves) {
        const engine::Rect moved{rect.x + move.x, rect.y + move.y, rect.w, rect.h};
        if (MoveInside(moved, area) != glm::vec2(0.0f)) continue;
        const float length = std::abs(move.x) + std::abs(move.y);
        if (bestLength < 0.0f || length < bestLength) {
            best = move;
            bestLength = length;
        }
    }
    return best;
}

// The clock is tested from where the rectangle lies once pulled inside, not from where it began.
// Moves off the clock are accepted only if they stay in the area, so the second step does not undo
// the first. The sum is relative to the rectangle passed in.
glm::vec2 MoveToPopupLane(const engine::Rect& rect, const Scene& scene) {
    const engine::Rect area = GymPopupArea(scene);
    const glm::vec2 inside = MoveInside(rect, area);
    const engine::Rect moved{rect.x + inside.x, rect.y + inside.y, rect.w, rect.h};
    return inside + MoveOffClock(moved, scene, area);
}

// The scale runs from 0.6 at 0 s to 1.25 at 0.15 s and down to 1 at 0.45 s, the pieces meeting at
// the peak. Halfway up, at 0.075 s, the ease gives 0.75 and the scale is about 1.09.
float LevelUpPopup::RowPopScale(float seconds) {
    if (seconds <= 0.0f) return kPopStartScale;
    if (seconds < kPopRise) {
        return kPopStartScale + (kPopPeakScale - kPopStartScale) * engine::EaseValue(engine::Ease::OutQuad, seconds / kPopRise);
    }
    if (seconds < kPopDuration) {
        const float t = (seconds - kPopRise) / (kPopDuration - kPopRise);
        return kPopPeakScale + (1.0f - kPopPeakScale) * engine::EaseValue(engine::Ease::InOutSine, t);
    }
    return 1.0f;
}

bool LevelUpPopup::IsRowShown(int row) const {
    return row >= 0 && row < kRowCount && slots[static_cast<std::size_t>(row)] != nullptr &&
           slots[static_cast<std::size_t>(row)]->ActiveSelf();
}

// Popups are pooled, so the age and totals of an earlier showing must go before new ones are
// added.
void LevelUpPopup::Clear() {
    aliveTimer = 0.0f;
    tempStats.fill(0.0);
}

// Links both ways, so the dinosaur can find its running popup. The object's id is kept beside the
// pointer because the dinosaur may be destroyed while the popup is still up; see TargetExists.
void LevelUpPopup::Attach(Dinosaur& dino) {
    activeDino = &dino;
    dino.activeLevelPopup = this;
    Owner().localScale = glm::vec3(kPanelScale);
    target_ = &dino.Owner();
    targetId_ = dino.Owner().Id();
}

void LevelUpPopup::HideAllRows() {
    for (engine::Widget* row : slots) {
        if (row != nullptr) row->SetActive(false);
    }
}

// A row already shown is left alone, so its pop is not cut short.
void LevelUpPopup::ShowRow(int row) {
    engine::Widget* slot = slots[static_cast<std::size_t>(row)];
    if (slot == nullptr || slot->ActiveSelf()) return;
    slot->SetActive(true);
    // A row that appears plays its pop from the start.
    rowAnimations_[static_cast<std::size_t>(row)] = RowAnimation{};
    // Set at once because RestartAnimation may read this scale as its blend start before the row
    // is first animated.
    slot->localScale = glm::vec3(RowPopScale(0.0f));
}

void LevelUpPopup::WriteRow(int row) {
    engine::Text* text = textMeshes[static_cast<std::size_t>(row)];
    if (text == nullptr) return;
    ShortScale::WriteDouble(scratch_, tempStats[static_cast<std::size_t>(row)], 1, 1000.0, true);
    text->text.clear();
    text->text.push_back('+');
    text->text.append(scratch_);
}

// The order matters: FollowTarget needs the target from Attach and the row positions from
// LayoutRows. ApplyFade brings back the alpha that an earlier showing faded out.
void LevelUpPopup::DinoLevelUp(const StatGroup& stats, Dinosaur& dino) {
    Clear();
    Attach(dino);
    HideAllRows();
    for (int row = 0; row < kRowCount; ++row) tempStats[static_cast<std::size_t>(row)] = StatAt(stats, row);
    for (int row = 0; row < kRowCount; ++row) {
        if (tempStats[static_cast<std::size_t>(row)] <= 0.0) continue;
        ShowRow(row);
        WriteRow(row);
    }
    LayoutRows();
    FollowTarget();
    ApplyFade();
}

// Adds to the totals already on show, so +5 followed by +3 reads +8. The target stays the one
// attached at the start, and the next LateUpdate places the panel.
void LevelUpPopup::UpdateDinoLevelUP(const StatGroup& valueToAdd) {
    for (int row = 0; row < kRowCount; ++row) tempStats[static_cast<std::size_t>(row)] += StatAt(valueToAdd, row);
    for (int row = 0; row < kRowCount; ++row) {
        if (tempStats[static_cast<std::size_t>(row)] <= 0.0) continue;
        ShowRow(row);
        WriteRow(row);
    }
    // Comes after ShowRow so that newly added rows join the same bump as the old ones.
    RestartAnimation();
    LayoutRows();
}

// An invalid statInt returns before anything is changed. Unlike DinoLevelUp, the row is shown
// whatever the value.
void LevelUpPopup::GymLevelUp(double stat, int statInt, Dinosaur& dino) {
    if (statInt < 0 || statInt >= kRowCount) return;
    Clear();
    tempStats[static_cast<std::size_t>(statInt)] = stat;
    Attach(dino);
    HideAllRows();
    ShowRow(statInt);
    WriteRow(statInt);
    LayoutRows();
    FollowTarget();
    ApplyFade();
}

void LevelUpPopup::UpdateGymLevelUP(double valueToAdd, int statInt) {
    if (statInt < 0 || statInt >= kRowCount) return;
    // A gain of zero or less does not bring in a hidden row, though the popup's age is still reset
    // below.
    if (valueToAdd > 0.0 && !IsRowShown(statInt)) ShowRow(statInt);
    RestartAnimation();
    tempStats[static_cast<std::size_t>(statInt)] += valueToAdd;
    WriteRow(statInt);
    LayoutRows();
}

void LevelUpPopup::RestartAnimation() {
    aliveTimer = kRestartAge;
    for (int row = 0; row < kRowCount; ++row) {
        engine::Widget* slot = slots[static_cast<std::size_t>(row)];
        if (slot == nullptr || !slot->ActiveInHierarchy()) continue;
        RowAnimation& animation = rowAnimations_[static_cast<std::size_t>(row)];
        // Each row blends from the scale it has right now, so entering the pop curve partway
        // causes no jump.
        animation.blendFrom = slot->localScale.x;
        animation.time = kRestartOffset;
        animation.blendTime = 0.0f;
        animation.blendDuration = kRestartFade;
    }
}

void LevelUpPopup::AnimateRows(float delta) {
    for (int row = 0; row < kRowCount; ++row) {
        engine::Widget* slot = slots[static_cast<std::size_t>(row)];
        if (slot == nullptr || !slot->ActiveSelf()) continue;
        RowAnimation& animation = rowAnimations_[static_cast<std::size_t>(row)];
        animation.time += delta;
        float scale = RowPopScale(animation.time);
        if (animation.blendDuration > 0.0f) {
            animation.blendTime += delta;
            const float weight = std::min(animation.blendTime / animation.blendDuration, 1.0f);
            // A settled row at 1.0 is, 0.125 s after a restart, halfway to the curve's value of
            // about 1.17, so near 1.08. Once the weight reaches 1 the blend is switched off and
            // the curve alone drives the scale.
            scale = animation.blendFrom + (scale - animation.blendFrom) * weight;
            if (weight >= 1.0f) animation.blendDuration = 0.0f;
        }
        slot->localScale = glm::vec3(scale);
    }
}

// Shown rows stack upwards from the panel's anchor in stat order, so the panel grows above the head.
void LevelUpPopup::LayoutRows() {
    int shown = 0;
    for (int row = 0; row < kRowCount; ++row) shown += IsRowShown(row) ? 1 : 0;
    int place = 0;
    for (int row = 0; row < kRowCount; ++row) {
        if (!IsRowShown(row)) continue;
        engine::Widget* slot = slots[static_cast<std::size_t>(row)];
        // With health and income shown, health sits at -rowSpacing and income at 0. Hidden rows
        // leave no gap.
        slot->localPosition.y = -rowSpacing * static_cast<float>(shown - 1 - place);
        ++place;
    }
}

// The pointer is only compared, not followed, so this may be asked after the target is destroyed.
// Check it before using target_ or activeDino.
bool LevelUpPopup::TargetExists() const {
    return target_ != nullptr && Owner().Registry().Find(targetId_) == target_;
}

// The canvas rectangle the shown rows would cover with the panel at the anchor. The rows' own pop
// scale is left out on purpose of steadiness: were it counted, the panel would shift as they
// swell.
engine::Rect LevelUpPopup::RestingRect(glm::vec2 anchor) const {
    const auto& panel = static_cast<const engine::Widget&>(Owner());
    glm::vec2 low{0.0f};
    glm::vec2 high{0.0f};
    bool any = false;
    for (int row = 0; row < kRowCount; ++row) {
        if (!IsRowShown(row)) continue;
        const engine::Widget& slot = *slots[static_cast<std::size_t>(row)];
        const glm::vec2 at(slot.localPosition.x, slot.localPosition.y);
        glm::vec2 rowLow = at - slot.pivot * slot.size;
        glm::vec2 rowHigh = rowLow + slot.size;
        // The value's text may run past the row's own rectangle.
        for (const auto& child : slot.Children()) {
            const engine::Widget* part = child->AsWidget();
            if (part == nullptr) continue;
            const glm::vec2 partLow =
                at + glm::vec2(part->localPosition.x, part->localPosition.y) - part->pivot * part->size;
            rowLow = glm::min(rowLow, partLow);
            rowHigh = glm::max(rowHigh, partLow + part->size);
        }
        // The first shown row seeds the box, otherwise the anchor itself would be counted in.
        low = any ? glm::min(low, rowLow) : rowLow;
        high = any ? glm::max(high, rowHigh) : rowHigh;
        any = true;
    }
    // With no row shown, the panel's own rectangle stands in.
    if (!any) {
        low = -panel.pivot * panel.size;
        high = low + panel.size;
    }
    const glm::vec3 scale = panel.WorldScale();
    const glm::vec2 factor(scale.x, scale.y);
    return engine::Rect{anchor.x + low.x * factor.x, anchor.y + low.y * factor.y, (high.x - low.x) * factor.x,
                        (high.y - low.y) * factor.y};
}

void LevelUpPopup::FollowTarget() {
    // Without a target or camera the popup stays where it last was and still fades out.
    if (!TargetExists()) return;
    const engine::Camera* camera = scene_.gameplayManager != nullptr ? scene_.gameplayManager->mainCam : nullptr;
    if (camera == nullptr) return;
    const glm::vec3 over = target_->WorldPosition() + glm::vec3(0.0f, heightOffset, 0.0f);
    glm::vec2 screen = camera->WorldToScreen(over);
    // At an age of 0.3 s the ease gives 0.875, a rise of 31.5 units. Canvas y grows downwards,
    // hence the subtraction.
    const float rise = engine::EaseValue(engine::Ease::OutCubic, std::min(aliveTimer / kRiseTime, 1.0f));
    screen.y -= kRiseDistance * rise;
    // Its own lane beside the experience popups that rise over the dinosaur's head (as wide as "Level Up!"
    // and drifting up to a world unit right or two left): to the right, or to the left where the right
    // has no room.
    const engine::CameraView view = camera->View();
    // Canvas length of one world unit at the dinosaur's depth, so the lane widens as the camera
    // comes closer.
    const float perUnit = glm::length(view.WorldToScreen(over + view.Right()) - view.WorldToScreen(over));
    const engine::Rect area = GymPopupArea(scene_);
    const float middle = screen.x;
    const engine::Rect rest = RestingRect(screen);
    // Both are offsets for the whole panel. With middle at 500 and perUnit 40, toRight puts its
    // left edge at 685 and toLeft its right edge at 275.
    const float toRight = middle + kXpLaneHalfWidth + perUnit - rest.x;
    const float toLeft = middle - kXpLaneHalfWidth - 2.0f * perUnit - (rest.x + rest.w);
    screen.x += rest.x + rest.w + toRight <= area.x + area.w ? toRight : toLeft;
    // A dinosaur by the edge or at the back of the room keeps its whole panel in sight, and the clock too.
    screen += MoveToPopupLane(RestingRect(screen), scene_);
    Owner().SetWorldPosition(glm::vec3(screen, 0.0f));
}

void LevelUpPopup::ApplyFade() {
    // Stays at 1 until kFadeTime is left, then falls evenly: 0.25 s before the end it is 0.5.
    const float alpha = std::clamp((despawnTime - aliveTimer) / kFadeTime, 0.0f, 1.0f);
    for (std::size_t row = 0; row < slots.size(); ++row) {
        // The outline follows the text's alpha by itself.
        if (textMeshes[row] != nullptr) textMeshes[row]->color.a = alpha;
        if (icons[row] != nullptr) icons[row]->color.a = alpha;
    }
}

void LevelUpPopup::LateUpdate(float delta) {
    aliveTimer += delta;
    if (aliveTimer >= despawnTime) {
        // Returns at once, as a despawned popup must not be animated or placed.
        scene_.pool.Despawn(Owner());
        return;
    }
    AnimateRows(delta);
    FollowTarget();
    ApplyFade();
}

void LevelUpPopup::OnDespawned() {
    // The dinosaur is the target's object: when that is gone, so is the dinosaur.
    if (activeDino != nullptr && TargetExists() && activeDino->activeLevelPopup == this) {
        // Cleared only if the dinosaur still points here, so a link to another popup is left
        // intact.
        activeDino->activeLevelPopup = nullptr;
    }
    // Forgets the target so that the pooled popup carries no stale pointer into its next use.
    activeDino = nullptr;
    target_ = nullptr;
    targetId_ = engine::ObjectId{};
}

}  // namespace tarvokan
