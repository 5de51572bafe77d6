/*
 * Runs each fusion as a chain of timed sequences on its own object. A press starts sparks, then
 * glow, then one of two branches, and the branch schedules the finish one step later. The count of
 * finished fusions ties these together: it picks the branch, decides what a press does, and rises
 * only at the finish, three seconds after the press.
 */
#include "battles/Fuser.h"

#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/Animator.h"
#include "engine/WorldParticles.h"
#include "ui/CameraShake.h"

namespace tarvokan {

namespace {

void Show(engine::SceneObject* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

}  // namespace

void Fuser::OnEnable() {
    // Only the first enable hides the parts; a later one would otherwise take away horns, spines
    // or tail that a fusion has already shown.
    if (started_) return;
    started_ = true;
    Show(spines, false);
    Show(tail, false);
    Show(horns, false);
}

void Fuser::Update(float) {
    if (scene_.input.GetKeyDown(engine::Key::Space)) Press();
}

void Fuser::Press() {
    // With 0 or 1 finished, a press starts a fusion; from 2 on it only repeats the closing step,
    // which changes nothing more.
    if (fusesComplete > 1) {
        DisableDinoSelectors();
    } else {
        Fuse();
    }
}

void Fuser::Fuse() {
    // The branch is chosen when the third step comes, by the fusions finished by then.
    scene_.sequences.Begin(Owner())
        .Call([this] {
            if (electrify != nullptr) electrify->Play();
            if (computerText != nullptr) computerText->SetText("Fusing...");
        })
        .Wait(kStepSeconds)
        .Call([this] {
            if (glow != nullptr) glow->Play();
        })
        .Wait(kStepSeconds)
        .Call([this] {
            // Read now, not at the press: a second press 1.5 seconds after the first gets here at
            // 3.5, when the first has finished at 3, and so takes the later branch.
            if (fusesComplete <= 0) {
                FuseFirst();
            } else {
                FuseLater();
            }
        })
        .Start();
}

void Fuser::FuseFirst() {
    Show(tric, false);
    Show(horns, true);
    if (computerText != nullptr) computerText->SetText("Choose DNA to mix...");
    Light(red1);
    scene_.sequences.Begin(Owner()).Wait(kStepSeconds).Call([this] { FinishFusion("ad2", false); }).Start();
}

void Fuser::FuseLater() {
    Show(stego, false);
    Show(spines, true);
    Show(tail, true);
    Light(red2);
    if (computerText != nullptr) computerText->SetText("Fusing Complete!");
    scene_.sequences.Begin(Owner()).Wait(kStepSeconds).Call([this] { FinishFusion("ad1", true); }).Start();
}

void Fuser::FinishFusion(const char* trigger, bool finalFusion) {
    if (superTrex != nullptr && superTrex->animator != nullptr) superTrex->animator->SetTrigger(trigger);
    if (finalFusion) {
        DisableDinoSelectors();
    } else {
        Show(speed, true);
    }
    if (electrify != nullptr) electrify->Stop();
    ++fusesComplete;
}

// Copies only shape and colour from the lit look, so the image stays where it is.
void Fuser::Light(engine::Image* light) const {
    if (light == nullptr) return;
    light->shape = green.shape;
    light->color = green.color;
}

void Fuser::DisableDinoSelectors() {
    for (engine::Widget* selector : dinosaurSelectors) Show(selector, false);
    Show(battleButton, true);
}

void Fuser::StartImpact() {
    Show(impact, true);
    Show(crack, true);
    if (shaker != nullptr) shaker->ShakeThatCam();
}

}  // namespace tarvokan
