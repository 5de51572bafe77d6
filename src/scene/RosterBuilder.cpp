#include "scene/RosterBuilder.h"

#include <string>
#include <string_view>

#include "battles/HealthBar.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/Animator.h"
#include "gyms/DinoInteractAnims.h"
#include "scene/GymRoomBuilder.h"
#include "scene/Palette.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

using glm::vec2;
using glm::vec3;

// Home places in roster order (Iguanodon, Pteranodon, Triceratops, Parasaurolophus, Stegosaurus,
// Velociraptor, Pachycephalosaurus, Brachiosaurus, TRex, TRexTwo). The four equipment areas fill the
// room's corners (|x| > 1.1 and |z| > 1.55), leaving an open band across the middle and an aisle
// between the areas front and back. The band holds two rows far enough apart that a front figure's
// label stays under the feet of the one behind; the back row stands forward enough to leave the mats
// behind it in view, the front row has the widest figures at its ends. A figure's tail reaches about
// 0.6 of its width behind it, and figures on the right face left. The pacing Pteranodon has the middle
// of the back row to itself, the tall Brachiosaurus the back aisle, the two smallest the front aisle.
constexpr vec3 kHomePlaces[] = {
    {-3.3f, 0.0f, 0.4f}, {0.1f, 0.0f, 0.5f},  {-1.3f, 0.0f, -1.4f}, {1.0f, 0.0f, -1.4f}, {3.3f, 0.0f, 0.4f},
    {0.1f, 0.0f, -4.4f}, {0.1f, 0.0f, -2.7f}, {0.1f, 0.0f, 3.0f},   {-3.4f, 0.0f, -1.4f}, {3.3f, 0.0f, -1.4f},
};
static_assert(std::size(kHomePlaces) == DinoContent::kRosterSize);

// The label floats this far above the figure's highest point.
constexpr float kLabelClearance = 0.35f;
constexpr vec2 kLabelSize{220.0f, 56.0f};
constexpr float kLabelFontSize = 40.0f;
// World units between the label's anchor and the bar under it.
constexpr float kHealthBarBelowLabel = 0.3f;

// Seconds into a gym activity at which the dinosaur uses its equipment: once per start of the
// activity, after its short walk there.
constexpr float kMomentOfUse = 0.5f;
// Seconds into a punch at which it lands (the punch pose's fastest point).
constexpr float kPunchLands = 0.135f;

}  // namespace

void BuildDinoAnimator(engine::Animator& animator, Dinosaur& dinosaur, DinoInteractAnims& hooks) {
    struct Activity {
        const char* name;
        float seconds;
    };
    // The resting state has no name: no trigger of the initial activities leads to it.
    const Activity activities[] = {{"", 1.8f},      {"idle", 1.8f}, {"run", 6.0f},     {"sleep", 3.2f},
                                   {"punchingBag", 0.9f}, {"lift", 1.6f}, {"channel", 2.0f}, {"push", 0.45f}};
    for (const Activity& activity : activities) {
        engine::Animator::StateDef& state = animator.AddState(activity.name, activity.seconds);
        if (std::string_view(activity.name) == "lift" || std::string_view(activity.name) == "channel" ||
            std::string_view(activity.name) == "push") {
            continue;  // already in use: the equipment led here
        }
        state.events.push_back({kMomentOfUse, "TriggerInteractableAnimEvent", false});
        if (std::string_view(activity.name) == "punchingBag") state.events.push_back({kPunchLands, "PunchingBag", true});
    }
    animator.AddState("basicAttackWindUp", 0.35f, false).next = "combat";
    animator.AddState("basicAttack", 0.3f, false).next = "combat";
    animator.AddState("death", 0.0f);
    animator.AddState("combat", 1.8f);
    for (const char* trigger : {"idle", "run", "sleep", "punchingBag", "lift", "channel", "push", "basicAttackWindUp",
                                "basicAttack", "death"}) {
        animator.AddTriggerToState(trigger, trigger);
    }
    animator.AddTriggerToState("stopInteract", "");
    animator.AddBool("inCombat");
    animator.SetHook("TriggerInteractableAnimEvent", [&dinosaur] { dinosaur.TriggerInteractableAnimEvent(); });
    animator.SetHook("PunchingBag", [&hooks] { hooks.PunchingBag(); });
    animator.onStateEntered = [&dinosaur, &animator] { dinosaur.currentActivity = animator.State(); };
}

namespace {

Dinosaur& BuildDinosaur(Scene& scene, engine::SceneObject& roster, const DinoInfo& info, vec3 home) {
    engine::SceneObject& object = roster.AddChild<engine::SceneObject>(std::string(DinoTypeName(info.dinoType)));
    object.localPosition = home;
    Dinosaur& dinosaur = object.AddComponent<Dinosaur>(scene, info);
    engine::SceneObject& model = object.AddChild<engine::SceneObject>("model");
    // Figures face +x; those on the right half turn to face the middle of the room.
    if (home.x > 0.0f) model.localEulerAngles = vec3(0.0f, 180.0f, 0.0f);
    const DinoFigure& figure = info.figure;
    engine::SceneObject& mouth = model.AddChild<engine::SceneObject>("mouthParticleSpawn");
    mouth.localPosition = vec3(0.7f * figure.worldLength, figure.Top() * figure.worldLength * 0.8f, 0.0f);
    engine::SceneObject& slot = model.AddChild<engine::SceneObject>("itemSpawnSlot");
    slot.localPosition = vec3(0.0f, 0.5f * figure.worldLength, 0.0f);
    engine::SceneObject& damageFollow = object.AddChild<engine::SceneObject>("damageFollowTransform");
    damageFollow.localPosition = vec3(0.0f, figure.Top() * figure.worldLength, 0.0f);
    dinosaur.dinoAnim = &model;
    engine::Animator& animator = model.AddComponent<engine::Animator>();
    BuildDinoAnimator(animator, dinosaur, model.AddComponent<DinoInteractAnims>(scene));
    dinosaur.animator = &animator;
    scene.behaviours.push_back(&animator);
    dinosaur.mouthParticleSpawn = &mouth;
    dinosaur.itemSpawnSlot = &slot;
    dinosaur.damageFollowTransform = &damageFollow;
    dinosaur.labelHeight = figure.Top() * figure.worldLength + kLabelClearance;
    // The health-bar overlay draws each bar at its object's world position plus the bar's offset, so the
    // bar is a world object riding with the dinosaur, hidden until the dinosaur is hurt.
    engine::SceneObject& barObject = object.AddChild<engine::SceneObject>("inWorldHealthBar");
    HealthBar& bar = barObject.AddComponent<HealthBar>(scene);
    bar.yOffset = dinosaur.labelHeight - kHealthBarBelowLabel;
    dinosaur.inWorldHealthBar = &bar;
    barObject.SetActive(false);
    return dinosaur;
}

}  // namespace

void BuildRoster(Scene& scene) {
    engine::SceneObject& roster = scene.world->AddChild<engine::SceneObject>("Dinosaurs");
    DinoManager& manager = roster.AddComponent<DinoManager>(scene);
    scene.dinoManager = &manager;
    const DinoContent& content = scene.content.dinosaurs;
    manager.allowEggCheat = content.startup.allowEggCheat;
    const std::size_t count = std::min(content.dinosaurs.size(), std::size(kHomePlaces));
    for (std::size_t i = 0; i < count; ++i) {
        manager.availableDinosaurs.push_back(&BuildDinosaur(scene, roster, content.dinosaurs[i], kHomePlaces[i]));
    }
}

void BuildRosterWidgets(Scene& scene, UiBuilder& ui) {
    engine::Canvas& canvas = *scene.uiManager->InWorldHealthCanvas;
    for (Dinosaur* dinosaur : scene.dinoManager->availableDinosaurs) {
        const std::string path = "dinosaurs." + std::string(DinoTypeName(dinosaur->dinoInfo.dinoType));
        engine::Text& label = ui.AddText(canvas, path + ".inWorldLevelTMP", vec2(0.0f), kLabelSize, kLabelFontSize);
        label.text.reserve(16);
        dinosaur->inWorldLevelTMP = &label;
    }
}

}  // namespace tarvokan
