/*
 * Builds the tutorial's widgets on one canvas and stores their addresses in the tutorial manager,
 * the dialogue presenter, the guide and the scene. BuildTutorial runs the helpers in a fixed
 * order: the darkening and the tap hint first, so that the guide and the bubble draw over them,
 * then the links between the components. The guide and its voice copy dialogue.animatedText, which
 * BuildBubble sets, so the bubble has to exist before them. LinkTargets reads widgets of other
 * screens without checking most of them, so those screens must be finished first. The stored
 * addresses are not refreshed, so widgets and content must stay where they are.
 */
#include "scene/TutorialBuilder.h"
#include "ui/Shapes.h"

#include <algorithm>

#include "core/Options.h"
#include "dinosaurs/DinoInfo.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "engine/CutoutMaskUI.h"
#include "engine/ParticleSystem.h"
#include "gyms/ExperienceUI.h"
#include "gyms/GymUI.h"
#include "scene/Palette.h"
#include "scene/TutorialLayout.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueAudio.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialDino.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::kCanvasHeight;
using engine::kCanvasWidth;
using engine::Shape;
using glm::vec2;
using namespace tutorial_layout;

// The tutorial has to lie over every screen it explains, so weigh the sort order of any new screen
// against this one.
constexpr int kTutorialSortOrder = 30;
// An outlined part of the guide: the outline one rim larger, drawn first.
engine::Image& AddPart(UiBuilder& ui, engine::Widget& parent, const std::string& path, vec2 position, vec2 size,
                       Shape shape, Color color, float rotation = 0.0f, float rim = 6.0f) {
    // The rim is added on both sides: a foot of 54 by 30 with a rim of 6 gets an outline of 66 by
    // 42. The outline is a sibling of the part, not its child, so moving the returned part later
    // would leave the outline behind.
    engine::Image& outline =
        ui.AddDecoration(parent, path + "Outline", position, size + vec2(2.0f * rim), shape, kGuideOutline);
    // Both shapes need the same turn, or the rim would be wider on one side than on the other.
    outline.localEulerAngles.z = rotation;
    outline.cornerRadius = 12.0f;
    engine::Image& part = ui.AddDecoration(parent, path, position, size, shape, color);
    part.localEulerAngles.z = rotation;
    part.cornerRadius = 10.0f;
    return part;
}

// The shine is a child of the eye and is measured from its size, so it follows any eye: for 18 by
// 24 it sits at (3.24, -4.8), up and to the right, and measures 6.3 by 8.4.
engine::Image& AddEye(UiBuilder& ui, engine::Widget& face, const std::string& path, vec2 position, vec2 size) {
    engine::Image& eye = ui.AddDecoration(face, path, position, size, Shape::Circle, kGuideEye);
    ui.AddDecoration(eye, path + ".shine", vec2(size.x * 0.18f, -size.y * 0.2f), size * 0.35f, Shape::Circle, kWhite);
    return eye;
}

engine::Image& AddBar(UiBuilder& ui, engine::Widget& parent, const std::string& path, vec2 position, vec2 size,
                      float rotation, Color color) {
    engine::Image& bar = ui.AddDecoration(parent, path, position, size, Shape::RoundedRectangle, color);
    // Half the height rounds the ends fully: a bar 7 high gets a radius of 3.5.
    bar.cornerRadius = size.y * 0.5f;
    bar.localEulerAngles.z = rotation;
    return bar;
}

// The three faces on the guide's head, in the order of the emotions.
void BuildFaces(UiBuilder& ui, engine::Widget& head, TutorialDino& guide) {
    const std::string prefix = "tutorialManager.dinoVisualGO.face";
    // Each face is a group of its own on the middle of the head, so switching one object shows or
    // hides its eyes and mouth together. Eyes and mouths sit a little right of the middle: the
    // eyes at -24 and 30 centre on 3.
    engine::Image& happy = ui.AddGroup(head, prefix + ".happy", vec2(0.0f), vec2(140.0f));
    AddEye(ui, happy, prefix + ".happy.leftEye", vec2(-24.0f, -8.0f), vec2(18.0f, 24.0f));
    AddEye(ui, happy, prefix + ".happy.rightEye", vec2(30.0f, -8.0f), vec2(18.0f, 24.0f));
    engine::Image& smile = ui.AddDecoration(happy, prefix + ".happy.smile", vec2(4.0f, 14.0f), vec2(40.0f), Shape::Ring,
                                            kGuideEye);
    smile.thickness = 6.0f;
    // Only part of the ring is drawn, which makes the smile: 0.45 of the circle is an arc of 162
    // degrees.
    smile.fillMethod = engine::FillMethod::Radial;
    smile.fillOrigin = 100.0f;
    smile.fillAmount = 0.45f;

    engine::Image& surprised = ui.AddGroup(head, prefix + ".surprised", vec2(0.0f), vec2(140.0f));
    AddEye(ui, surprised, prefix + ".surprised.leftEye", vec2(-26.0f, -12.0f), vec2(26.0f, 30.0f));
    AddEye(ui, surprised, prefix + ".surprised.rightEye", vec2(32.0f, -12.0f), vec2(26.0f, 30.0f));
    engine::Image& gasp = ui.AddDecoration(surprised, prefix + ".surprised.mouth", vec2(4.0f, 26.0f), vec2(24.0f, 28.0f),
                                           Shape::Ring, kGuideEye);
    gasp.thickness = 6.0f;

    engine::Image& wince = ui.AddGroup(head, prefix + ".wince", vec2(0.0f), vec2(140.0f));
    // Each closed eye is two bars sloping opposite ways. For the left one, side -1, the upper bar
    // lies at (-24, -14) turned by -25 and the lower at (-24, -2) turned by 25; the right eye
    // swaps the signs and so mirrors it.
    for (const float side : {-1.0f, 1.0f}) {
        const vec2 eye{side < 0.0f ? -24.0f : 30.0f, -8.0f};
        const std::string name = prefix + (side < 0.0f ? ".wince.leftEye" : ".wince.rightEye");
        AddBar(ui, wince, name + ".upper", eye + vec2(0.0f, -6.0f), vec2(24.0f, 7.0f), side * 25.0f, kGuideEye);
        AddBar(ui, wince, name + ".lower", eye + vec2(0.0f, 6.0f), vec2(24.0f, 7.0f), -side * 25.0f, kGuideEye);
    }
    AddBar(ui, wince, prefix + ".wince.mouth", vec2(4.0f, 22.0f), vec2(34.0f, 7.0f), -8.0f, kGuideEye);
    ui.AddDecoration(wince, prefix + ".wince.sweat", vec2(62.0f, -44.0f), vec2(16.0f, 22.0f), shapes::kEgg, kSweat);

    // The faces are told apart by position alone, so this order must change together with the
    // emotions. Just the first face stays active, otherwise all three would be drawn on top of
    // each other.
    guide.emotionSprites = {&happy, &surprised, &wince};
    surprised.SetActive(false);
    wince.SetActive(false);
}

// Children draw in the order they are added, so the calls run from back to front: tail, crest and
// feet go under the body, while belly, arm and head go over it. Positions are measured from the
// middle of the root.
engine::Image& BuildGuide(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, TutorialDino& guide) {
    const std::string prefix = "tutorialManager.dinoVisualGO";
    engine::Image& root = ui.AddGroup(canvas, prefix, kGuideCenter, vec2(260.0f));
    AddPart(ui, root, prefix + ".tail", vec2(-92.0f, 46.0f), vec2(104.0f, 44.0f), Shape::Circle, kGuideShade, -28.0f);
    for (int i = 0; i < 3; ++i) {
        // Each plate sits 8 further left and 30 lower than the last: (-52, -8), (-60, 22), (-68,
        // 52). The quarter turn by 45 degrees stands the squares on a corner, and the body added
        // later covers what falls inside it.
        const float t = static_cast<float>(i);
        AddPart(ui, root, prefix + ".crest" + std::to_string(i), vec2(-52.0f - 8.0f * t, -8.0f + 30.0f * t),
                vec2(30.0f), Shape::RoundedRectangle, kGuideCrest, 45.0f, 4.0f);
    }
    AddPart(ui, root, prefix + ".leftFoot", vec2(-38.0f, 104.0f), vec2(54.0f, 30.0f), Shape::Circle, kGuideShade);
    AddPart(ui, root, prefix + ".rightFoot", vec2(42.0f, 104.0f), vec2(54.0f, 30.0f), Shape::Circle, kGuideShade);
    AddPart(ui, root, prefix + ".body", vec2(0.0f, 40.0f), vec2(176.0f, 150.0f), Shape::Circle, kGuideSkin);
    ui.AddDecoration(root, prefix + ".belly", vec2(12.0f, 56.0f), vec2(104.0f, 92.0f), Shape::Circle, kGuideBelly);
    AddPart(ui, root, prefix + ".arm", vec2(62.0f, 44.0f), vec2(26.0f, 46.0f), Shape::Circle, kGuideShade, -30.0f);
    engine::Image& head =
        AddPart(ui, root, prefix + ".head", vec2(18.0f, -62.0f), vec2(150.0f, 128.0f), Shape::Circle, kGuideSkin);
    ui.AddDecoration(head, prefix + ".head.leftCheek", vec2(-44.0f, 14.0f), vec2(22.0f, 14.0f), Shape::Circle,
                     kGuideCheek);
    ui.AddDecoration(head, prefix + ".head.rightCheek", vec2(54.0f, 14.0f), vec2(22.0f, 14.0f), Shape::Circle,
                     kGuideCheek);
    // The faces hang under the head like the cheeks, so they are placed from its middle and move
    // with it.
    BuildFaces(ui, head, guide);
    // The root stands for the whole figure, so whatever is done to this one widget carries all the
    // parts along.
    guide.dinoImage = &root;

    // The effects play over the guide.
    auto& sparkle = ui.Add<engine::ParticleSystem>(root, prefix + ".sparkle", vec2(0.0f, -30.0f), vec2(300.0f, 260.0f));
    sparkle.Tune(scene.content.particles.guideSparkle);
    auto& rain = ui.Add<engine::ParticleSystem>(root, prefix + ".rain", vec2(0.0f, -40.0f), vec2(280.0f, 300.0f));
    rain.Tune(scene.content.particles.guideRain);
    // Like the faces, the effects are known by position only, but there are two of them against
    // three faces. The scene's own list gets the same two addresses below.
    guide.emotionParticles = {&sparkle, &rain};
    scene.particleSystems.push_back(&sparkle);
    scene.particleSystems.push_back(&rain);
    return root;
}

engine::Image& BuildBubble(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, DialogueManager& dialogue) {
    const std::string prefix = "dialogueManager.speechBubble";
    // The bubble starts at its place in the gym. Everything inside is measured from its middle, so
    // moving this one group moves the plate, the text and the arrow too.
    engine::Image& bubble = ui.AddGroup(canvas, prefix, kGymBubble, kBubbleSize);
    // The tail points down and left, towards the guide.
    engine::Image& tail = ui.AddDecoration(bubble, prefix + ".tail", vec2(-kBubbleSize.x / 2.0f + 70.0f, 104.0f),
                                           vec2(56.0f), Shape::RoundedRectangle, kBubble);
    // The square stands on a corner, reaching about 40 below its centre at 104, while the bubble
    // ends at 118. Some 25 units stick out; the body, added next in the same colour, hides the
    // rest without a seam.
    tail.localEulerAngles.z = 45.0f;
    tail.cornerRadius = 6.0f;
    engine::Image& body = ui.AddDecoration(bubble, prefix + ".body", vec2(0.0f), kBubbleSize, Shape::RoundedRectangle,
                                           kBubble);
    body.cornerRadius = 40.0f;

    const DialogueContent& content = scene.content.dialogues;
    // The plate straddles the bubble's top edge, 32 above and 32 below. The -118 is half of the
    // bubble's height of 236 written out, so it has to be changed by hand along with kBubbleSize.
    engine::Image& plate = ui.AddDecoration(bubble, "dialogueManager.nameBubble", vec2(-kBubbleSize.x / 2.0f + 150.0f, -118.0f),
                                            vec2(220.0f, 64.0f), Shape::RoundedRectangle, content.guideColor);
    plate.cornerRadius = 32.0f;
    engine::Text& name = ui.AddText(plate, "dialogueManager.nameText", vec2(0.0f), vec2(200.0f, 60.0f), 38.0f);
    name.SetText(content.guideName);
    dialogue.nameBubble = &plate;
    dialogue.nameText = &name;

    // The shift of 12 keeps the text off the name plate: the box is 180 high and starts at -78,
    // while the plate ends at -86.
    engine::Text& line = ui.AddText(bubble, "dialogueManager.animatedText", vec2(0.0f, 12.0f),
                                    vec2(kBubbleSize.x - 60.0f, kBubbleSize.y - 56.0f), 38.0f, engine::TextAlign::Left);
    line.face = engine::FontFace::Condensed;
    line.color = kBubbleText;
    // AddText gives every text an outline of 3; the dark letters on a white bubble go without it.
    line.outlineWidth = 0.0f;
    line.richText = true;
    // Room taken up front spares the string from growing while lines of up to 256 characters are
    // put in; longer ones still fit, at the cost of an allocation.
    line.text.reserve(256);
    // The same component goes to the dialogue and to the scene here, and BuildTutorial later hands
    // it on to the guide and the voice, so all of them follow one text.
    AnimatedText& animated = line.AddComponent<AnimatedText>(line, &scene.clock);
    dialogue.animatedText = &animated;
    scene.animatedText = &animated;

    // A chevron in the corner that bobs while a tap is awaited.
    engine::Image& arrow = ui.AddGroup(bubble, "dialogueManager.continueArrow",
                                       vec2(kBubbleSize.x / 2.0f - 52.0f, kBubbleSize.y / 2.0f - 34.0f), vec2(44.0f));
    AddBar(ui, arrow, "dialogueManager.continueArrow.left", vec2(-9.0f, 0.0f), vec2(28.0f, 9.0f), 45.0f,
           content.guideColor);
    AddBar(ui, arrow, "dialogueManager.continueArrow.right", vec2(9.0f, 0.0f), vec2(28.0f, 9.0f), -45.0f,
           content.guideColor);
    // The goal is worked out from the arrow's present position, 10 units further down, so the
    // arrow must already be in place. The loop swings it back and forth without end; the tween is
    // set up once, before the arrow is hidden.
    const engine::TweenHandle bob =
        scene.tweens.MoveLocal(arrow, arrow.localPosition + glm::vec3(0.0f, 10.0f, 0.0f), 0.4f, engine::Ease::InOutSine);
    scene.tweens.SetLoops(bob, -1, engine::LoopType::Yoyo);
    arrow.SetActive(false);
    dialogue.continueArrow = &arrow;
    return bubble;
}

// Anchors only mark a position, so they are plain scene objects without size or image. They are
// added directly to the canvas and, unlike widgets made by the builder, are not registered under a
// path.
engine::SceneObject& AddAnchor(engine::Canvas& canvas, const char* name, vec2 position) {
    engine::SceneObject& anchor = canvas.AddChild<engine::SceneObject>(name);
    anchor.localPosition = glm::vec3(position, 0.0f);
    return anchor;
}

engine::CutoutMaskUI& AddMask(UiBuilder& ui, engine::Widget& parent, const std::string& path, Color color,
                              const engine::Widget& hole) {
    // The holder sits at the canvas corner and the mask is centred on it. At four canvas sizes it
    // reaches two of them each way, which covers the whole screen. It is made with Add, so pointer
    // blocking is not switched off as it is for decorations.
    auto& mask = ui.Add<engine::CutoutMaskUI>(parent, path, vec2(0.0f), kMaskSize);
    mask.color = color;
    // The mask keeps the address of the hole, so the hole widget must live as long as the mask
    // does.
    mask.hole = &hole;
    mask.edgeSoftness = 14.0f;
    mask.layout.modal = true;
    return mask;
}

void BuildCutout(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, TutorialManager& tutorial) {
    // This group is centred on the screen, which is why the fade inside can sit at zero and still
    // cover everything.
    engine::Image& holder = ui.AddFullScreenGroup(canvas, "tutorialManager.fadeHolder");
    // Only darkens: the dialogue reads the touches itself, and controls are blocked only around a hole.
    engine::Image& fade = ui.AddDecoration(holder, "tutorialManager.fadeGO", vec2(0.0f),
                                           vec2(kCanvasWidth, kCanvasHeight), Shape::Rectangle, kFade);
    fade.layout.modal = true;
    tutorial.fadeHolder = &holder;
    tutorial.fadeGO = &fade;

    // Position and size are only starting values, since the hole has to fit a different target in
    // each lesson. The clear image and the pulse are its children and move with it.
    engine::Image& cutout = ui.AddGroup(canvas, "tutorialManager.cutout", vec2(0.0f), vec2(100.0f));
    engine::Image& image =
        ui.AddDecoration(cutout, "tutorialManager.cutoutImage", vec2(0.0f), vec2(100.0f), Shape::RoundedRectangle,
                         kClear);
    engine::Image& pulse =
        ui.AddDecoration(cutout, "tutorialManager.tappingPulse", vec2(0.0f), vec2(96.0f), Shape::Ring, kWhite);
    pulse.thickness = 9.0f;
    // A beat round the control in use, over whatever it is.
    pulse.layout.passing = true;
    // The ring grows from 96 to about 125 units and back, each way taking 0.55 seconds.
    const engine::TweenHandle beat = scene.tweens.Scale(pulse, glm::vec3(1.3f), 0.55f, engine::Ease::InOutSine);
    scene.tweens.SetLoops(beat, -1, engine::LoopType::Yoyo);
    cutout.SetActive(false);
    tutorial.cutout = &cutout;
    tutorial.cutoutImage = &image;
    tutorial.tappingPulse = &pulse;

    // One inactive holder keeps both masks off together. It must be made after the cutout, because
    // the masks take the cutout as their hole.
    engine::Image& disabled = ui.AddGroup(canvas, "tutorialManager.disabledFadeHolder", vec2(0.0f), vec2(0.0f));
    disabled.SetActive(false);
    tutorial.disabledFadeHolder = &disabled;
    // Both masks point at the same cutout, so there is a single hole to move. They differ in
    // darkness, 0.7 here against 0.5 for the one in the list.
    tutorial.fullScreenFade = &AddMask(ui, disabled, "tutorialManager.fullScreenFade", kFade, cutout);
    tutorial.cutableFades.push_back(&AddMask(ui, disabled, "tutorialManager.cutableFade", kPartialFade, cutout));
}

void BuildTapHint(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, TutorialManager& tutorial) {
    engine::Image& hint = ui.AddGroup(canvas, "tutorialManager.tutorialTapGO", kTapHint, vec2(420.0f, 240.0f));
    // Ring and dot share a centre but are siblings, so the beat swells the ring from 120 to 162
    // while the dot keeps its size.
    engine::Image& ring = ui.AddDecoration(hint, "tutorialManager.tutorialTapGO.ring", vec2(0.0f, -30.0f), vec2(120.0f),
                                           Shape::Ring, kWhite);
    ring.thickness = 10.0f;
    const engine::TweenHandle beat = scene.tweens.Scale(ring, glm::vec3(1.35f), 0.5f, engine::Ease::OutSine);
    scene.tweens.SetLoops(beat, -1, engine::LoopType::Yoyo);
    ui.AddDecoration(hint, "tutorialManager.tutorialTapGO.dot", vec2(0.0f, -30.0f), vec2(44.0f), Shape::Circle, kWhite);
    engine::Text& label =
        ui.AddText(hint, "tutorialManager.tutorialTapGO.text", vec2(0.0f, 74.0f), vec2(420.0f, 70.0f), 46.0f);
    label.text = "Tap the floor!";
    hint.SetActive(false);
    tutorial.tutorialTapGO = &hint;
}

// The first roster entry whose egg unlocks this way: the lesson on eggs points at one of each kind. The
// menu's entries follow the roster, which follows the content.
const DinoSelectUI* EntryOfKind(const Scene& scene, const DinoUI& menu, UnlockType kind) {
    const std::vector<DinoInfo>& roster = scene.content.dinosaurs.dinosaurs;
    // Entry 0 is passed over even if its kind matches. The two lists are read side by side, so the
    // loop ends with the shorter: five entries against four dinosaurs checks indexes 1 to 3.
    for (std::size_t i = 1; i < menu.dinoSelectUIs.size() && i < roster.size(); ++i) {
        if (roster[i].unlockType == kind) return menu.dinoSelectUIs[i];
    }
    return nullptr;
}

// Null comes back when no entry is of this kind, and the result is also null if the entry found
// has no egg image.
engine::Widget* EggOfKind(const Scene& scene, const DinoUI& menu, UnlockType kind) {
    const DinoSelectUI* entry = EntryOfKind(scene, menu, kind);
    return entry != nullptr ? entry->eggImage : nullptr;
}

// The entries of the lesson's three eggs as one block in the menu's list (so it scrolls with them): the
// lesson's first line shows them together. Null when an egg of a kind is missing.
engine::Widget* EggEntriesBlock(const Scene& scene, UiBuilder& ui, const DinoUI& menu) {
    // Also serves as the mark of the first round: while it is null, no card has been measured yet.
    engine::Widget* content = nullptr;
    float low = 0.0f;
    float high = 0.0f;
    float width = 0.0f;
    float x = 0.0f;
    for (const UnlockType kind : {UnlockType::GymLevel, UnlockType::BattlesWon, UnlockType::PlayTime}) {
        const DinoSelectUI* entry = EntryOfKind(scene, menu, kind);
        if (entry == nullptr || entry->lockedGO == nullptr) return nullptr;
        auto* card = dynamic_cast<engine::Widget*>(entry->lockedGO->Parent());
        if (card == nullptr) return nullptr;
        // The position is taken as the card's middle, with y growing downwards: a card at 300 that
        // is 120 high runs from 240 to 360.
        const float top = card->localPosition.y - card->size.y * 0.5f;
        const float bottom = card->localPosition.y + card->size.y * 0.5f;
        // The first card sets the range outright; merging it with the starting zeros would stretch
        // the block up to the top of the list. For this reason content may be assigned only after
        // both lines.
        low = content == nullptr ? top : std::min(low, top);
        high = content == nullptr ? bottom : std::max(high, bottom);
        content = dynamic_cast<engine::Widget*>(card->Parent());
        if (content == nullptr) return nullptr;
        // Width and x are simply those of the last card, which fits only as long as the cards
        // stand in one column with equal widths.
        width = card->size.x;
        x = card->localPosition.x;
    }
    // Cards reaching from 240 to 760 give a block centred on 500 and 520 high. The group is added
    // only once all three cards are found, so an early return leaves the menu unchanged.
    return &ui.AddGroup(*content, "tutorialManager.eggEntriesTransform", vec2(x, (low + high) * 0.5f), vec2(width, high - low));
}

void LinkTargets(Scene& scene, UiBuilder& ui, TutorialManager& tutorial) {
    UIManager& manager = *scene.uiManager;
    DinoUI& menu = *manager.dinoUI;
    tutorial.dinoButtonGO = menu.dinoButton;
    tutorial.backButtonGO = menu.backButton;
    tutorial.experienceBarTransform = manager.experienceUI->experienceBarGO;
    // Calling front() on an empty list is undefined, so without entries both links keep the values
    // they had.
    if (!menu.dinoSelectUIs.empty()) {
        tutorial.tutorialDinoSelectUI = menu.dinoSelectUIs.front();
        tutorial.prestigeTransform = menu.dinoSelectUIs.front()->prestigeButton;
    }
    tutorial.gymEggTransform = EggOfKind(scene, menu, UnlockType::GymLevel);
    tutorial.battleEggTransform = EggOfKind(scene, menu, UnlockType::BattlesWon);
    tutorial.mysteryEggTransform = EggOfKind(scene, menu, UnlockType::PlayTime);
    // Unlike the links above, this call adds a new group to the menu's list.
    tutorial.eggEntriesTransform = EggEntriesBlock(scene, ui, menu);

    // The block of the four gym buttons, as one rectangle to highlight.
    engine::Rect block = manager.healthGymUI->gymButton->CanvasRect();
    // Edges are tracked instead of width and height, because moving block.x to the left would
    // otherwise shift the right edge as well.
    float right = block.x + block.w;
    float bottom = block.y + block.h;
    for (const GymUI* gym : {manager.attackGymUI, manager.specialGymUI, manager.incomeGymUI}) {
        const engine::Rect card = gym->gymButton->CanvasRect();
        block.x = std::min(block.x, card.x);
        block.y = std::min(block.y, card.y);
        right = std::max(right, card.x + card.w);
        bottom = std::max(bottom, card.y + card.h);
    }
    // Taken after the loop, when all four edges are final. Buttons from 40 to 520 and from 560 to
    // 1040 give a width of 1000 and a centre at 540. The block is measured once and does not
    // follow later moves of the buttons.
    const vec2 size{right - block.x, bottom - block.y};
    tutorial.gymButtonsTransform =
        &ui.AddGroup(*manager.gymCanvas, "tutorialManager.gymButtonsTransform", vec2(block.x, block.y) + size * 0.5f, size);
}

// Only addresses into the scene's content are stored, so replacing or moving that content
// afterwards would leave the manager with dangling pointers.
void LinkDialogues(const DialogueContent& content, TutorialManager& tutorial) {
    tutorial.welcomeData = &content.welcomeData;
    tutorial.explainGymData = &content.explainGymData;
    tutorial.upgradeGymData = &content.upgradeGymData;
    tutorial.levelUpData = &content.levelUpData;
    tutorial.dinoMenuData = &content.dinoMenuData;
    tutorial.startBattleData = &content.startBattleData;
    tutorial.howToBattleData = &content.howToBattleData;
    tutorial.earnFossilsData = &content.earnFossilsData;
    tutorial.unlockEggsData = &content.unlockEggsData;
    tutorial.useEnergyData = &content.useEnergyData;
    tutorial.prestigeData = &content.prestigeData;
    tutorial.goodbyeData = &content.goodbyeData;
}

}  // namespace

void BuildTutorial(Scene& scene, UiBuilder& ui) {
    TutorialManager& tutorial = *scene.tutorialManager;
    engine::Canvas& canvas = ui.AddScreenCanvas("tutorialManager.tutorialCanvas", kTutorialSortOrder);
    // The canvas starts switched off, so building the tutorial shows nothing by itself.
    canvas.enabled = false;
    tutorial.tutorialCanvas = &canvas;

    BuildCutout(scene, ui, canvas, tutorial);
    BuildTapHint(scene, ui, canvas, tutorial);

    DialogueManager& dialogue = canvas.AddComponent<DialogueManager>(scene.input);
    scene.dialogueManager = &dialogue;
    dialogue.listener = &tutorial;
    tutorial.dialogueManager = &dialogue;
    dialogue.uiEvents = scene.uiEvents.get();
    dialogue.ownCanvas = &canvas;
    // Options may be absent; the opener is then left as the component set it.
    if (scene.options != nullptr) dialogue.screenOpener = scene.options->optionsButton;

    // The guide's logic and voice live on this empty object, while the picture is a separate child
    // of the canvas. Hiding the picture therefore does not deactivate the object that carries the
    // components.
    engine::Image& guideObject = ui.AddGroup(canvas, "tutorialManager.guide", vec2(0.0f), vec2(0.0f));
    TutorialDino& guide = guideObject.AddComponent<TutorialDino>();
    tutorial.dinoVisualGO = &BuildGuide(scene, ui, canvas, guide);
    engine::Image& bubble = BuildBubble(scene, ui, canvas, dialogue);
    tutorial.speechBubbleTransform = &bubble;
    // Finds the child by the last part of its path, so renaming the tail in BuildBubble would
    // break this lookup.
    tutorial.bubbleTail = bubble.FindChild("tail");

    // Valid only now that BuildBubble has run; copied any earlier, the pointer would not yet be
    // the bubble's text.
    guide.animatedText = dialogue.animatedText;
    guide.shaker = &scene.cameraShaker;
    guide.audio = &scene.audio;
    guide.dialogueManager = &dialogue;
    dialogue.tutorialDino = &guide;
    tutorial.tutorialDino = &guide;
    DialogueAudio& voice = guideObject.AddComponent<DialogueAudio>();
    voice.tutorialDino = &guide;
    voice.animatedText = dialogue.animatedText;
    voice.dialogueManager = &dialogue;
    voice.audio = &scene.audio;

    tutorial.gymBubbleTransform = &AddAnchor(canvas, "gymBubbleTransform", kGymBubble);
    tutorial.dinoMenuBubbleTransform = &AddAnchor(canvas, "dinoMenuBubbleTransform", kMenuBubble);
    tutorial.battleBubbleTransform = &AddAnchor(canvas, "battleBubbleTransform", kBattleBubble);

    LinkTargets(scene, ui, tutorial);
    LinkDialogues(scene.content.dialogues, tutorial);
}

}  // namespace tarvokan
