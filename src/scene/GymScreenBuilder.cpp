/*
 * Lays out the gym screen's widgets in code and hands pointers to them to the components that
 * drive them. BuildGymScreen first builds the experience bar on one canvas, then four gym cards in
 * a two by two grid on another, then the explanation card over them. Each builder creates its
 * widgets, gives them starting text, colours and fill, and stores their addresses in an
 * ExperienceUI, GymUI or GymExplanationUI; the UIManager in turn receives pointers to those
 * components. Widgets are added back to front, so the order of the calls matters. Both canvases
 * must already be set on the manager, since they are dereferenced unchecked.
 */
#include "scene/GymScreenBuilder.h"
#include "ui/Shapes.h"

#include <cctype>

#include "gyms/ExperienceUI.h"
#include "gyms/GymExplanationUI.h"
#include "gyms/GymUI.h"
#include "scene/GymScreenLayout.h"
#include "scene/Palette.h"

namespace tarvokan {

namespace {

using engine::kCanvasWidth;

using engine::Color;
using engine::Shape;
using engine::TextAlign;
using glm::vec2;
using namespace gym_screen_layout;

// "healthGymUI" for the health gym: the name of the UI manager's field.
std::string GymViewPath(GymType type) {
    std::string path(GymTypeName(type));
    // The cast to unsigned char keeps tolower defined: it accepts no negative value other than
    // EOF, and a plain char may be signed.
    path[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    return path + "GymUI";
}

// Returns the manager's pointer itself by reference, so the caller can assign the finished view to
// it. A new gym type needs its own case here, and its own field in the manager.
GymUI*& ManagerField(UIManager& manager, GymType type) {
    switch (type) {
        case GymType::Health:
            return manager.healthGymUI;
        case GymType::Attack:
            return manager.attackGymUI;
        case GymType::Special:
            return manager.specialGymUI;
        case GymType::Income:
            return manager.incomeGymUI;
    }
    // Reached just for a value outside the four cases; it gives the function a return on every
    // path and resolves to the health field.
    return manager.healthGymUI;
}

// Stacks four widgets on one centre: the disc, the full ring as a track, the progress ring over it
// and the level number on top. The two rings share size and thickness, so the progress covers the
// track exactly.
void BuildLevelBlock(UiBuilder& ui, engine::Widget& bar, ExperienceUI& view) {
    // Positions inside the bar group are measured from its centre.
    const vec2 center = kRingCenter - vec2(kCanvasWidth / 2.0f, kExpRowY);
    ui.AddDecoration(bar, "experienceUI.levelDisc", center, vec2(kRingSize), Shape::Circle,
                     palette::kPanel.WithAlpha(1.0f));
    engine::Image& track =
        ui.AddDecoration(bar, "experienceUI.levelRingTrack", center, vec2(kRingSize), Shape::Ring, kTrack);
    track.thickness = kRingThickness;
    engine::Image& ring = ui.AddDecoration(bar, "experienceUI.levelProgresOutlineImage", center, vec2(kRingSize),
                                           Shape::Ring, kRingColor);
    ring.thickness = kRingThickness;
    // A radial fill starting at 0 leaves just the track visible until the fill amount is raised.
    ring.fillMethod = engine::FillMethod::Radial;
    ring.fillAmount = 0.0f;
    view.levelProgresOutlineImage = &ring;

    engine::Text& level = ui.AddText(bar, "experienceUI.overallGymLevelTMP", center, vec2(100.0f, 80.0f), 56.0f);
    level.text = "1";
    view.overallGymLevelTMP = &level;
}

// Builds from back to front: glow, track, fill, sparkles. The glow and the sparkles start hidden,
// and the view gets a pointer to each so they can be switched on.
void BuildBar(UiBuilder& ui, engine::Widget& bar, ExperienceUI& view) {
    const vec2 center = kBarCenter - vec2(kCanvasWidth / 2.0f, kExpRowY);
    // Two soft halos, the inner one stronger, read as light spilling off the bar.
    constexpr vec2 kOuterGlow{34.0f, 34.0f};
    constexpr vec2 kInnerGlow{14.0f, 14.0f};
    engine::Image& glow = ui.AddDecoration(bar, "experienceUI.speedUpGlow", center, kBarSize + kOuterGlow,
                                           Shape::RoundedRectangle, kDoubleSpeedGlow.WithAlpha(0.22f));
    // Half the height as radius gives round ends. The outer halo is 34 units larger than the bar
    // in each direction, so it shows 17 on every side; the inner one, 14 larger, shows 7.
    glow.cornerRadius = (kBarSize.y + kOuterGlow.y) / 2.0f;
    // A child of the outer halo, centred on it, so hiding or showing the outer one takes both
    // along and the view needs a single pointer.
    engine::Image& innerGlow = ui.AddDecoration(glow, "experienceUI.speedUpGlow.inner", vec2(0.0f),
                                                kBarSize + kInnerGlow, Shape::RoundedRectangle, kDoubleSpeedGlow);
    innerGlow.cornerRadius = (kBarSize.y + kInnerGlow.y) / 2.0f;
    glow.SetActive(false);
    view.speedUpGlow = &glow;

    engine::Image& track =
        ui.AddDecoration(bar, "experienceUI.barTrack", center, kBarSize, Shape::RoundedRectangle, kBarTrack);
    track.cornerRadius = kBarSize.y / 2.0f;
    // The fill is 8 units smaller than the track each way, leaving a rim of 4 all round; its
    // radius shrinks to match.
    engine::Image& fill = ui.AddDecoration(bar, "experienceUI.experienceFillImage", center, kBarSize - vec2(8.0f),
                                           Shape::RoundedRectangle, palette::kIncome);
    fill.cornerRadius = (kBarSize.y - 8.0f) / 2.0f;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    view.experienceFillImage = &fill;
    // Two looks for the same fill, differing in colour alone. The regular one repeats what the
    // fill was just built with, so keep the two in step.
    view.regularSpeedBar = ExperienceUI::BarArt{palette::kIncome, Shape::RoundedRectangle};
    view.doubleSpeedBar = ExperienceUI::BarArt{kDoubleSpeedBar, Shape::RoundedRectangle};

    engine::Image& sparkles = ui.AddGroup(bar, "experienceUI.speedUpParticle", center, kBarSize);
    for (int i = 0; i < ExperienceUI::kSparkleCount; ++i) {
        // Divides the bar into equal slots and puts a star in the middle of each. With four stars,
        // say, they would stand at -3/8, -1/8, 1/8 and 3/8 of the bar's width from its centre.
        const float x = -kBarSize.x / 2.0f + kBarSize.x * (static_cast<float>(i) + 0.5f) / ExperienceUI::kSparkleCount;
        const float size = i % 2 == 0 ? 30.0f : 22.0f;
        engine::Image& sparkle =
            ui.AddDecoration(sparkles, "experienceUI.speedUpParticle.sparkle" + std::to_string(i),
                             vec2(x, i % 2 == 0 ? -6.0f : 8.0f), vec2(size), Shape::Star, kSparkle);
        view.speedUpSparkles[static_cast<std::size_t>(i)] = &sparkle;
    }
    sparkles.SetActive(false);
    view.speedUpParticle = &sparkles;
}

void BuildRewards(UiBuilder& ui, engine::Widget& bar, ExperienceUI& view) {
    // The bar group is centred on the canvas, so adding this turns an x measured from the canvas's
    // left edge into one inside the group.
    const float left = -kCanvasWidth / 2.0f;
    engine::Text& experience =
        ui.AddLeftText(bar, "experienceUI.experienceTMP", vec2(left + kBarCenter.x + kBarSize.x / 2.0f + 22.0f, 0.0f),
                       vec2(190.0f, 64.0f), 40.0f);
    experience.text = "+1 xp";
    experience.color = kRingColor;
    view.experienceTMP = &experience;

    // The coin, 54 wide around 868, ends at 895, which leaves a gap of 9 before the income text at
    // 904.
    ui.AddDecoration(bar, "experienceUI.incomeCoin", vec2(left + 868.0f, 0.0f), vec2(54.0f), shapes::kCoin,
                     palette::kIncome);
    engine::Text& income =
        ui.AddLeftText(bar, "experienceUI.incomeTMP", vec2(left + 904.0f, 0.0f), vec2(160.0f, 70.0f), 48.0f);
    income.text = "+0";
    view.incomeTMP = &income;
}

void BuildExperienceBar(Scene& scene, UiBuilder& ui, UIManager& manager) {
    engine::Canvas& canvas = *manager.expCanvas;
    // The component lives on its own object beside the bar group, so switching the group off does
    // not switch off the object that holds the view.
    engine::SceneObject& holder = canvas.AddChild<engine::SceneObject>("experienceUI");
    ExperienceUI& view = holder.AddComponent<ExperienceUI>(scene);
    manager.experienceUI = &view;

    engine::Image& bar = ui.AddGroup(canvas, "experienceUI.experienceBarGO", vec2(kCanvasWidth / 2.0f, kExpRowY),
                                     vec2(kCanvasWidth, 130.0f));
    view.experienceBarGO = &bar;
    // The strip starts under the level disc, which overhangs it on the left.
    constexpr float kStripLeft = kRingCenter.x + 8.0f;
    constexpr float kStripRight = kCanvasWidth - 20.0f;
    // The centre is the middle of the two edges less half the canvas. Edges at 100 and 980 on a
    // canvas 1000 wide would give a centre of 40 and a width of 880.
    engine::Image& strip =
        ui.AddImage(bar, "experienceUI.panel", vec2((kStripLeft + kStripRight - kCanvasWidth) / 2.0f, 0.0f),
                    vec2(kStripRight - kStripLeft, 92.0f), Shape::RoundedRectangle, palette::kPanel);
    strip.cornerRadius = palette::kPanelCorner;
    // These follow the strip so that they draw over it; the level block above all, as its disc
    // overlaps the strip's left end.
    BuildBar(ui, bar, view);
    BuildRewards(ui, bar, view);
    BuildLevelBlock(ui, bar, view);
}

// Fills in one currency's half of the view, so a card needs one call for gold and one for fossils.
// Icon and amount are children of the row's group and are hidden along with it.
void BuildCostRow(UiBuilder& ui, engine::Widget& card, const std::string& prefix, bool isGold, vec2 position,
                  GymUI& view) {
    const std::string row = prefix + (isGold ? ".goldCostGO" : ".fossilCostGO");
    engine::Image& group = ui.AddGroup(card, row, position, vec2(220.0f, 60.0f));
    if (isGold) {
        ui.AddDecoration(group, prefix + ".goldIcon", vec2(-82.0f, 0.0f), vec2(46.0f), shapes::kCoin, palette::kIncome);
    } else {
        ui.AddDecoration(group, prefix + ".fossilIcon", vec2(-82.0f, 0.0f), vec2(54.0f, 44.0f), shapes::kFossil,
                         palette::kFossil);
    }
    engine::Text& cost = ui.AddLeftText(group, prefix + (isGold ? ".goldCostTMP" : ".fossilCostTMP"),
                                        vec2(-50.0f, 0.0f), vec2(170.0f, 56.0f), 40.0f);
    cost.text = "0";
    // Shared by both currencies: the second call for a card writes the same two colours again.
    view.affordableColor = palette::kAffordable;
    view.notAffordableColor = palette::kNotAffordable;
    if (isGold) {
        view.goldCostGO = &group;
        view.goldCostTMP = &cost;
    } else {
        view.fossilCostGO = &group;
        view.fossilCostTMP = &cost;
    }
}

GymUI& BuildGymCard(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, const GymInfo& info,
                    const std::string& explanation, vec2 center) {
    const std::string prefix = GymViewPath(info.gymType);
    // The cards share the panel colour; the icon tile and the name carry the gym's own.
    engine::Button& button =
        ui.AddButton(canvas, prefix + ".gymButton", center, kCardSize, palette::kPanel, palette::kPanelCorner);
    // Here the view sits on the button itself, not on a separate holder as for the experience bar.
    GymUI& view = button.AddComponent<GymUI>(scene);
    view.gymType = info.gymType;
    view.gymExplanation = explanation;
    view.gymButton = &button;

    const float left = -kCardSize.x / 2.0f;
    // A margin of 24 plus half of the 124 wide tile. The texts then start 18 past the tile, 166
    // from the card's left edge.
    const vec2 tileCenter{left + 24.0f + 62.0f, -36.0f};
    engine::Image& tile = ui.AddDecoration(button, prefix + ".backgroundImage", tileCenter, vec2(124.0f),
                                           Shape::RoundedRectangle, Darker(info.gymColor, 0.42f));
    tile.cornerRadius = 20.0f;
    view.backgroundImage = &tile;
    engine::Image& icon =
        ui.AddDecoration(button, prefix + ".gymImage", tileCenter, vec2(84.0f), info.gymSprite, info.gymColor);
    view.gymImage = &icon;

    const float textLeft = tileCenter.x + 62.0f + 18.0f;
    const float right = kCardSize.x / 2.0f - 22.0f;
    engine::Text& level =
        ui.AddLeftText(button, prefix + ".levelTMP", vec2(textLeft, -66.0f), vec2(180.0f, 56.0f), 40.0f);
    level.text = "Lvl 1";
    view.levelTMP = &level;
    engine::Text& name =
        ui.AddLeftText(button, prefix + ".nameTMP", vec2(textLeft, -18.0f), vec2(180.0f, 46.0f), 34.0f);
    name.face = engine::FontFace::Condensed;
    name.text = GymTypeName(info.gymType);
    name.color = Mix(info.gymColor, palette::kText, 0.3f);
    // The level's punch at each upgrade doubles it for a fifth of a second, over the name.
    level.layout.drawnOver = &name;

    engine::Text& value =
        ui.AddRightText(button, prefix + ".currentValueTMP", vec2(right, -66.0f), vec2(190.0f, 64.0f), 48.0f);
    value.text = "0";
    view.currentValueTMP = &value;
    engine::Text& gain =
        ui.AddRightText(button, prefix + ".nextValueTMP", vec2(right, -18.0f), vec2(190.0f, 50.0f), 40.0f);
    gain.text = "+0";
    gain.color = kGain;
    view.nextValueTMP = &gain;

    // Added before the cost rows so that it lies behind them. The rows are children of the button,
    // not of the strip, so a move of the strip means changing their 66 too.
    engine::Image& strip = ui.AddDecoration(button, prefix + ".costStrip", vec2(0.0f, 66.0f),
                                            vec2(kCardSize.x - 36.0f, 62.0f), Shape::RoundedRectangle, kStrip);
    strip.cornerRadius = 18.0f;
    // Each row is 220 wide, so gold covers -222 to -2 and fossils 18 to 238, with 20 between them.
    BuildCostRow(ui, button, prefix, true, vec2(-112.0f, 66.0f), view);
    BuildCostRow(ui, button, prefix, false, vec2(128.0f, 66.0f), view);
    return view;
}

void BuildExplanationCard(Scene& scene, UiBuilder& ui, UIManager& manager, engine::Canvas& canvas) {
    engine::SceneObject& holder = canvas.AddChild<engine::SceneObject>("gymExplanationUI");
    GymExplanationUI& view = holder.AddComponent<GymExplanationUI>(scene);
    manager.gymExplanationUI = &view;

    engine::Image& card = ui.AddDecoration(canvas, "gymExplanationUI.parentObject", kExplanationCenter,
                                           kExplanationSize, Shape::RoundedRectangle, palette::kPanel.WithAlpha(0.97f));
    card.cornerRadius = palette::kPanelCorner;
    view.parentObject = &card;

    const vec2 tileCenter{-kExplanationSize.x / 2.0f + 30.0f + 90.0f, 0.0f};
    engine::Image& tile = ui.AddDecoration(card, "gymExplanationUI.iconBackgroundImage", tileCenter, vec2(180.0f),
                                           Shape::RoundedRectangle, palette::kHealth);
    tile.cornerRadius = 28.0f;
    view.iconBackgroundImage = &tile;
    engine::Image& icon =
        ui.AddDecoration(card, "gymExplanationUI.iconImage", tileCenter, vec2(116.0f), Shape::Circle, palette::kText);
    view.iconImage = &icon;

    const float textLeft = tileCenter.x + 90.0f + 34.0f;
    // The width runs from the text's left edge to 30 short of the card's right edge, which comes
    // to the card's width less 274.
    engine::Text& text = ui.AddLeftText(card, "gymExplanationUI.explanationTMP", vec2(textLeft, 0.0f),
                                        vec2(kExplanationSize.x / 2.0f - 30.0f - textLeft, 220.0f), 40.0f);
    text.face = engine::FontFace::Condensed;
    view.explanationTMP = &text;
    // Starts hidden. The view's holder is a sibling of the card, so it stays active meanwhile.
    card.SetActive(false);
}

}  // namespace

void BuildGymScreen(Scene& scene, UiBuilder& ui, UIManager& manager, const std::array<GymInfo, 4>& gyms,
                    const std::array<std::string, 4>& explanations) {
    BuildExperienceBar(scene, ui, manager);

    engine::Canvas& canvas = *manager.gymCanvas;
    for (std::size_t i = 0; i < gyms.size(); ++i) {
        // Fills row by row: indices 0 and 1 make the upper row, 2 and 3 the lower. The integer
        // division has to happen before the cast, or index 1 would land half a row down.
        const float column = static_cast<float>(i % 2);
        const float row = static_cast<float>(i / 2);
        const vec2 center{kCardMargin + kCardSize.x / 2.0f + column * (kCardSize.x + kCardGap),
                          kCardsTop + kCardSize.y / 2.0f + row * (kCardSize.y + kCardGap)};
        // The array index decides the card's place and pairs it with its explanation, while the
        // gym type decides the manager's field. Reordering the gyms therefore means reordering the
        // explanations; two gyms of one type would leave the field pointing at the later card.
        ManagerField(manager, gyms[i].gymType) = &BuildGymCard(scene, ui, canvas, gyms[i], explanations[i], center);
    }
    // Built last so that it draws over the buttons.
    BuildExplanationCard(scene, ui, manager, canvas);
}

}  // namespace tarvokan
