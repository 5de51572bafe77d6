/*
 * Fits out a finished gym room and its screen cards. For the room, each station's builder finds
 * its shapes by name, gives them motion, particles or a glow, and passes these to a
 * GymInteractable that stands for the station; the dinosaurs are then linked to the stations by
 * name. For the screen, two pools of rings are registered, and the gym cards, the egg badge and
 * the hatch buttons get the spawners that go with them. Several of the added components are also
 * listed in scene.behaviours, which holds plain pointers to them.
 */
#include "scene/GymEquipmentBuilder.h"

#include <cmath>
#include <memory>
#include <string>

#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureAttachment.h"
#include "engine/Animator.h"
#include "engine/WorldParticles.h"
#include "gyms/Gym.h"
#include "gyms/GymInteractable.h"
#include "gyms/GymManager.h"
#include "gyms/GymUI.h"
#include "gyms/GymUpgradeFlourish.h"
#include "scene/GymRoomBuilder.h"
#include "scene/Palette.h"
#include "scene/WorldShapeBuilder.h"
#include "ui/ActivateTween.h"
#include "ui/AnalogClock.h"
#include "ui/LoopingTexture.h"
#include "ui/RingBeacon.h"
#include "ui/SpinModel.h"
#include "ui/UIManager.h"
#include "ui/UiRingSpawner.h"

namespace tarvokan {

namespace {

using engine::Animator;
using engine::Color;
using engine::SceneObject;
using engine::WorldParticleLook;
using engine::WorldParticles;
using engine::WorldShape;
using glm::vec2;
using glm::vec3;

constexpr float kPi = 3.14159265358979f;
constexpr int kDumbbellPreload = 3;
constexpr int kRingPreload = 4;
// How much wider than the egg badge its rings start.
constexpr float kBadgeRingWidening = 1.6f;

// The bag's swing after a blow: out and back once a punch (0.9 s), dying away, in degrees about the
// view axis, so it reads in the side view.
constexpr float kSwingDegrees = 16.0f;
// Three whole periods fit into kSwingSeconds (3 x 0.9 = 2.7), so the sine is back at zero when the
// swing ends and the bag does not jump on its way to rest. Change the two together.
constexpr float kSwingPeriod = 0.9f;
constexpr float kSwingDamping = 1.4f;  // per second
constexpr float kSwingSeconds = 2.7f;

// The node's name, such as "punchingBagEquipment", is what AssignEquipment looks up later, so the
// suffix must stay the same in both. The spot is relative to the area. Yaw 0 faces +x and 180
// faces -x, which is why stations used from the left pass 0 and the crystal, used from the right,
// passes 180. A name the content does not list keeps the component's own defaults for the three
// fields below.
GymInteractable& AddEquipment(Scene& scene, SceneObject& area, const std::string& name, vec3 spot, float facingYaw) {
    SceneObject& node = area.AddChild<SceneObject>(name + "Equipment");
    GymInteractable& equipment = node.AddComponent<GymInteractable>(scene);
    SceneObject& turn = node.AddChild<SceneObject>("posAndRotTransform");
    turn.localEulerAngles = vec3{0.0f, facingYaw, 0.0f};
    equipment.posAndRotTransform = &turn;
    SceneObject& place = node.AddChild<SceneObject>("useSpot");
    place.localPosition = spot;
    equipment.useSpot = &place;
    if (const EquipmentInfo* info = scene.content.gyms.FindEquipment(name)) {
        equipment.interactTypes = info->interactTypes;
        equipment.dinoAnimTriggerName = info->dinoAnimTriggerName;
        equipment.itemToSpawn = info->itemToSpawn;
    }
    return equipment;
}

// Adds the animator and lists it in scene.behaviours in one step, so that a station cannot do the
// first and forget the second.
Animator& AddAnimator(Scene& scene, SceneObject& object) {
    Animator& animator = object.AddComponent<Animator>();
    scene.behaviours.push_back(&animator);
    return animator;
}

// The emitter is neither tuned nor started here: the caller tunes it and hands it to its equipment
// as particleToPlay.
WorldParticles& AddParticles(Scene& scene, SceneObject& parent, const std::string& name, vec3 at) {
    SceneObject& node = parent.AddChild<SceneObject>(name);
    node.localPosition = at;
    return node.AddComponent<WorldParticles>(scene.worldParticles);
}

// The area must already hold the "punchingBag" node, as the result of the lookup is used directly.
void BuildPunchingBag(Scene& scene, SceneObject& area) {
    SceneObject& bag = *area.FindChild("punchingBag");
    Animator& swing = AddAnimator(scene, bag);
    SceneObject* pivot = &bag;
    swing.AddState("rest", 0.0f).clip = [pivot](float) { pivot->localEulerAngles.z = 0.0f; };
    Animator::StateDef& swinging = swing.AddState("swing", kSwingSeconds, false);
    swinging.next = "rest";
    // A sine under a decaying envelope. At t = 0.225, a quarter period, the bag stands at 16 x
    // exp(-0.315), about 11.7 degrees; by 2.7 s the envelope is down to about 0.4 degrees. The
    // clip writes the angle outright instead of adding to it, so a restarted swing carries nothing
    // over.
    swinging.clip = [pivot](float t) {
        pivot->localEulerAngles.z =
            kSwingDegrees * std::exp(-kSwingDamping * t) * std::sin(2.0f * kPi * t / kSwingPeriod);
    };
    // The mine cart's animator answers to the same two trigger names, and both animators reach
    // their equipment as objectAnim, so a renamed trigger has to change in both.
    swing.AddTriggerToState("interact", "swing");
    swing.AddTriggerToState("stopInteract", "rest");
    scene.dinoManager->fakeAnim = &swing;

    // Dust knocked off the bag while it is in use.
    WorldParticles& dust = AddParticles(scene, area, "bagDust", vec3{-0.3f, 1.3f, 0.3f});
    dust.Tune(scene.content.particles.punchingBagDust);

    // The dinosaur stands left of the bag, facing it.
    GymInteractable& equipment = AddEquipment(scene, area, "punchingBag", vec3{-1.35f, 0.0f, 0.15f}, 0.0f);
    equipment.objectAnim = &swing;
    equipment.particleToPlay = &dust;
}

void BuildDumbbell(Scene& scene, SceneObject& area) {
    // Lifted wherever the dinosaur stands: no place of its own, no turn.
    GymInteractable& equipment = AddEquipment(scene, area, "dumbbell", vec3{0.0f}, 0.0f);
    // AddEquipment has already made both nodes; clearing the pointers is what tells this station
    // from those with a fixed place and turn.
    equipment.useSpot = nullptr;
    equipment.posAndRotTransform = nullptr;
    SceneObject& storage = area.AddChild<SceneObject>("DumbbellPool");
    // The factory captures nothing, so the pool can call it again at any time after this function
    // has returned. Each dumbbell is a description of flat parts for a figure to wear, a steel bar
    // with an iron plate 0.17 to either side of its middle, and it is handed over inactive.
    scene.pool.RegisterItem("Dumbbell", storage, kDumbbellPreload, [](SceneObject& parent) -> SceneObject& {
        SceneObject& item = parent.AddChild<SceneObject>("Dumbbell");
        FigureAttachment& look = item.AddComponent<FigureAttachment>();
        look.held = true;
        const Color iron = Color::FromHex(0x3d4250);
        const Color steel = Color::FromHex(0xc3c8d0);
        look.parts = {
            {FigurePartKind::Body, FigurePartShape::Box, vec2{0.0f}, vec2{0.36f, 0.05f}, 0.0f, steel},
            {FigurePartKind::Body, FigurePartShape::Box, vec2{-0.17f, 0.0f}, vec2{0.09f, 0.24f}, 0.0f, iron},
            {FigurePartKind::Body, FigurePartShape::Box, vec2{0.17f, 0.0f}, vec2{0.09f, 0.24f}, 0.0f, iron},
        };
        item.SetActive(false);
        return item;
    });
}

void BuildCrystal(Scene& scene, SceneObject& area) {
    SceneObject& crystal = *area.FindChild("crystal");
    SpinModel& spin = crystal.AddComponent<SpinModel>(scene);
    spin.speed = 35.0f;
    spin.mr = crystal.FindChild("crystal0")->GetComponent<WorldShape>();
    scene.behaviours.push_back(&spin);

    // The glow while in use: a bright halo round the crystal and light on the plinth.
    SceneObject& glow = area.AddChild<SceneObject>("crystalGlow");
    WorldShapeBuilder glowBuild(scene, glow);
    // The draw orders put the light on the plinth beneath the standing shapes and the halo over
    // them, so the crystal appears wrapped in its glow.
    glowBuild.Disc("plinthLight", vec3{0.0f, 0.253f, 0.0f}, 1.9f, 1.7f, Color::FromHex(0xe2d1ff, 0.55f),
                   WorldShapeBuilder::kStandingOrder - 1);
    glowBuild.Disc("halo", vec3{0.0f, 1.4f, 0.0f}, 2.0f, 2.0f, Color::FromHex(0xd9c4fa, 0.3f),
                   WorldShapeBuilder::kStandingOrder + 2);
    // The glow starts hidden and goes to the equipment below as gameObjectToToggle.
    glow.SetActive(false);

    WorldParticles& sparks = AddParticles(scene, area, "crystalSparks", vec3{0.0f, 0.6f, 0.0f});
    sparks.Tune(scene.content.particles.crystalSparks);

    // The dinosaur stands right of the crystal, facing it.
    GymInteractable& equipment = AddEquipment(scene, area, "crystal", vec3{1.45f, 0.0f, -0.1f}, 180.0f);
    equipment.particleToPlay = &sparks;
    equipment.gameObjectToToggle = &glow;
}

void BuildMineCart(Scene& scene, SceneObject& area) {
    SceneObject& cart = *area.FindChild("cart");
    Animator& rock = AddAnimator(scene, cart);
    SceneObject* body = &cart;
    // The cart's place is copied now and both clips work from this copy, so the cart must already
    // stand where it belongs. Offsets added to the live position instead would pile up from frame
    // to frame.
    const vec3 home = cart.localPosition;
    rock.AddState("rest", 0.0f).clip = [body, home](float) {
        body->localPosition = home;
        body->localEulerAngles = vec3{0.0f};
    };
    // Rolling in place on the scrolling track: a little rattle and roll.
    rock.AddState("roll", 0.45f).clip = [body, home](float t) {
        // One full turn of the phase per 0.45 s, the state's length, so the last frame meets the
        // first. A quarter in, at 0.1125 s, the cart is 0.03 to the right, 0.02 up and rolled by 2
        // degrees; at three quarters it is 0.03 to the left and rolled the other way, but up
        // again, since the absolute value gives two bumps a cycle and never sinks it below its
        // place.
        const float phase = 2.0f * kPi * t / 0.45f;
        body->localPosition = home + vec3{0.03f * std::sin(phase), 0.02f * std::fabs(std::sin(phase)), 0.0f};
        body->localEulerAngles = vec3{0.0f, 0.0f, 2.0f * std::sin(phase)};
    };
    rock.AddTriggerToState("interact", "roll");
    rock.AddTriggerToState("stopInteract", "rest");

    SceneObject& track = *area.FindChild("track");
    LoopingTexture& scroll = track.AddComponent<LoopingTexture>(scene);
    scroll.scrollSpeedX = -0.8f;
    scroll.scrollSpeedY = 0.0f;
    // The scroll rests until the cart is in use; the equipment gets it as scriptToToggle.
    scroll.SetEnabled(false);
    scene.behaviours.push_back(&scroll);

    // The dinosaur pushes from the left, facing the cart.
    GymInteractable& equipment = AddEquipment(scene, area, "mineCart", vec3{-1.55f, 0.0f, 0.0f}, 0.0f);
    equipment.objectAnim = &rock;
    equipment.scriptToToggle = &scroll;
}

// A clock on a post by the middle of the back wall, low enough to show under the header, its face
// turned to the gym camera; the hands turn about the face's axis, which points at the camera so that
// growing angles read clockwise.
void BuildWallClock(Scene& scene, SceneObject& room) {
    const vec3 foot{-0.35f, 0.0f, kGymFloorHalfDepth - 1.05f};
    WorldShapeBuilder standBuild(scene, room);
    standBuild.Disc("clockStandShadow", foot + vec3{0.08f, 0.001f, -0.06f}, 0.7f, 0.5f, Color{0.06f, 0.1f, 0.08f, 0.2f},
                    WorldShapeBuilder::kStandingOrder - 1);
    standBuild.Box("clockStand", foot, vec3{0.12f, 0.6f, 0.12f}, Color::FromHex(0x6b4526), Color::FromHex(0x4a2f19));
    SceneObject& clock = room.AddChild<SceneObject>("wallClock");
    clock.localPosition = foot + vec3{0.0f, 1.0f, 0.0f};
    clock.localEulerAngles = vec3{-120.0f, 0.0f, 180.0f};
    SceneObject& face = clock.AddChild<SceneObject>("face");
    // Discs and cylinders are built lying flat, facing +y. This quarter turn about x brings that
    // side round to the clock's +z, the axis the hands turn about.
    face.localEulerAngles = vec3{90.0f, 0.0f, 0.0f};
    WorldShapeBuilder faceBuild(scene, face);
    const int order = WorldShapeBuilder::kStandingOrder + 3;
    WorldShape& rim = faceBuild.Cylinder("rim", vec3{0.0f, -0.06f, 0.0f}, vec3{1.5f, 0.06f, 1.5f},
                                         Color::FromHex(0x6b4526), Color::FromHex(0x4a2f19), order);
    faceBuild.Disc("dial", vec3{0.0f, 0.002f, 0.0f}, 1.3f, 1.3f, Color::FromHex(0xfdf6e3), order + 1);
    // Hour marks at twelve, three, six and nine.
    for (int mark = 0; mark < 12; ++mark) {
        // Marks stand 30 degrees apart: mark 3 gives 90 degrees and lands at x = 0.52, z = 0.
        // Every third one is drawn at double size.
        const float angle = 2.0f * kPi * static_cast<float>(mark) / 12.0f;
        const float size = mark % 3 == 0 ? 0.12f : 0.06f;
        faceBuild.Disc("mark" + std::to_string(mark), vec3{0.52f * std::sin(angle), 0.004f, 0.52f * std::cos(angle)},
                       size, size, Color::FromHex(0x264653), order + 2);
    }
    // Each hand is an empty pivot at the clock's centre with its bar as a child, so turning the
    // pivot sweeps the bar. The bar is set back by 0.06 so that it crosses the centre. The lift
    // along the face's axis keeps the hour hand clear of the dial and the minute hand clear of the
    // hour hand.
    const auto hand = [&](const char* name, vec3 size, Color color, float lift) -> SceneObject& {
        SceneObject& pivot = clock.AddChild<SceneObject>(name);
        pivot.localPosition = vec3{0.0f, 0.0f, lift};
        WorldShapeBuilder handBuild(scene, pivot);
        handBuild.Box(std::string(name) + "Bar", vec3{0.0f, -0.06f, 0.0f}, size, color, color, order + 3);
        return pivot;
    };
    SceneObject& hourHand = hand("hourHand", vec3{0.08f, 0.38f, 0.02f}, Color::FromHex(0x10201a), 0.02f);
    SceneObject& minuteHand = hand("minuteHand", vec3{0.05f, 0.56f, 0.02f}, Color::FromHex(0x9b2226), 0.04f);
    AnalogClock& analog = clock.AddComponent<AnalogClock>(scene);
    analog.hourHand = &hourHand;
    analog.minuteHand = &minuteHand;
    analog.mr = &rim;
    scene.wallClock = &analog;
    scene.behaviours.push_back(&analog);
}

// Matches each dinosaur's type name against the content's table, then searches the four areas for
// the equipment's node. There is no early exit, so with several matching entries the last one
// found wins, and a dinosaur without a match keeps whatever it had.
void AssignEquipment(Scene& scene, SceneObject& room) {
    for (Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
        for (const DinoEquipment& entry : scene.content.gyms.dinoEquipment) {
            if (entry.dinoType != DinoTypeName(dino->dinoInfo.dinoType)) continue;
            for (const char* area : {"AttackArea", "HealthArea", "SpecialArea", "IncomeArea"}) {
                SceneObject* node = room.FindChild(area)->FindChild(entry.equipment + "Equipment");
                if (node != nullptr) dino->assignedInteractable = node->GetComponent<GymInteractable>();
            }
        }
    }
}

}  // namespace

// The room must already have its four areas with their shapes, and the dinosaur manager its list
// of dinosaurs. The assignment comes last because it looks up the nodes that the station builders
// create.
void BuildGymEquipment(Scene& scene, SceneObject& room) {
    BuildPunchingBag(scene, *room.FindChild("AttackArea"));
    BuildDumbbell(scene, *room.FindChild("HealthArea"));
    BuildCrystal(scene, *room.FindChild("SpecialArea"));
    BuildMineCart(scene, *room.FindChild("IncomeArea"));
    BuildWallClock(scene, room);
    AssignEquipment(scene, room);
}

void BuildGymRings(Scene& scene, UiBuilder& ui) {
    engine::Widget& misc = *scene.uiManager->miscCanvas;
    for (const bool rectangle : {false, true}) {
        const std::string name = rectangle ? "RingRectangle" : "Ring";
        // Shared, so that copies of the factory go on counting together and each ring gets a
        // widget path of its own: "miscCanvas.Ring0", "miscCanvas.Ring1" and so on.
        auto counter = std::make_shared<int>(0);
        // The factory may run long after this function has returned, when the pool grows, so it
        // holds its own copy of the UI builder, the name and the flag. Only the scene is held by
        // reference and must outlive the pool. The storage is the misc canvas passed in above,
        // which makes the cast to Widget valid.
        scene.pool.RegisterItem(name, misc, kRingPreload, [&scene, ui, rectangle, name, counter](SceneObject& storage) mutable -> SceneObject& {
            auto& parent = static_cast<engine::Widget&>(storage);
            const std::string path = "miscCanvas." + name + std::to_string((*counter)++);
            engine::Image& ring = ui.AddImage(parent, path, vec2(0.0f), vec2(120.0f, 120.0f),
                                              rectangle ? engine::Shape::RoundedRectangle : engine::Shape::Ring,
                                              rectangle ? palette::kIncome.WithAlpha(0.35f) : palette::kIncome);
            ring.cornerRadius = palette::kPanelCorner;
            // A band, not a filled card: the card it comes out of stays readable under it.
            ring.thickness = 10.0f;
            // A ring spreads over neighbouring controls and must not take the taps meant for them.
            ring.SetBlocksPointer(false);
            // It grows out of its control and fades in 0.6 s, across whatever lies around.
            ring.layout.passing = true;
            ring.AddComponent<RingPulse>(scene, ring);
            ring.SetActive(false);
            return ring;
        });
    }
    GymManager& gyms = *scene.gymManager;
    UIManager& manager = *scene.uiManager;
    const std::pair<GymUI*, Gym*> cards[] = {{manager.healthGymUI, gyms.healthGym},
                                             {manager.attackGymUI, gyms.attackGym},
                                             {manager.specialGymUI, gyms.specialGym},
                                             {manager.incomeGymUI, gyms.incomeGym}};
    // Cards without a button or a gym are passed over, so a scene with only some of the gyms still
    // builds.
    for (const auto& [card, gym] : cards) {
        if (card == nullptr || card->gymButton == nullptr || gym == nullptr) continue;
        engine::Button& button = *card->gymButton;
        UiRingSpawner& spawner = button.AddComponent<UiRingSpawner>(scene);
        spawner.isRectangle = true;
        // "LEVEL UP!" rises on a dark tag over the middle of its own card, on purpose over the card's
        // texts for its moment, and is gone again; it stays inside the card, off its neighbours.
        const std::string prefix = std::string(GymTypeName(gym->gymInfo.gymType));
        engine::Image& tag = ui.AddDecoration(button, prefix + "Gym.levelUpTag", vec2(0.0f), vec2(300.0f, 70.0f),
                                              engine::Shape::RoundedRectangle, palette::kOutline.WithAlpha(0.92f), 35.0f);
        tag.layout.drawnOver = &button;
        engine::Text& text = ui.AddText(tag, prefix + "Gym.levelUpTag.text", vec2(0.0f), vec2(280.0f, 70.0f), 48.0f);
        text.text = "LEVEL UP!";
        text.color = palette::kIncome;
        // Canvas y runs downwards, so going from 10 to -30 lifts the tag by 40 units. Both points
        // are children of the button and not of the tag, or they would move along with it.
        SceneObject& start = button.AddChild<SceneObject>("levelUpStart");
        start.localPosition = vec3{0.0f, 10.0f, 0.0f};
        SceneObject& end = button.AddChild<SceneObject>("levelUpEnd");
        end.localPosition = vec3{0.0f, -30.0f, 0.0f};
        ActivateTween& slide = tag.AddComponent<ActivateTween>(scene);
        slide.objectToMove = &tag;
        slide.startPoint = &start;
        slide.endPoint = &end;
        tag.SetActive(false);
        GymUpgradeFlourish& flourish = button.AddComponent<GymUpgradeFlourish>();
        flourish.gym = gym;
        flourish.spawner = &spawner;
        flourish.tag = &tag;
    }
    // An egg ready to hatch rings out of the menu button's egg badge and out of its entry's hatch button.
    if (DinoUI* menu = manager.dinoUI) {
        // Puts a spawner and the beacon that drives it on the same widget. The beacon is listed in
        // scene.behaviours, while the spawner is reached through the beacon.
        const auto beacon = [&scene](engine::Widget& widget, bool rectangle) {
            UiRingSpawner& spawner = widget.AddComponent<UiRingSpawner>(scene);
            spawner.isRectangle = rectangle;
            RingBeacon& rings = widget.AddComponent<RingBeacon>();
            rings.spawner = &spawner;
            scene.behaviours.push_back(&rings);
        };
        // The holder is a child of the badge, so it shows only while the badge does. At 1.6 times
        // the size, a badge 50 units wide would get a holder of 80.
        if (menu->eggReadyGO != nullptr) {
            // The badge is small: its rings start from a wider holder round it, so they read on the button.
            engine::Image& holder = ui.AddGroup(*menu->eggReadyGO, "dinoUI.eggReadyGO.rings", vec2(0.0f),
                                                menu->eggReadyGO->size * kBadgeRingWidening);
            beacon(holder, false);
        }
        for (DinoSelectUI* entry : menu->dinoSelectUIs) {
            if (entry->hatchButton != nullptr) beacon(*entry->hatchButton, true);
        }
    }
}

}  // namespace tarvokan
