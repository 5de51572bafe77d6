#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"
#include "tutorial/DialogueData.h"
#include "tutorial/DialogueListener.h"
#include "tutorial/TutorialStep.h"

namespace tarvokan {

class Scene;
class DinoSelectUI;
class Dinosaur;
class DialogueManager;
class TutorialDino;

namespace engine {
class CutoutMaskUI;
}  // namespace engine

// Leads a new player from the first egg to the end of the tutorial: each step has the guide speak, a
// hole in a darkened screen over the control to use next, some controls locked and the gym's income
// switched off, and advances when the rest of the game reports the awaited action. The step is saved,
// so the tutorial resumes after a restart. It owns no timers: it reacts to calls and to the dialogue.
class TutorialManager final : public engine::Component, public DialogueListener {
public:
    TutorialManager(engine::SceneObject& owner, Scene& scene);

    // A developer switch from the content: the tutorial never runs and counts as complete.
    bool skipTutorial = false;

    // The tutorial canvas and what it holds; set by the scene builder.
    engine::Canvas* tutorialCanvas = nullptr;
    TutorialDino* tutorialDino = nullptr;
    DialogueManager* dialogueManager = nullptr;
    engine::SceneObject* dinoButtonGO = nullptr;
    engine::SceneObject* backButtonGO = nullptr;
    engine::SceneObject* tutorialTapGO = nullptr;
    engine::SceneObject* dinoVisualGO = nullptr;
    engine::SceneObject* fadeGO = nullptr;
    engine::SceneObject* dinoMenuBubbleTransform = nullptr;
    engine::SceneObject* gymBubbleTransform = nullptr;
    engine::SceneObject* battleBubbleTransform = nullptr;
    engine::SceneObject* speechBubbleTransform = nullptr;
    // The bubble's tail points at the guide, so it shows only while the guide does.
    engine::SceneObject* bubbleTail = nullptr;
    // Targets of the highlight hole: widgets whose live canvas rectangle the hole follows.
    engine::Widget* gymEggTransform = nullptr;
    // The three eggs' entries together, lit on the eggs lesson's first line.
    engine::Widget* eggEntriesTransform = nullptr;
    engine::Widget* battleEggTransform = nullptr;
    engine::Widget* mysteryEggTransform = nullptr;
    engine::Widget* experienceBarTransform = nullptr;
    engine::Widget* gymButtonsTransform = nullptr;
    engine::Widget* prestigeTransform = nullptr;
    DinoSelectUI* tutorialDinoSelectUI = nullptr;

    // The twelve dialogues, from the content.
    const DialogueData* welcomeData = nullptr;
    const DialogueData* explainGymData = nullptr;
    const DialogueData* upgradeGymData = nullptr;
    const DialogueData* levelUpData = nullptr;
    const DialogueData* dinoMenuData = nullptr;
    const DialogueData* startBattleData = nullptr;
    const DialogueData* howToBattleData = nullptr;
    const DialogueData* earnFossilsData = nullptr;
    const DialogueData* unlockEggsData = nullptr;
    const DialogueData* useEnergyData = nullptr;
    const DialogueData* prestigeData = nullptr;
    const DialogueData* goodbyeData = nullptr;

    // The darkening: the plain fades sit in fadeHolder while no hole is shown; with a hole, either the
    // full-screen fade or the cutable ones hang under the cutout, which follows its target.
    std::vector<engine::CutoutMaskUI*> cutableFades;
    engine::CutoutMaskUI* fullScreenFade = nullptr;
    engine::SceneObject* fadeHolder = nullptr;
    engine::Widget* cutout = nullptr;
    engine::SceneObject* disabledFadeHolder = nullptr;
    engine::SceneObject* tappingPulse = nullptr;
    engine::Image* cutoutImage = nullptr;

    TutorialStep activeTutorialStep = TutorialStep::Welcome;
    // Mirrors of the gym loop's two switches.
    bool isGivingExperience = false;
    bool isGivingMoney = false;
    // Taps counted in HowToBattle; never reset, not saved.
    int battleTaps = 0;
    // Resumed since the game started; not saved.
    bool isTutorialActive = false;
    // The prestige dialogue has started since the game started; not saved.
    bool prestigeStarted = false;

    // Canvas units the hole reaches beyond its target's rectangle on every side.
    static constexpr float kCutoutMargin = 16.0f;
    // Saves of this format version and later hold a real tutorial step; older ones were written while
    // the tutorial was always skipped.
    static constexpr int kFirstFormatWithTutorial = 2;

    void SetupTutorialManager();
    // The control the highlight hole is over now, or null.
    const engine::Widget* CutoutTarget() const { return cutoutTarget_; }
    bool IsTutorialComplete() const { return activeTutorialStep == TutorialStep::Finished || skipTutorial; }
    // A lesson on screen points into the open dinosaur menu: nothing may take the player out of it to the
    // gym or an egg (Back, Hatch, any key or button that closes the menu); only the lesson's own control
    // moves on. Screens opened from the menu still close back to it.
    bool HoldsDinoMenu() const;
    static std::string_view GetTutorialStepString(TutorialStep step);

    // What the rest of the game reports; each does nothing unless the current step awaits it.
    void EnterGym();
    // The roster has its saved levels: the resume table's rows that depend on them apply now.
    void RosterLoaded();
    // A screen opened over the menu (info, prestige) closed: a lesson that waited for it may begin.
    void MenuScreenClosed();
    void GymUpgraded();
    void GymExplanationHidden();
    void DinoLeveledUp(int passedLevel);
    void DinoMenuPressed();
    void DinoMenuOpened();
    void PrestigeAvailable();
    void PrestigeAttempted();
    void ConfirmPrestige();
    void EnterBattle();
    void BattleTap();
    void UseSpecialAbility();
    void BattleCompleted();
    void BattleMenuReady();
    void BattleRewardsClaimed();

    // The dialogue presenter's three callbacks.
    void BeginNextDialogueStep(int stepNum) override;
    void DialogueStepComplete(int stepNum) override { (void)stepNum; }
    void DialogueComplete() override;

    // rectSize (canvas units) is used only when the target has no size of its own: the hole follows the
    // target's live rectangle.
    void EnableFadeCutout(engine::Widget* pos, bool showPulse, bool isFullScreen, bool isCircle, glm::vec2 rectSize);
    void DisableFadeCutout();

    // Keeps the hole over its target as the target moves (a scrolled list, a sliding menu), the hole and
    // its tap marker inside the window and the bubble off the hole; once a frame, after everything else
    // has moved.
    void LateUpdate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartNextTutorialStep(TutorialStep nextStep);
    // Advances from the current step, reporting the new step started and then the old one completed.
    void AdvanceTo(TutorialStep nextStep);
    void BeginTutorialStep();
    void ShowDialogue(const DialogueData* dialogue, bool canExit);
    void PlayDialogue(const DialogueData* dialogue, bool canExit);
    void HideCanvas();
    void PlaceCutout();
    void SetHoleShape(bool isCircle);
    void PlaceBubble();
    void BubbleTo(const engine::SceneObject* anchor);
    void SetGivingExperience(bool isOn);
    void SetGivingMoney(bool isOn);
    void LockMenu(bool isLocked);
    void ScrollOff();
    void ScrollOn();
    void Started(TutorialStep step);
    void Completed(TutorialStep step);
    Dinosaur* FirstDinosaur() const;
    bool FirstDinosaurCanPrestige() const;
    bool HasOlderProgress() const;
    void ESave();
    void ELoad();
    // The resume table's row for the current step: the menu button and the gym's two switches.
    void ApplyResumeRow();
    // Locks or unlocks the menu and, with it, shows or hides its Back button.
    void HoldMenu(bool isHeld);

    Scene& scene_;
    engine::Subscription saveSubscription_;
    engine::Widget* cutoutTarget_ = nullptr;
    glm::vec2 cutoutFallbackSize_{0.0f};  // canvas units: the hole's size when its target has none
    bool cutoutIsCircle_ = false;
    // The hole as last placed, in canvas units.
    engine::Rect holeRect_{};
    // Where the bubble stands unless the hole needs the place: the last anchor it was sent to.
    glm::vec3 bubbleHome_{0.0f};
};

}  // namespace tarvokan
