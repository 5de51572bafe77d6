/*
 * Watches the vials frame by frame and turns the end of a drag into a fusion step or a slide home.
 * The homes are recorded on the first enable, before the updates that rely on them. The same pass
 * over the vials also decides which hint is shown.
 */
#include "battles/FusionLab.h"

#include "battles/Fuser.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureProjection.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "ui/DragNDrop.h"

namespace tarvokan {

void FusionLab::OnEnable() {
    // Kept once: a later enable could find a vial away from its place and take that spot for its
    // home.
    if (!homesKept_) {
        for (int i = 0; i < kVials; ++i) {
            if (vials[i] != nullptr) homes_[i] = vials[i]->Owner().localPosition;
        }
        homesKept_ = true;
    }
    if (battleButton != nullptr) battleSubscription_ = battleButton->onClick.Subscribe([this] { OnBattlePressed(); });
}

void FusionLab::OnDisable() { battleSubscription_.Reset(); }

void FusionLab::Update(float) {
    bool anyLeft = false;
    for (int i = 0; i < kVials; ++i) {
        DragNDrop* vial = vials[i];
        if (vial == nullptr) continue;
        const bool shown = vial->Owner().ActiveInHierarchy();
        // A hidden vial never counts as dragged, and the drop test also wants it shown, so hiding
        // one in mid-drag is no drop.
        const bool dragging = shown && vial->IsDragging();
        if (dragging_[i] && !dragging && shown) Dropped(*vial, homes_[i]);
        dragging_[i] = dragging;
        // Asked afresh, since the drop above may just have hidden this vial.
        anyLeft = anyLeft || vial->Owner().ActiveInHierarchy();
    }
    const int wanted = anyLeft ? 1 : 0;
    // The starting -1 matches neither 0 nor 1, so the first pass sets the text; after that it is
    // set only on a change.
    if (hint != nullptr && wanted != hintShown_) {
        hint->SetText(anyLeft ? dragHint : keyHint);
        hintShown_ = wanted;
    }
}

bool FusionLab::IsOnSuperTrex(glm::vec2 canvasPoint) const {
    const engine::Camera* camera = scene_.showcaseCamera;
    if (camera == nullptr || superTrex == nullptr || !superTrex->Owner().ActiveInHierarchy()) return false;
    const FigureProjection::Pose pose = FigureProjection::PoseFor(*camera, *superTrex, scene_.clock.Time());
    if (!FigureProjection::IsDrawable(*camera, *superTrex, pose)) return false;
    // The test is against the upright rectangle around the drawn figure, edges included, so its
    // empty corners count as hits too.
    const FigureProjection::Bounds bounds = FigureProjection::DrawnBounds(superTrex->dinoInfo.figure, pose);
    return canvasPoint.x >= bounds.left && canvasPoint.x <= bounds.right && canvasPoint.y >= bounds.top &&
           canvasPoint.y <= bounds.bottom;
}

void FusionLab::Dropped(DragNDrop& vial, glm::vec3 home) {
    engine::SceneObject& owner = vial.Owner();
    // The vial's own position decides, not the pointer's.
    if (IsOnSuperTrex(glm::vec2(owner.WorldPosition()))) {
        owner.SetActive(false);
        if (fuser != nullptr) fuser->Press();
        return;
    }
    scene_.tweens.MoveLocal(owner, home, kReturnSeconds, engine::Ease::OutBack);
}

void FusionLab::OnBattlePressed() {
    if (fuser != nullptr && fuser->computerText != nullptr) fuser->computerText->SetText(battleLine);
    if (superTrex != nullptr && superTrex->animator != nullptr) superTrex->animator->SetTrigger("ad1");
}

}  // namespace tarvokan
