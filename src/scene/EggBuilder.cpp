/*
 * Builds the full-screen egg hatching view and hands its widgets to an EggHatching component.
 * BuildEggTemplate comes first: it registers the pooled shout ring and stores a callback on the
 * dinosaur manager, which builds the view when called with a roster node. BuildEggScene then
 * copies the tuning values from the content, makes the canvas and fills it with the room, egg,
 * portrait, hint and two panels in turn. The helpers share one EggHatching and leave pointers to
 * their widgets in it, so it is enabled only after the last of them has run.
 */
#include "scene/EggBuilder.h"
#include "ui/Shapes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "dinosaurs/DinoManager.h"
#include "dinosaurs/EggHatching.h"
#include "scene/EggLayout.h"
#include "scene/Palette.h"
#include "scene/LayoutKinds.h"
#include "ui/Clicker.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

using engine::Color;
using engine::Shape;
using glm::vec2;
using glm::vec3;
using namespace egg_layout;

// Above the gym and the menu, under the options, the review prompt and the tap markers.
constexpr int kEggSortOrder = 30;
constexpr int kShoutPreload = 2;

// The chips share a full circle evenly, so 12 puts them 30 degrees apart.
constexpr int kChips = 12;

// Turns a position given as fractions of the egg's size, measured from its centre with y down,
// into canvas units. {0.5, 0} is the middle of the right edge and {0, -0.5} the top, so cracks,
// spots and shards keep their places when kEggSize changes.
vec2 OnEgg(vec2 fraction) { return {fraction.x * kEggSize.x, fraction.y * kEggSize.y}; }

// Runs before the other builders so that the egg and the panels lie over it. Wall, beam, light
// pools and shadow are all placed from kFloorY, so changing that one value moves them together.
void BuildRoom(UiBuilder& ui, engine::Canvas& canvas) {
    // The room catches every press, so nothing of the gym under it can be tapped.
    ui.AddImage(canvas, "eggHatching.room", vec2(kCanvasWidth / 2, kCanvasHeight / 2), vec2(kCanvasWidth, kCanvasHeight),
                Shape::Rectangle, kRoom);
    // Covers y 0 to kFloorY. What stays uncovered below it is the room's own colour, which serves
    // as the floor.
    ui.AddDecoration(canvas, "eggHatching.backWall", vec2(kCanvasWidth / 2, kFloorY / 2), vec2(kCanvasWidth, kFloorY),
                     Shape::Rectangle, kBackWall);
    // One spotlight from above: a cone of light widening towards the floor, and its pool on the floor.
    engine::Image& beam = ui.AddDecoration(canvas, "eggHatching.spotlightBeam", vec2(540.0f, 0.5f * (20.0f + kFloorY)),
                                           vec2(860.0f, kFloorY - 20.0f), Shape::Beam, kSpotlight.WithAlpha(0.2f));
    // The narrow end is as wide as the lamp below; the image's own width of 860 is the wide end.
    beam.beamTopWidth = 200.0f;
    beam.beamFade = 0.4f;
    // Reaches from y -18 to 42, so the canvas edge cuts off its top and its lower part covers the
    // start of the beam at y 20.
    ui.AddDecoration(canvas, "eggHatching.spotlightLamp", vec2(540.0f, 12.0f), vec2(200.0f, 60.0f), Shape::Circle,
                     kSpotlight.WithAlpha(0.6f));
    ui.AddDecoration(canvas, "eggHatching.spotlightPool", vec2(540.0f, kFloorY + 10.0f), vec2(820.0f, 220.0f),
                     Shape::Circle, kSpotlight.WithAlpha(0.1f));
    // Shares its centre with the larger pool, so the two faint layers add up and the light is
    // strongest in the middle.
    ui.AddDecoration(canvas, "eggHatching.spotlightPoolCore", vec2(540.0f, kFloorY + 10.0f), vec2(540.0f, 140.0f),
                     Shape::Circle, kSpotlight.WithAlpha(0.12f));
    ui.AddDecoration(canvas, "eggHatching.shadow", vec2(540.0f, kFloorY + 12.0f), vec2(300.0f, 56.0f), Shape::Circle,
                     kEggShadow);
}

// One crack visual: each leg of its zigzag is a wide glow line (crack set 0) under a thin bright core.
engine::Image& BuildCrack(UiBuilder& ui, engine::Widget& egg, const std::string& path, const EggContent::Crack& crack,
                          EggHatching& hatching) {
    // The group has the egg's size and centre, so OnEgg positions can be used inside it unchanged.
    engine::Image& visual = ui.AddGroup(egg, path, vec2(0.0f), kEggSize);
    // All glow lines are added before the first core line, so no leg's glow covers the bright core
    // of its neighbour.
    for (const char* layer : {"glow", "core"}) {
        const bool glow = std::string(layer) == "glow";
        // Comparing i + 1 with the size, not i with size - 1, keeps an unsigned wrap from
        // happening on an empty list. With fewer than two points the group simply stays empty.
        for (std::size_t i = 0; i + 1 < crack.points.size(); ++i) {
            const vec2 from = OnEgg(crack.points[i]);
            const vec2 to = OnEgg(crack.points[i + 1]);
            const vec2 leg = to - from;
            const float length = std::sqrt(leg.x * leg.x + leg.y * leg.y);
            const float width = glow ? kCrackGlowWidth : kCrackCoreWidth;
            // The line is centred between its two points and made 0.3 of its width longer at each
            // end, so the rounded ends of neighbouring legs overlap and the bends show no gap. A
            // radius of half the width makes the ends fully round.
            engine::Image& line =
                ui.AddDecoration(visual, path + "." + layer + std::to_string(i), (from + to) * 0.5f,
                                 vec2(length + width * 0.6f, width), Shape::RoundedRectangle, kCrackCore, width * 0.5f);
            // Turns the horizontal line along its leg, in degrees: a leg of {30, 30} is about 42.4
            // long and gets 45.
            line.localEulerAngles.z = std::atan2(leg.y, leg.x) * 180.0f / std::numbers::pi_v<float>;
            if (glow) hatching.cracks[0].slots.push_back(&line);
        }
    }
    return visual;
}

// The holder carries two siblings, the egg and the burst. Shell, spots and cracks hang under the
// egg and move or hide with it, while the burst is outside it and can still show once the egg is
// hidden.
void BuildEgg(UiBuilder& ui, engine::Canvas& canvas, const EggContent& content, EggHatching& hatching) {
    engine::Image& holder = ui.AddGroup(canvas, "eggHatching.eggHolder", kEggCenter, kEggSize);
    hatching.eggHolder = &holder;
    engine::Image& egg = ui.AddGroup(holder, "eggHatching.egg", vec2(0.0f), kEggSize);
    hatching.egg = &egg;
    hatching.shell = &ui.AddDecoration(egg, "eggHatching.egg.shell", vec2(0.0f), kEggSize, shapes::kEgg, kClear);
    for (std::size_t i = 0; i < std::size(kSpots); ++i) {
        // Diameters are fractions of the egg's width only; the height is then 0.85 of that, giving
        // slightly flat spots.
        const float side = kSpots[i].diameter * kEggSize.x;
        engine::Image& spot = ui.AddDecoration(egg, "eggHatching.egg.spot" + std::to_string(i), OnEgg(kSpots[i].at),
                                               vec2(side, side * 0.85f), Shape::Circle, kClear);
        // Set 1 holds the spots, set 0 the glow lines of all the cracks together. Code that walks
        // these sets relies on that split.
        hatching.cracks[1].slots.push_back(&spot);
    }
    for (std::size_t i = 0; i < content.crackObjects.size(); ++i) {
        // Crack i of the content stays crack i of the component, so the order in the content is
        // the order here.
        hatching.crackObjects[i] =
            &BuildCrack(ui, egg, "eggHatching.crackObjects" + std::to_string(i), content.crackObjects[i], hatching);
    }

    // The burst: big shell pieces and small chips, all in the shell's colour, flying out from where the egg was.
    engine::Image& shatter = ui.AddGroup(holder, "eggHatching.hatchShatter", vec2(0.0f), kEggSize);
    hatching.hatchShatter = &shatter;
    shatter.layout.popupKind = layout_kind::kShellPieces;
    for (std::size_t i = 0; i < std::size(kShards); ++i) {
        engine::Image& shard = ui.AddDecoration(shatter, "eggHatching.hatchShatter.shard" + std::to_string(i),
                                                OnEgg(kShards[i].at), kShards[i].size, shapes::kEgg, kClear);
        shard.localEulerAngles.z = kShards[i].rotation;
        // The shards go into the list before the chips, so the first std::size(kShards) entries
        // are the big pieces.
        hatching.shellParticles.push_back(&shard);
    }
    for (int i = 0; i < kChips; ++i) {
        // The half step puts the first chip at 15 degrees, the next at 45 and the last at 345, so
        // none sits exactly on an axis.
        const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / kChips;
        // The radius of 0.3 is a fraction of the egg's size, so OnEgg stretches the circle to the
        // egg's proportions.
        const vec2 at{std::cos(angle) * 0.3f, std::sin(angle) * 0.3f};
        // Sizes repeat as 26, 36, 46 to keep the ring from looking regular.
        const float side = 26.0f + 10.0f * static_cast<float>(i % 3);
        engine::Image& chip = ui.AddDecoration(shatter, "eggHatching.hatchShatter.chip" + std::to_string(i), OnEgg(at),
                                               vec2(side), Shape::RoundedRectangle, kClear, 6.0f);
        chip.localEulerAngles.z = 25.0f * static_cast<float>(i);
        hatching.shellParticles.push_back(&chip);
    }
}

// The picture's centre is 0.3 of its side above the floor line, so its lower edge falls 0.2 below
// it: a side of 500 would reach 100 units under the line. The mouth marker is a child of the
// portrait and follows it when it moves or scales. The portrait starts hidden.
void BuildPortrait(UiBuilder& ui, engine::Canvas& canvas, EggHatching& hatching) {
    // The dinosaur stands on the floor where the egg was.
    engine::Image& portrait =
        ui.AddPortrait(canvas, "eggHatching.dinoImage", vec2(540.0f, kFloorY - kPortraitSide * 0.3f), kPortraitSide);
    // Figures face right with the head high: the roar comes from there.
    hatching.mouthMarker = &ui.AddGroup(portrait, "eggHatching.dinoImage.mouth", vec2(kPortraitSide * 0.3f, -kPortraitSide * 0.2f),
                                        vec2(8.0f));
    hatching.dinoImage = &portrait;
    portrait.SetActive(false);
}

// Two lines of text on one panel, placed from the panel's centre. The wording is fixed here, so
// the component only needs the panel itself, and this function leaves it active.
void BuildHint(UiBuilder& ui, engine::Canvas& canvas, EggHatching& hatching) {
    engine::Image& hint = ui.AddDecoration(canvas, "eggHatching.tutorialGO", vec2(540.0f, 380.0f), vec2(760.0f, 150.0f),
                                           Shape::RoundedRectangle, palette::kPanel, palette::kPanelCorner);
    engine::Text& line = ui.AddText(hint, "eggHatching.tutorialGO.text", vec2(0.0f, -20.0f), vec2(720.0f, 70.0f), 48.0f);
    line.text = "Your first egg!";
    engine::Text& ask = ui.AddText(hint, "eggHatching.tutorialGO.ask", vec2(0.0f, 36.0f), vec2(720.0f, 50.0f), 36.0f);
    ask.face = engine::FontFace::Condensed;
    ask.text = "Tap anywhere to crack it open";
    hatching.tutorialGO = &hint;
}

// Builds one stat tile and returns its number text through value, a reference to the caller's
// pointer, so the component's field is set directly. The label goes into two paths, "health"
// giving eggHatching.uiStats.health and eggHatching.healthBonus, so it must differ for each tile.
void BuildBonus(Scene& scene, UiBuilder& ui, engine::Widget& panel, GymType type, vec2 at, const char* label,
                engine::Text*& value) {
    // The enum value is used as the index, so the content's gyms must be in GymType order.
    const GymInfo& gym = scene.content.gyms.gyms[static_cast<std::size_t>(type)];
    const std::string path = "eggHatching.uiStats." + std::string(label);
    engine::Image& tile = ui.AddDecoration(panel, path, at, vec2(440.0f, 96.0f), Shape::RoundedRectangle,
                                           kStatTile, 20.0f);
    ui.AddDecoration(tile, path + ".icon", vec2(-170.0f, 0.0f), vec2(64.0f), gym.gymSprite, gym.gymColor);
    engine::Text& name = ui.AddLeftText(tile, path + ".name", vec2(-126.0f, 0.0f), vec2(190.0f, 60.0f), 34.0f);
    name.face = engine::FontFace::Condensed;
    name.text = std::string(GymTypeName(type));
    const std::string fieldPath = "eggHatching." + std::string(label) + "Bonus";
    value = &ui.AddRightText(tile, fieldPath, vec2(196.0f, 0.0f), vec2(180.0f, 70.0f), 48.0f);
    value->color = palette::StatText(gym.gymColor);
    // Reserves room while building, so that writing a short bonus later need not allocate. The
    // text itself stays empty.
    value->text.reserve(16);
}

// Lays out the result panel, with four tiles in two columns and two rows. Centres at -236 and 236
// with tiles 440 wide leave 32 units between the columns; rows 112 apart with tiles 96 high leave
// 16. It overlaps the progress panel's area, so only one of the two should be visible at a time,
// and both start hidden.
void BuildStatsPanel(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, EggHatching& hatching) {
    engine::Image& panel = ui.AddImage(canvas, "eggHatching.uiStats", vec2(540.0f, 1560.0f), vec2(1000.0f, 600.0f),
                                       Shape::RoundedRectangle, palette::kPanel.WithAlpha(1.0f));
    panel.cornerRadius = palette::kPanelCorner;
    hatching.uiStats = &panel;
    engine::Text& hatched = ui.AddText(panel, "eggHatching.uiStats.title", vec2(0.0f, -250.0f), vec2(900.0f, 50.0f), 36.0f);
    hatched.face = engine::FontFace::Condensed;
    hatched.text = "It hatched!";
    hatching.dinoName = &ui.AddText(panel, "eggHatching.dinoName", vec2(0.0f, -192.0f), vec2(900.0f, 80.0f), 64.0f);
    hatching.dinoName->text.reserve(32);
    BuildBonus(scene, ui, panel, GymType::Health, vec2(-236.0f, -84.0f), "health", hatching.healthBonus);
    BuildBonus(scene, ui, panel, GymType::Attack, vec2(236.0f, -84.0f), "attack", hatching.attackBonus);
    BuildBonus(scene, ui, panel, GymType::Special, vec2(-236.0f, 28.0f), "special", hatching.specialBonus);
    BuildBonus(scene, ui, panel, GymType::Income, vec2(236.0f, 28.0f), "income", hatching.incomeBonus);
    engine::Button& button =
        ui.AddButton(panel, "eggHatching.continueButton", vec2(0.0f, 190.0f), vec2(520.0f, 130.0f), kContinue, 65.0f);
    ui.AddText(button, "eggHatching.continueButton.label", vec2(0.0f), vec2(500.0f, 120.0f), 56.0f).text = "Continue";
    // No click action is attached here; the component gets the button through this pointer.
    hatching.continueButton = &button;
    panel.SetActive(false);
}

// The lower half while the egg is tapped: which rarity it is, who might be inside, and how many taps
// it has had of the taps it takes.
void BuildProgressPanel(UiBuilder& ui, engine::Canvas& canvas, EggHatching& hatching) {
    // A reference into the component, so the pointers and colours set below are stored there
    // directly.
    EggProgressUI& progress = hatching.progress;
    engine::Image& panel = ui.AddImage(canvas, "eggHatching.progress", vec2(540.0f, 1540.0f), vec2(900.0f, 420.0f),
                                       Shape::RoundedRectangle, palette::kPanel);
    panel.cornerRadius = palette::kPanelCorner;
    panel.SetBlocksPointer(false);  // every tap on the screen is a hit on the egg
    progress.panel = &panel;
    progress.rarityTMP = &ui.AddText(panel, "eggHatching.progress.rarity", vec2(0.0f, -140.0f), vec2(820.0f, 64.0f), 52.0f);
    progress.rarityTMP->text.reserve(16);
    engine::Text& ask = ui.AddText(panel, "eggHatching.progress.ask", vec2(0.0f, -78.0f), vec2(820.0f, 44.0f), 34.0f);
    ask.face = engine::FontFace::Condensed;
    ask.text = "Who is inside?";
    progress.nameHintTMP = &ui.AddText(panel, "eggHatching.progress.nameHint", vec2(0.0f, -4.0f), vec2(820.0f, 80.0f), 60.0f);
    progress.nameHintTMP->text.reserve(32);
    engine::Image& track = ui.AddDecoration(panel, "eggHatching.progress.track", vec2(0.0f, 88.0f), vec2(700.0f, 30.0f),
                                            Shape::RoundedRectangle, kProgressTrack, 15.0f);
    // The fill has exactly the track's size and is cut by fillAmount: 0 shows nothing, 0.5 shows
    // 350 of the 700 units.
    engine::Image& fill = ui.AddDecoration(track, "eggHatching.progress.fill", vec2(0.0f), vec2(700.0f, 30.0f),
                                           Shape::RoundedRectangle, palette::kText, 15.0f);
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    progress.tapsFill = &fill;
    progress.tapsTMP = &ui.AddText(panel, "eggHatching.progress.taps", vec2(0.0f, 150.0f), vec2(820.0f, 50.0f), 38.0f);
    progress.tapsTMP->text.reserve(24);
    // The rarity's colour one step lighter, so it reads on the panel.
    for (int rarity = 0; rarity < EggProgressUI::kRarities; ++rarity) {
        const std::size_t i = static_cast<std::size_t>(rarity);
        progress.rarityFillColours[i] = kRarityColours[i];
        progress.rarityTextColours[i] = engine::Lighter(kRarityColours[i], 0.45f);
    }
    panel.SetActive(false);
}

// Registers how a shout ring is made. Without a miscCanvas there is nowhere to keep the items, so
// nothing is registered under that name.
void RegisterShoutPool(Scene& scene, UiBuilder& ui) {
    engine::Widget* storage = scene.uiManager->miscCanvas;
    if (storage == nullptr) return;
    // Shared, so copies of the factory go on counting together and each ring gets a path of its
    // own: DinoShoutParticle0, then 1.
    auto counter = std::make_shared<int>(0);
    scene.pool.RegisterItem(
        "DinoShoutParticle", *storage, kShoutPreload,
        [&scene, ui, counter](engine::SceneObject& parent) mutable -> engine::SceneObject& {
            const std::string path = "miscCanvas.DinoShoutParticle" + std::to_string((*counter)++);
            // The cast is unchecked, so the pool must only pass a parent that is a Widget.
            auto& holder = static_cast<engine::Widget&>(parent);
            engine::Image& marker = ui.AddDecoration(holder, path, vec2(0.0f), vec2(300.0f), Shape::Circle, kClear);
            engine::Image& ring = ui.AddDecoration(marker, path + ".child", vec2(0.0f), vec2(300.0f), Shape::Ring, palette::kText);
            ring.thickness = 16.0f;
            // The shout is the tap marker's ring, larger: it grows from the mouth and fades.
            Clicker& clicker = marker.AddComponent<Clicker>(scene);
            clicker.child = &ring;
            marker.SetActive(false);
            return marker;
        });
}

}  // namespace

// Puts the component on a new child of the roster node, while the widgets go on a separate screen
// canvas; the pointers in the component are the link between them. Enabling has to stay the last
// step, or the component would start with widgets still unset.
EggHatching& BuildEggScene(Scene& scene, engine::SceneObject& rosterNode) {
    const EggContent& content = scene.content.dinosaurs.egg;
    UiBuilder ui(scene);
    engine::SceneObject& node = rosterNode.AddChild<engine::SceneObject>("eggHatching");
    EggHatching& hatching = node.AddComponent<EggHatching>(scene);
    engine::SceneObject& spawnpoint = node.AddChild<engine::SceneObject>("dinoSpawnpoint");
    hatching.dinoSpawnpoint = &spawnpoint;
    hatching.eggHealthMax = content.eggHealthMax;
    hatching.glowIntensityMax = content.glowIntensityMax;
    hatching.glowIntensityMin = content.glowIntensityMin;
    hatching.shakeMultiplier = content.shakeMultiplier;
    // These come from the content, while the progress panel takes its colours from kRarityColours,
    // so a change of rarity colours concerns both places.
    hatching.rarityColours = content.rarityColours;

    engine::Canvas& canvas = ui.AddScreenCanvas("eggHatching", kEggSortOrder);
    hatching.eggCanvas = &canvas;
    canvas.layout.modal = true;
    BuildRoom(ui, canvas);
    BuildEgg(ui, canvas, content, hatching);
    BuildPortrait(ui, canvas, hatching);
    BuildHint(ui, canvas, hatching);
    BuildStatsPanel(scene, ui, canvas, hatching);
    BuildProgressPanel(ui, canvas, hatching);
    // Built after the start: the component's enable has to be asked for.
    hatching.SetEnabled(true);
    return hatching;
}

// Needs the scene's uiManager and dinoManager to exist already, as both are used at once. The
// shout pool is registered now, but the egg view is built only when the stored callback runs.
void BuildEggTemplate(Scene& scene, UiBuilder& ui) {
    RegisterShoutPool(scene, ui);
    Scene* owner = &scene;
    // Holds a plain pointer to the scene, which must therefore still be alive whenever the manager
    // calls this.
    scene.dinoManager->eggHatching = [owner](engine::SceneObject& rosterNode) -> EggHatching& {
        return BuildEggScene(*owner, rosterNode);
    };
}

}  // namespace tarvokan
