/*
 * Sets up a small stage on which two dinosaurs lend their features to a T-rex, together with the
 * screen that steers it. Fuser receives pointers to the dinosaurs, the effects and the indicators,
 * and FusionLab receives the fuser, the vials and the hint, so both must exist before the screen
 * is built. Components that need a turn each frame are entered by hand in scene.behaviours, where
 * position decides who runs first. The demo cursor is separate and can be added to a scene that is
 * already built.
 */
#include "scene/ShowcaseBuilder.h"

#include <string>

#include "battles/FusionLab.h"
#include "battles/Fuser.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureAttachment.h"
#include "engine/Animator.h"
#include "engine/WorldParticles.h"
#include "gyms/DinoInteractAnims.h"
#include "scene/FrameBuilder.h"
#include "scene/Palette.h"
#include "scene/ShowcaseLayout.h"
#include "scene/RosterBuilder.h"
#include "scene/UiBuilder.h"
#include "scene/WorldShapeBuilder.h"
#include "ui/CameraShake.h"
#include "ui/DemoCursor.h"
#include "ui/DragNDrop.h"
#include "ui/RotateTowardsGoal.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Shape;
using glm::vec2;
using glm::vec3;
using namespace showcase_layout;

constexpr int kStanding = WorldShapeBuilder::kStandingOrder;
// Searches the content list in order and returns a reference into it, not a copy. An unknown type
// falls back to the first entry, so the list must hold at least one dinosaur.
const DinoInfo& InfoOf(const Scene& scene, DinoType type) {
    for (const DinoInfo& info : scene.content.dinosaurs.dinosaurs) {
        if (info.dinoType == type) return info;
    }
    return scene.content.dinosaurs.dinosaurs.front();
}

// A showcase dinosaur: a figure on the stage that takes part in no game event.
Dinosaur& AddDinosaur(Scene& scene, SceneObject& stage, DinoType type, vec3 at, float yaw, float scale) {
    // Two nodes share the work: the outer one holds the position, the inner model holds yaw and
    // scale. The model can then be turned, as the T-rex is, without moving the dinosaur or
    // touching its place on the stage.
    SceneObject& object = stage.AddChild<SceneObject>(std::string(DinoTypeName(type)));
    object.localPosition = at;
    Dinosaur& dino = object.AddComponent<Dinosaur>(scene, InfoOf(scene, type), true);
    SceneObject& model = object.AddChild<SceneObject>("model");
    model.localEulerAngles = vec3{0.0f, yaw, 0.0f};
    model.localScale = vec3{scale};
    dino.dinoAnim = &model;
    engine::Animator& animator = model.AddComponent<engine::Animator>();
    BuildDinoAnimator(animator, dino, model.AddComponent<DinoInteractAnims>(scene));
    dino.animator = &animator;
    // Adding the component is not enough here: the animator also has to be entered in this list to
    // take its turn in the frame. The call order of AddDinosaur therefore sets the order of the
    // animators.
    scene.behaviours.push_back(&animator);
    scene.showcaseDinosaurs.push_back(&dino);
    return dino;
}

// Gives each group of parts a node of its own under the model, so the group follows the model's
// turn and scale and can be shown or hidden as one. The parts are taken by value and moved in, so
// the caller's list stays untouched when it passes a named vector.
SceneObject& AddAttachment(SceneObject& model, const char* name, std::vector<FigurePart> parts) {
    SceneObject& node = model.AddChild<SceneObject>(name);
    node.AddComponent<FigureAttachment>().parts = std::move(parts);
    return node;
}

// Lays out the fixed scenery. The trailing whole numbers layer the flat shapes from the bottom up:
// floor 0, platform and pods 2, light and cables 3. The crack and the flash built later continue
// with 4 to 6.
void BuildLab(Scene& scene, SceneObject& stage) {
    WorldShapeBuilder build(scene, stage);
    engine::WorldShape& floor = build.Quad("floor", vec3{0.0f}, 14.0f, 10.0f, kLabFloor, 0);
    floor.lineSpacing = 1.0f;
    floor.lineWidth = 0.04f;
    floor.lineColor = kLabLine;
    build.Box("backWall", vec3{0.0f, 0.0f, 4.0f}, vec3{14.0f, 3.2f, 0.4f}, kBackWallTop,
              kBackWallSide);
    // The middle platform and the two pods.
    build.Cylinder("platform", vec3{0.0f, 0.0f, 0.6f}, vec3{3.4f, 0.2f, 2.2f}, kMetal, kMetalDark, 2);
    // The platform is 0.2 high, so the light floats 0.01 above its top instead of sharing its
    // plane.
    build.Disc("platformLight", vec3{0.0f, 0.21f, 0.6f}, 2.6f, 1.6f, kPlatformLight, 3);
    // The pods stand at the same x as the two source dinosaurs placed in BuildFusionShowcase, so
    // move both together. On the right, the cable's centre is 2.55 * 0.55 = 1.40 and it spans 0.75
    // to 2.05, overlapping both the platform, which ends at 1.7, and the pod, which begins at
    // 1.65.
    for (const float x : {-2.55f, 2.55f}) {
        const std::string side = x < 0.0f ? "Left" : "Right";
        build.Cylinder("pod" + side, vec3{x, 0.0f, 0.0f}, vec3{1.8f, 0.18f, 1.3f}, kMetal, kMetalDark, 2);
        build.Box("cable" + side, vec3{x * 0.55f, 0.0f, 0.3f}, vec3{1.3f, 0.05f, 0.12f}, kCableTop,
                  kCableSide, 3);
    }
}

// Builds the widgets and hands them out as it goes: status line, lamps and speed label to the
// fuser, hints to the lab, and the vials and the battle button to both. Both components must
// already exist and must stay alive with the canvas, since they keep plain pointers to its
// widgets.
void BuildScreen(Scene& scene, Fuser& fuser, FusionLab& lab) {
    UiBuilder ui(scene);
    engine::Canvas& canvas = ui.AddScreenCanvas("showcaseCanvas", 10);
    engine::Text& title = ui.AddText(canvas, "showcase.title", vec2(540.0f, 110.0f), vec2(1000.0f, 90.0f), 64.0f);
    title.text = "DNA FUSION LAB";
    title.outlineWidth = 4.0f;
    engine::Image& panel = ui.AddImage(canvas, "showcase.statusPanel", vec2(540.0f, 240.0f), vec2(900.0f, 110.0f),
                                       Shape::RoundedRectangle, palette::kPanel);
    panel.cornerRadius = palette::kPanelCorner;
    engine::Text& status = ui.AddText(panel, "showcase.computerText", vec2(0.0f), vec2(860.0f, 90.0f), 48.0f);
    status.text = "Press SPACE to fuse";
    status.color = kComputerText;
    fuser.computerText = &status;

    // Makes a lamp and its caption as siblings on the canvas and returns just the lamp, because
    // the caption needs no further change. Both lamps start out red.
    const auto light = [&](const char* path, const char* label, float x) -> engine::Image& {
        engine::Image& lamp = ui.AddImage(canvas, path, vec2(x, 380.0f), vec2(70.0f, 70.0f), Shape::Circle, kRed);
        engine::Text& text = ui.AddText(canvas, std::string(path) + "Label", vec2(x, 450.0f), vec2(300.0f, 50.0f), 34.0f);
        text.text = label;
        text.face = engine::FontFace::Condensed;
        return lamp;
    };
    fuser.red1 = &light("showcase.red1", "HORN DNA", 380.0f);
    fuser.red2 = &light("showcase.red2", "SPINE DNA", 700.0f);
    // No green lamps are built. The other look is stored as a shape and a colour, ready to be put
    // on a lamp that already exists.
    fuser.green = Picture{Shape::Circle, kGreen};
    engine::Text& speed = ui.AddText(canvas, "showcase.speed", vec2(540.0f, 520.0f), vec2(600.0f, 60.0f), 44.0f);
    speed.text = "+ SPEED";
    speed.color = palette::kIncome;
    speed.outlineWidth = 3.0f;
    speed.SetActive(false);
    fuser.speed = &speed;

    // The DNA choices: draggable vials at the bottom.
    const char* vials[] = {"STEGO DNA", "TRIC DNA"};
    // The vials are centred at 300 and 780, which is 240 to either side of the screen's middle at
    // 540. Being 360 wide, they leave a gap of 120 between them.
    for (int i = 0; i < 2; ++i) {
        const std::string path = "showcase.dnaSelector" + std::to_string(i);
        const Color color = i == 0 ? kStegoVial : kTricVial;
        engine::Image& vial = ui.AddImage(canvas, path, vec2(300.0f + 480.0f * static_cast<float>(i), 1560.0f),
                                          vec2(360.0f, 150.0f), Shape::RoundedRectangle, color);
        vial.cornerRadius = 40.0f;
        ui.AddText(vial, path + ".label", vec2(0.0f), vec2(340.0f, 80.0f), 44.0f).text = vials[i];
        DragNDrop& drag = vial.AddComponent<DragNDrop>(scene);
        drag.canvas = &canvas;
        scene.behaviours.push_back(&drag);
        // The lab gets the drag component and the fuser gets the image, in the same order: index 0
        // is the stegosaurus vial, index 1 the triceratops vial. Reordering the labels means
        // reordering the colours too.
        lab.vials[static_cast<std::size_t>(i)] = &drag;
        fuser.dinosaurSelectors.push_back(&vial);
    }
    engine::Button& battle = ui.AddButton(canvas, "showcase.battleButton", vec2(540.0f, 1760.0f), vec2(520.0f, 140.0f),
                                          kBattleButton, 40.0f);
    ui.AddText(battle, "showcase.battleButton.label", vec2(0.0f), vec2(500.0f, 120.0f), 64.0f).text = "BATTLE!";
    // Starts hidden. The fuser and the lab share this one button, so a change made by either is
    // seen by both.
    battle.SetActive(false);
    fuser.battleButton = &battle;
    lab.battleButton = &battle;
    engine::Text& hint = ui.AddText(canvas, "showcase.hint", vec2(540.0f, 1870.0f), vec2(1000.0f, 50.0f), 32.0f);
    hint.face = engine::FontFace::Condensed;
    lab.hint = &hint;
    lab.dragHint = "SPACE: next step    drag a DNA vial onto the T-rex";
    lab.keyHint = "SPACE: next step";
    lab.battleLine = "SUPER T-REX IS READY!";
    // Shows the first hint at once, so the line is not blank before the lab's first turn.
    hint.text = lab.dragHint;
}

}  // namespace

// Builds back to front: scenery, dinosaurs, fused parts, effects, then the screen. The scene is
// used by reference throughout; the references and captured addresses stay good after the return,
// because the unique_ptr moves and the Scene does not.
std::unique_ptr<Scene> BuildFusionShowcase(const SceneServices& services) {
    auto scenePtr = std::make_unique<Scene>(services, SceneKind::Showcase);
    Scene& scene = *scenePtr;
    SceneObject& stage = scene.world->AddChild<SceneObject>("FusionShowcase");
    SceneObject& cameraObject = stage.AddChild<SceneObject>("showcaseCam");
    // From 19.5 back, a downward tilt of 19 degrees drops the line of sight by 19.5 * tan 19 =
    // 6.7. It thus passes about 1.1 above the floor at the middle of the stage, level with the
    // dinosaurs' bodies rather than their feet.
    cameraObject.localPosition = vec3{0.0f, 7.8f, -19.5f};
    cameraObject.localEulerAngles = vec3{19.0f, 0.0f, 0.0f};
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 36.0f;
    scene.showcaseCamera = &camera;
    BuildLab(scene, stage);

    Fuser& fuser = stage.AddComponent<Fuser>(scene);
    scene.behaviours.push_back(&fuser);
    fuser.shaker = &stage.AddComponent<CameraShake>(scene);
    // The heights match what each dinosaur stands on: 0.18 for the pods, 0.2 for the platform.
    // Figures have their head towards positive x, so the left one needs no yaw and the right one
    // is turned by 180 degrees to face the middle.
    Dinosaur& stego = AddDinosaur(scene, stage, DinoType::Stegosaurus, vec3{-2.55f, 0.18f, 0.0f}, 0.0f, 1.0f);
    Dinosaur& tric = AddDinosaur(scene, stage, DinoType::Triceratops, vec3{2.55f, 0.18f, 0.0f}, 180.0f, 1.0f);
    Dinosaur& rex = AddDinosaur(scene, stage, DinoType::TRex, vec3{0.0f, 0.2f, 0.6f}, 0.0f, 1.35f);
    fuser.stego = &stego.Owner();
    fuser.tric = &tric.Owner();
    fuser.superTrex = &rex;

    // The parts fused on: spines along the back, a spiked tail, horns on the head.
    SceneObject& model = *rex.dinoAnim;
    const Color bone = kFusedBone;
    const Color plate = kFusedPlate;
    std::vector<FigurePart> spines;
    for (int i = 0; i < 4; ++i) {
        // The plates sit at x = -0.3, -0.1, 0.1 and 0.3, and each is 0.02 lower than the one
        // before, from 0.98 down to 0.92, so the row slopes towards the head.
        const float x = -0.3f + 0.2f * static_cast<float>(i);
        spines.push_back({FigurePartKind::Plate, FigurePartShape::Triangle, vec2{x, 0.98f - 0.02f * static_cast<float>(i)},
                          vec2{0.22f, 0.16f}, 90.0f, plate});
    }
    fuser.spines = &AddAttachment(model, "spines", spines);
    fuser.tail = &AddAttachment(model, "tail",
                                {{FigurePartKind::Spike, FigurePartShape::Triangle, vec2{-1.32f, 0.78f}, vec2{0.16f, 0.1f}, 120.0f, bone},
                                 {FigurePartKind::Spike, FigurePartShape::Triangle, vec2{-1.2f, 0.62f}, vec2{0.16f, 0.1f}, -110.0f, bone}});
    fuser.horns = &AddAttachment(model, "horns",
                                 {{FigurePartKind::Horn, FigurePartShape::Triangle, vec2{0.62f, 1.2f}, vec2{0.2f, 0.08f}, 70.0f, bone},
                                  {FigurePartKind::Horn, FigurePartShape::Triangle, vec2{0.82f, 1.14f}, vec2{0.16f, 0.07f}, 50.0f, bone}});
    // The T-rex's two roars; the first lands with an impact.
    engine::Animator& rexAnimator = *rex.animator;
    rexAnimator.AddState("ad2", 1.0f, false).next = "";
    // Taken after the other state has been added, and finished with before anything else is. Keep
    // it so: adding a state while holding this reference could leave it dangling if the animator's
    // storage grows.
    engine::Animator::StateDef& roar = rexAnimator.AddState("ad1", 1.0f, false);
    roar.next = "";
    // The event's name has to match the hook set below, which is what calls the fuser. The state
    // ad2 has no such event, so it plays without an impact.
    roar.events.push_back({0.45f, "StartImpact", false});
    rexAnimator.AddTriggerToState("ad1", "ad1");
    rexAnimator.AddTriggerToState("ad2", "ad2");
    rexAnimator.SetHook("StartImpact", [&fuser] { fuser.StartImpact(); });
    // It keeps its eyes on the stegosaurus, whose DNA goes in last.
    RotateTowardsGoal& look = model.AddComponent<RotateTowardsGoal>();
    look.turnSpeed = 240.0f;
    // The component sits on the model and turns that node, so the yaw given to the T-rex at
    // creation is just a starting value. It is entered after the T-rex's animator and so runs
    // after it in the frame.
    look.SetGoalTransform(&stego.Owner());
    scene.behaviours.push_back(&look);

    WorldShapeBuilder effects(scene, stage);
    // The dark patch and its lines share one parent, so a single switch shows the whole crack. The
    // heights 0.215, 0.216 and, for the flash, 0.22 keep these flat shapes apart above the
    // platform's light at 0.21.
    SceneObject& crack = stage.AddChild<SceneObject>("crack");
    WorldShapeBuilder crackBuild(scene, crack);
    crackBuild.Disc("crackDark", vec3{0.0f, 0.215f, 0.5f}, 2.2f, 0.9f, kCrackDark, 4);
    for (int i = 0; i < 3; ++i) {
        // Each line gets a node of its own to carry its angle, as the quad is built unturned. The
        // yaws are -40, 0 and 40 degrees, so the three strips cross at one point and fan out from
        // it.
        SceneObject& line = crack.AddChild<SceneObject>("crackLine" + std::to_string(i));
        line.localPosition = vec3{0.0f, 0.216f, 0.5f};
        line.localEulerAngles = vec3{0.0f, -40.0f + 40.0f * static_cast<float>(i), 0.0f};
        WorldShapeBuilder(scene, line).Quad("crack", vec3{0.0f}, 0.08f, 2.6f, kCrackLine, 5);
    }
    crack.SetActive(false);
    fuser.crack = &crack;
    SceneObject& impact = stage.AddChild<SceneObject>("impact");
    WorldShapeBuilder(scene, impact).Disc("flash", vec3{0.0f, 0.22f, 0.5f}, 3.4f, 1.8f, kImpactFlash, 6);
    impact.SetActive(false);
    fuser.impact = &impact;

    SceneObject& sparkNode = stage.AddChild<SceneObject>("electrify");
    // Directly above the platform's centre, at the T-rex's x and z and raised to its body. The
    // glow below uses the same spot, 0.1 lower.
    sparkNode.localPosition = vec3{0.0f, 1.1f, 0.6f};
    engine::WorldParticles& sparks = sparkNode.AddComponent<engine::WorldParticles>(scene.worldParticles);
    sparks.Tune(scene.content.particles.fuserSparks);
    fuser.electrify = &sparks;
    SceneObject& glowNode = stage.AddChild<SceneObject>("glow");
    glowNode.localPosition = vec3{0.0f, 1.0f, 0.6f};
    engine::WorldParticles& glow = glowNode.AddComponent<engine::WorldParticles>(scene.worldParticles);
    glow.Tune(scene.content.particles.fuserGlow);
    fuser.glow = &glow;

    // Created after the fuser and the T-rex it points to, and before BuildScreen, which fills in
    // its remaining links.
    FusionLab& lab = stage.AddComponent<FusionLab>(scene);
    lab.fuser = &fuser;
    lab.superTrex = &rex;
    BuildScreen(scene, fuser, lab);
    // After the vials' drags, so that a release is seen the frame it happens.
    scene.behaviours.push_back(&lab);
    BuildShowcaseFrame(scene);
    return scenePtr;
}

// Expects a finished scene and appends to it. Order 1000 lies far above the click effects at 100,
// so the cursor stays visible over every screen built here. The group is the node that carries the
// driving component; the shadow is added before the face so that it is drawn beneath it.
void BuildDemoCursor(Scene& scene) {
    UiBuilder ui(scene);
    engine::Canvas& canvas = ui.AddScreenCanvas("demoCursorCanvas", 1000);
    engine::Image& cursor = ui.AddGroup(canvas, "demoCursor", vec2(540.0f, 960.0f), vec2(1.0f));
    engine::Image& shadow = ui.AddImage(cursor, "demoCursor.shadow", vec2(-8.61f, 15.2f), vec2(64.0f, 64.0f),
                                        Shape::Circle, kCursorShadow);
    engine::Image& image = ui.AddImage(cursor, "demoCursor.image", vec2(0.0f), vec2(64.0f, 64.0f), Shape::Circle,
                                       kCursorFace);
    // A child of the face, not of the group, so it follows whatever the cursor component does to
    // the face.
    engine::Image& ring = ui.AddImage(image, "demoCursor.image.ring", vec2(0.0f), vec2(64.0f, 64.0f), Shape::Ring,
                                      kCursorRing);
    ring.thickness = 6.0f;
    // The drawn cursor lies on top of whatever is being pointed at. If any of its parts caught the
    // pointer, clicks would end at the cursor and not reach the widget below.
    for (engine::Image* part : {&cursor, &shadow, &image, &ring}) part->SetBlocksPointer(false);
    DemoCursor& demo = cursor.AddComponent<DemoCursor>(scene);
    demo.image = &image;
    demo.shadow = &shadow;
    scene.behaviours.push_back(&demo);
}

}  // namespace tarvokan
