#include "scene/FrameBuilder.h"

#include "battles/BattleManager.h"
#include "battles/BattleUI.h"
#include "battles/HitEffects.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/Options.h"
#include "core/SaveLoadManager.h"
#include "core/SaveNoticeUI.h"
#include "core/TouchCameraController.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/XPPopup.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "gyms/GymUI.h"
#include "services/AdManager.h"
#include "services/ReviewPrompt.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/TopPanelCloser.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

using engine::FramePhase;
using engine::FrameTime;

// The engine's steps, which every kind of scene runs at the same places of its frame.

void AddPointer(Scene& scene) {
    scene.frame.Add(FramePhase::Input, [&scene](const FrameTime&) { scene.uiEvents->Process(scene.input); });
}

// The behaviours, then the moving effects' bodies at their fixed rate.
void AddBehaviours(Scene& scene) {
    scene.frame.Add(FramePhase::Simulation, [&scene](const FrameTime& time) { scene.UpdateBehaviours(time.delta); });
    scene.frame.Add(FramePhase::Simulation, [&scene](const FrameTime& time) { scene.fixedStep.Update(time.delta); });
}

// Timed sequences and tweens; then, the cameras moved for the frame, the shake goes on top before
// anything is projected.
void AddPresentation(Scene& scene) {
    scene.frame.Add(FramePhase::Presentation,
                    [&scene](const FrameTime& time) { scene.sequences.Update(time.delta, time.unscaled); });
    scene.frame.Add(FramePhase::Presentation,
                    [&scene](const FrameTime& time) { scene.tweens.Update(time.delta, time.unscaled); });
    scene.frame.Add(FramePhase::Presentation,
                    [&scene](const FrameTime& time) { scene.cameraShaker.Update(time.delta, scene.LiveCamera()); });
}

void AddLateBehaviours(Scene& scene) {
    scene.frame.Add(FramePhase::Late, [&scene](const FrameTime& time) { scene.LateUpdateBehaviours(time.delta); });
}

// The UI's particle effects that show, then the world's emitters.
void AddParticles(Scene& scene) {
    scene.frame.Add(FramePhase::Late, [&scene](const FrameTime& time) {
        for (engine::ParticleSystem* particles : scene.particleSystems) {
            if (particles->ActiveInHierarchy()) particles->Update(time.delta, scene.random);
        }
    });
    scene.frame.Add(FramePhase::Late, [&scene](const FrameTime& time) { scene.worldParticles.Update(time.delta, scene.random); });
}

// Everything the frame wrote becomes durable as one unit.
void AddStoreCommit(Scene& scene) {
    scene.frame.Add(FramePhase::Commit, [&scene](const FrameTime&) { scene.store.Flush(); });
}

void AddGameInput(Scene& scene) {
    // Sounds and songs last their length in unscaled time, as a device plays them; a song that ends
    // here moves the music flow on this thread, before the frame's own work.
    scene.frame.Add(FramePhase::Input, [&scene](const FrameTime& time) { scene.audio.Advance(time.unscaled); });
    scene.frame.Add(FramePhase::Input, [&scene](const FrameTime& time) { scene.musicPlaylist.Advance(time.unscaled); });
    // The ad SDK's events reach their handlers here, between frames and on this thread.
    scene.frame.Add(FramePhase::Input, [&scene](const FrameTime& time) { scene.ads.Update(time.delta); });
    AddPointer(scene);
    TopPanelCloser& closer = *scene.topPanelCloser;
    scene.frame.AddWhileEnabled(FramePhase::Input, closer, [&closer](const FrameTime&) { closer.Update(); });
    // The dialogue takes its tap when a touch begins; a highlighted button under it clicks on release.
    DialogueManager& dialogue = *scene.dialogueManager;
    scene.frame.AddWhileEnabled(FramePhase::Input, dialogue, [&dialogue](const FrameTime&) { dialogue.Update(); });
    AnimatedText& text = *scene.animatedText;
    scene.frame.AddWhileEnabled(FramePhase::Input, text, [&text](const FrameTime& time) { text.Update(time.delta); });
}

void AddGameManagers(Scene& scene) {
    engine::FramePhases& frame = scene.frame;
    GameplayManager& gameplay = *scene.gameplayManager;
    frame.AddWhileEnabled(FramePhase::Simulation, gameplay, [&gameplay](const FrameTime& time) { gameplay.Update(time.delta); });
    ResourceManager& resources = *scene.resourceManager;
    frame.AddWhileEnabled(FramePhase::Simulation, resources, [&resources](const FrameTime&) { resources.Update(); });
    GymManager& gyms = *scene.gymManager;
    frame.AddWhileEnabled(FramePhase::Simulation, gyms, [&gyms](const FrameTime& time) { gyms.Update(time.delta); });
    DinoManager& dinos = *scene.dinoManager;
    frame.AddWhileEnabled(FramePhase::Simulation, dinos, [&dinos](const FrameTime&) { dinos.Update(); });
    // The eggs hatch on, even while the roster's manager rests.
    frame.Add(FramePhase::Simulation, [&dinos](const FrameTime& time) { dinos.UpdateEggs(time.delta); });
    HitEffects& hits = *scene.hitEffects;
    frame.AddWhileEnabled(FramePhase::Simulation, hits, [&hits](const FrameTime& time) { hits.Update(time.delta); });
    BattleManager& battles = *scene.battleManager;
    frame.AddWhileEnabled(FramePhase::Simulation, battles, [&battles](const FrameTime& time) { battles.Update(time.delta); });
}

void AddGameScreens(Scene& scene) {
    engine::FramePhases& frame = scene.frame;
    UIManager& ui = *scene.uiManager;
    for (GymUI* button : {ui.healthGymUI, ui.attackGymUI, ui.specialGymUI, ui.incomeGymUI}) {
        frame.AddWhileEnabled(FramePhase::Simulation, *button, [button](const FrameTime& time) { button->Update(time.delta); });
    }
    DinoUI& dinoUI = *ui.dinoUI;
    frame.AddWhileEnabled(FramePhase::Simulation, dinoUI, [&dinoUI](const FrameTime&) { dinoUI.Update(); });
    BattleUI& battleUI = *ui.battleUI;
    frame.AddWhileEnabled(FramePhase::Simulation, battleUI, [&battleUI](const FrameTime& time) { battleUI.Update(time.delta); });
    TouchCameraController& camera = *scene.touchCameraController;
    frame.AddWhileEnabled(FramePhase::Simulation, camera, [&camera](const FrameTime& time) { camera.Update(time.delta); });
    frame.AddWhileEnabled(FramePhase::Simulation, ui, [&ui](const FrameTime&) { ui.Update(); });
    ReviewPrompt& review = *scene.reviewPrompt;
    frame.AddWhileEnabled(FramePhase::Simulation, review, [&review](const FrameTime&) { review.Update(); });
    AdManager& ads = *scene.adManager;
    frame.AddWhileEnabled(FramePhase::Simulation, ads, [&ads](const FrameTime& time) { ads.Update(time.delta); });
}

// Late work, once everything of the frame has moved: the popups follow their dinosaurs, then the
// health-bar overlay puts each label and bar over its figure's head and rebuilds its mesh. Popups are
// pooled: the lists grow as the pool makes them.
void AddGameLate(Scene& scene) {
    engine::FramePhases& frame = scene.frame;
    frame.Add(FramePhase::Late, [&scene](const FrameTime& time) {
        for (LevelUpPopup* popup : scene.levelPopups) {
            if (popup->IsEnabled()) popup->LateUpdate(time.delta);
        }
    });
    frame.Add(FramePhase::Late, [&scene](const FrameTime&) {
        for (XPPopup* popup : scene.xpPopups) {
            if (popup->IsEnabled()) popup->LateUpdate();
        }
    });
    UIHealthBars& bars = *scene.healthBars;
    frame.AddWhileEnabled(FramePhase::Late, bars, [&bars](const FrameTime&) { bars.EndFrame(); });
    TutorialManager& tutorial = *scene.tutorialManager;
    frame.AddWhileEnabled(FramePhase::Late, tutorial, [&tutorial](const FrameTime&) { tutorial.LateUpdate(); });
}

void AddGameCommit(Scene& scene) {
    // The stamp with the state it covers, in this frame's commit.
    SaveLoadManager& saving = *scene.saveLoadManager;
    scene.frame.AddWhileEnabled(FramePhase::Commit, saving, [&saving](const FrameTime&) { saving.Update(); });
    AddStoreCommit(scene);
    // After the commit, so the notice tells how this frame's own save went.
    SaveNoticeUI& notice = *scene.saveNoticeUI;
    scene.frame.AddWhileEnabled(FramePhase::Commit, notice, [&notice](const FrameTime&) { notice.Update(); });
}

}  // namespace

void BuildGameFrame(Scene& scene) {
    AddGameInput(scene);
    AddGameManagers(scene);
    AddGameScreens(scene);
    AddBehaviours(scene);
    Options& options = *scene.options;
    scene.frame.AddWhileEnabled(FramePhase::Simulation, options,
                                [&options](const FrameTime& time) { options.Update(time.unscaled); });
    AddPresentation(scene);
    AddLateBehaviours(scene);
    AddGameLate(scene);
    AddParticles(scene);
    AddGameCommit(scene);
}

void BuildShowcaseFrame(Scene& scene) {
    AddPointer(scene);
    AddBehaviours(scene);
    AddPresentation(scene);
    AddLateBehaviours(scene);
    AddParticles(scene);
    AddStoreCommit(scene);
}

}  // namespace tarvokan
