/*
 * Creates the widgets of the dinosaur menu and hands their addresses to the components that run
 * it. BuildDinoMenu is the entry point: it puts a button on the gym canvas, then a panel with a
 * header and a scrolling list of cards on the dinosaur canvas, then an info dialog, a prestige
 * dialog and a prestige flourish over that panel. The helpers share state through pointer fields
 * of DinoUI, DinoSelectUI, InfoScreen, PrestigeUI and PrestigeFlourish, which they fill as they
 * add widgets. Order matters in one place above all: the header must be built before the prestige
 * screen, which adds its label to the header's prestige-all button. Texts such as "Lvl 1" or "0 /
 * 0" are starting values, and parts that depend on game state start hidden.
 */
#include "scene/DinoMenuBuilder.h"
#include "ui/Shapes.h"

#include <string>
#include <tuple>

#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/InfoScreen.h"
#include "dinosaurs/PrestigeFlourish.h"
#include "dinosaurs/PrestigeUI.h"
#include "scene/DinoMenuLayout.h"
#include "scene/Palette.h"

namespace tarvokan {

namespace {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

using engine::Color;
using engine::Shape;
using engine::TextAlign;
using glm::vec2;
using namespace dino_menu_layout;

// The index is the stat number used throughout: the same index picks the gym whose icon stands for
// the stat, and the slot in the pointer arrays below. Reordering one of them means reordering all
// of them.
constexpr const char* kStatNames[4] = {"Health", "Attack", "Special", "Income"};

// Returns the label so that a caller can override the muted colour, as BuildUnlockRow does.
engine::Text& AddLabel(UiBuilder& ui, engine::Widget& parent, const std::string& path, vec2 position, vec2 size,
                       float fontSize, const char* text) {
    engine::Text& label = ui.AddLeftText(parent, path, position, size, fontSize);
    label.face = engine::FontFace::Condensed;
    label.color = kMuted;
    label.text = text;
    return label;
}

// Half the height goes in as the last argument, so the button gets fully rounded ends: a button
// 104 high gets 52. The label is a child with the button's own size, which centres it and makes it
// show and hide with the button. Just the button is returned, so a label whose text must change
// later needs a pointer of its own, as the prestige-all button has.
engine::Button& AddLabelledButton(UiBuilder& ui, engine::Widget& parent, const std::string& path, vec2 position,
                                  vec2 size, Color color, const char* label, float fontSize) {
    engine::Button& button = ui.AddButton(parent, path, position, size, color, size.y / 2.0f);
    ui.AddText(button, path + ".label", vec2(0.0f), size, fontSize).text = label;
    return button;
}

void AddStatIcon(UiBuilder& ui, engine::Widget& parent, const std::string& path, vec2 position, float side,
                 const GymInfo& gym) {
    ui.AddDecoration(parent, path, position, vec2(side), gym.gymSprite, gym.gymColor);
}

// Fills the entry's pointers for the side shown once the dinosaur is unlocked. Positions are
// measured from the centre of the card with y growing downwards, so -kCardSize.y / 2 is its top
// edge. The parts hang under one group, so switching unlockedGO switches the whole side.
void BuildOwnedFace(Scene& scene, UiBuilder& ui, engine::Widget& card, const std::string& prefix, DinoSelectUI& entry) {
    engine::Image& face = ui.AddGroup(card, prefix + ".unlockedGO", vec2(0.0f), kCardSize);
    entry.unlockedGO = &face;
    // Larger than the card by kRim on each side, so what remains visible around the card added
    // next is a rim. It starts in kClear, as does the portrait background below; the rarity
    // colours reach the entry through raritySettings in BuildEntry.
    entry.backgroundGlow = &ui.AddDecoration(face, prefix + ".backgroundGlow", vec2(0.0f),
                                             kCardSize + vec2(2.0f * kRim), Shape::RoundedRectangle, kClear, 32.0f);
    ui.AddDecoration(face, prefix + ".card", vec2(0.0f), kCardSize, Shape::RoundedRectangle, kCard, 28.0f);
    // Two bands of the rarity colour: a strong one under the name, a faint one under the buttons.
    entry.fadeGlow1 = &ui.AddDecoration(face, prefix + ".fadeGlow1", vec2(0.0f, -kCardSize.y / 2.0f + 42.0f),
                                        vec2(kCardSize.x - 12.0f, 72.0f), Shape::RoundedRectangle,
                                        kNameBand, 24.0f);
    entry.fadeGlow2 =
        &ui.AddDecoration(face, prefix + ".fadeGlow2", vec2(0.0f, kButtonRow), vec2(kCardSize.x - 12.0f, 96.0f),
                          Shape::RoundedRectangle, kButtonBand, 24.0f);
    entry.background = &ui.AddDecoration(face, prefix + ".background", kPortraitCenter, vec2(kPortraitTile),
                                         Shape::RoundedRectangle, kClear, 30.0f);
    ui.AddDecoration(face, prefix + ".portraitShade", kPortraitCenter + vec2(0.0f, 92.0f), vec2(210.0f, 40.0f),
                     Shape::Circle, kPortraitShade);
    // Shares the tile's centre and is 24 smaller, which leaves a margin of 12 all round.
    entry.dinoImage = &ui.AddPortrait(face, prefix + ".dinoImage", kPortraitCenter, kPortraitTile - 24.0f);

    engine::Text& name =
        ui.AddLeftText(face, prefix + ".nameTMP", vec2(kInfoLeft, kNameRow), vec2(470.0f, 64.0f), 46.0f);
    entry.nameTMP = &name;
    engine::Text& level =
        ui.AddRightText(face, prefix + ".levelTMP", vec2(kInfoRight, kNameRow), vec2(200.0f, 64.0f), 44.0f);
    level.text = "Lvl 1";
    entry.levelTMP = &level;

    // Four equal columns. In each, the icon is 46 wide and centred 24 from the left edge, so it
    // covers 1 to 47; the figure starts at 56 and is column - 60 wide, so it stops 4 short of the
    // next column.
    const float column = kInfoWidth / 4.0f;
    // Holds the addresses of the entry's pointer fields, not the texts, because the texts do not
    // exist until the loop below creates them. The order must match the field names in the next
    // array and the order of the gyms.
    engine::Text** const targets[4] = {&entry.healthStatTMP, &entry.attackStatTMP, &entry.specialStatTMP,
                                       &entry.incomeStatTMP};
    const char* const fields[4] = {".healthStatTMP", ".attackStatTMP", ".specialStatTMP", ".incomeStatTMP"};
    for (int stat = 0; stat < 4; ++stat) {
        const float left = kInfoLeft + column * static_cast<float>(stat);
        // Needs at least four gyms in the content, in the order health, attack, special, income;
        // there is no bounds check here.
        const GymInfo& gym = scene.content.gyms.gyms[static_cast<std::size_t>(stat)];
        AddStatIcon(ui, face, prefix + ".statIcon" + std::to_string(stat), vec2(left + 24.0f, kStatRow), 46.0f, gym);
        engine::Text& value = ui.AddLeftText(face, prefix + fields[stat], vec2(left + 56.0f, kStatRow),
                                             vec2(column - 60.0f, 56.0f), 38.0f);
        value.text = "0";
        *targets[stat] = &value;
    }

    // The bar and its text share one centre and one size, so the figures sit in the middle of the
    // bar. A change to one has to be made to both.
    engine::Slider& xp = ui.Add<engine::Slider>(face, prefix + ".levelProgressSlider",
                                                vec2(kInfoLeft + kInfoWidth / 2.0f, kXpRow), vec2(kInfoWidth, 46.0f));
    xp.fillColor = kXpFill;
    xp.backgroundColor = kBarTrack;
    entry.levelProgressSlider = &xp;
    engine::Text& xpText = ui.AddText(face, prefix + ".levelProgressTMP", vec2(kInfoLeft + kInfoWidth / 2.0f, kXpRow),
                                      vec2(kInfoWidth, 46.0f), 32.0f);
    xpText.text = "0 / 0";
    entry.levelProgressTMP = &xpText;

    // Groups icon, bar and figures so that one SetActive call shows or hides the three together.
    engine::Image& health = ui.AddGroup(face, prefix + ".currentHealthGO",
                                        vec2(kInfoLeft + kInfoWidth / 2.0f, kHealthRow), vec2(kInfoWidth, 40.0f));
    entry.currentHealthGO = &health;
    const GymInfo& healthGym = scene.content.gyms.gyms[0];
    AddStatIcon(ui, health, prefix + ".currentHealthIcon", vec2(-kInfoWidth / 2.0f + 18.0f, 0.0f), 34.0f, healthGym);
    // Inside the group, positions run from its centre. Shifting the bar right by 22 and making it
    // 44 narrower starts it 44 from the left edge, clear of the icon that ends at 35, and still
    // ends it flush with the right edge.
    engine::Slider& healthSlider = ui.Add<engine::Slider>(health, prefix + ".currentHealthSlider", vec2(22.0f, 0.0f),
                                                          vec2(kInfoWidth - 44.0f, 30.0f));
    healthSlider.fillColor = palette::kHealth;
    healthSlider.backgroundColor = kBarTrack;
    entry.currentHealthSlider = &healthSlider;
    engine::Text& healthText =
        ui.AddText(health, prefix + ".currentHealthTMP", vec2(22.0f, 0.0f), vec2(kInfoWidth - 44.0f, 34.0f), 26.0f);
    entry.currentHealthTMP = &healthText;
    health.SetActive(false);

    // Spreads three buttons over the info width with two equal gaps; step is the distance between
    // neighbouring centres. With a width of 600 and buttons of 180, the gaps are (600 - 540) / 2 =
    // 30 and step is 210, so the centres lie 90, 300 and 510 from the left and the last button
    // ends at exactly 600.
    const float step = kEntryButtonSize.x + (kInfoWidth - 3.0f * kEntryButtonSize.x) / 2.0f;
    const float first = kInfoLeft + kEntryButtonSize.x / 2.0f;
    entry.battleButton = &AddLabelledButton(ui, face, prefix + ".battleButton", vec2(first, kButtonRow),
                                            kEntryButtonSize, kBattle, "Battle", 40.0f);
    entry.infoButton = &AddLabelledButton(ui, face, prefix + ".infoButton", vec2(first + step, kButtonRow),
                                          kEntryButtonSize, kTeal, "Info", 40.0f);
    entry.prestigeButton =
        &AddLabelledButton(ui, face, prefix + ".prestigeButton", vec2(first + 2.0f * step, kButtonRow),
                           kEntryButtonSize, kPrestige, "Prestige", 38.0f);
    // The spacing above counts this button even while it is hidden, so the other two keep their
    // places when it appears.
    entry.prestigeButton->SetActive(false);
    // The locked side is not hidden by its builder, so a freshly built card shows the egg until
    // the entry is switched over.
    face.SetActive(false);
}

// One unlock row: an icon, what to do, and what remains in large figures.
engine::Image& BuildUnlockRow(UiBuilder& ui, engine::Widget& face, const std::string& path, const char* label,
                              Shape icon, Color iconColor, const std::string& valuePath, engine::Text** value) {
    // The unlock rows of a card are all built at this same spot, so no more than one of them
    // should be active at a time.
    engine::Image& row =
        ui.AddGroup(face, path, vec2(kInfoLeft + kInfoWidth / 2.0f, kLockedRow), vec2(kInfoWidth, 96.0f));
    ui.AddDecoration(row, path + ".strip", vec2(0.0f), vec2(kInfoWidth, 96.0f), Shape::RoundedRectangle, kStrip, 24.0f);
    ui.AddDecoration(row, path + ".icon", vec2(-kInfoWidth / 2.0f + 48.0f, 0.0f), vec2(52.0f), icon, iconColor);
    AddLabel(ui, row, path + ".label", vec2(-kInfoWidth / 2.0f + 92.0f, 0.0f), vec2(300.0f, 56.0f), 38.0f, label)
        .color = palette::kText;
    // A null value asks for a row without a figure, and valuePath is then unused. Otherwise the
    // new text's address is written through the pointer before the function returns, so the caller
    // can set its text straight away.
    if (value != nullptr) {
        engine::Text& text =
            ui.AddRightText(row, valuePath, vec2(kInfoWidth / 2.0f - 28.0f, 0.0f), vec2(270.0f, 76.0f), 56.0f);
        text.color = palette::kIncome;
        *value = &text;
    }
    // Starting hidden keeps the overlapping rows from being drawn on top of each other before a
    // condition has been chosen.
    row.SetActive(false);
    return row;
}

// Fills the entry's pointers for the egg side. It has the same size and centre as the owned side,
// so the two are alternatives and one has to be hidden while the other shows.
void BuildLockedFace(UiBuilder& ui, engine::Widget& card, const std::string& prefix, DinoSelectUI& entry) {
    engine::Image& face = ui.AddGroup(card, prefix + ".lockedGO", vec2(0.0f), kCardSize);
    entry.lockedGO = &face;
    ui.AddDecoration(face, prefix + ".lockedRim", vec2(0.0f), kCardSize + vec2(2.0f * kRim), Shape::RoundedRectangle,
                     kLockedRim, 32.0f);
    ui.AddDecoration(face, prefix + ".lockedCard", vec2(0.0f), kCardSize, Shape::RoundedRectangle, kLockedCard, 28.0f);
    ui.AddDecoration(face, prefix + ".eggTile", kPortraitCenter, vec2(kPortraitTile), Shape::RoundedRectangle, kEggTile,
                     30.0f);
    ui.AddDecoration(face, prefix + ".eggShadow", kPortraitCenter + vec2(0.0f, 104.0f), vec2(150.0f, 30.0f),
                     Shape::Circle, kEggShadow);
    engine::Image& egg = ui.AddDecoration(face, prefix + ".eggImage", kPortraitCenter + vec2(0.0f, 4.0f),
                                          vec2(160.0f, 206.0f), shapes::kEgg, kEggSilhouette);
    // The egg rocks about its base.
    egg.pivot = vec2(0.5f, 0.92f);
    // Moving the pivot from the middle (0.5) to 0.92 of the height would lift the egg by 0.42 of
    // its 206 units, about 86.5. Adding the same amount to y puts it back where it was placed. A
    // new egg height or pivot must be changed here too.
    egg.localPosition.y += 206.0f * 0.42f;
    entry.eggImage = &egg;
    // The animation acts on the same image whose pivot was moved above, which is what makes it
    // turn about the base.
    entry.eggAnim.target = &egg;
    // A sibling of the egg, not its child, so a transform applied to the egg alone does not carry
    // the mark along; the entry receives a separate pointer to it.
    engine::Text& mark =
        ui.AddText(face, prefix + ".questionMark", kPortraitCenter + vec2(0.0f, 8.0f), vec2(120.0f), 104.0f);
    mark.text = "?";
    mark.color = kQuestionMark;
    mark.outlineWidth = 0.0f;
    // The egg's "?" is printed on it.
    mark.layout.drawnOver = &egg;
    entry.questionMark = &mark;

    engine::Text& title =
        ui.AddLeftText(face, prefix + ".lockedTitle", vec2(kInfoLeft, kNameRow), vec2(kInfoWidth, 64.0f), 46.0f);
    title.text = "Mystery egg";
    title.color = kLockedTitle;

    entry.gymLevelUnlockGO =
        &BuildUnlockRow(ui, face, prefix + ".gymLevelUnlockGO", "Reach gym level", Shape::Star, palette::kIncome,
                        prefix + ".gymLevelsRemainingTMP", &entry.gymLevelsRemainingTMP);
    // The row builder has just set this pointer, since it was passed its address; this line cannot
    // move above the call.
    entry.gymLevelsRemainingTMP->text = "1";
    entry.playTimeUnlockGO =
        &BuildUnlockRow(ui, face, prefix + ".playTimeUnlockGO", "Play for", Shape::Ring, kPlayTimeIcon,
                        prefix + ".playTimeRemainingTMP", &entry.playTimeRemainingTMP);
    entry.playTimeRemainingTMP->text = "00h00m";
    entry.battlesUnlockGO =
        &BuildUnlockRow(ui, face, prefix + ".battlesUnlockGO", "Win battles", Shape::Star, palette::kHealth,
                        prefix + ".battlesRemainingTMP", &entry.battlesRemainingTMP);
    entry.battlesRemainingTMP->text = "0";
    entry.unknownUnlockGO =
        &BuildUnlockRow(ui, face, prefix + ".unknownUnlockGO", "Keep training...", Shape::Circle, kMuted, "", nullptr);
    engine::Text& unknown = ui.AddRightText(*entry.unknownUnlockGO, prefix + ".unknownUnlockGO.value",
                                            vec2(kInfoWidth / 2.0f - 28.0f, 0.0f), vec2(200.0f, 76.0f), 56.0f);
    unknown.text = "???";
    unknown.color = kMuted;

    // Covers the area of the unlock rows, 20 lower than their centre, so it is meant to take their
    // place and not to stand beside them. It starts hidden like they do.
    engine::Button& hatch =
        AddLabelledButton(ui, face, prefix + ".hatchButton", vec2(kInfoLeft + kInfoWidth / 2.0f, kLockedRow + 20.0f),
                          vec2(440.0f, 120.0f), kHatch, "Hatch!", 60.0f);
    hatch.SetActive(false);
    entry.hatchButton = &hatch;
}

// The index becomes part of every widget path of the card, which keeps the paths of different
// cards apart. centerY is measured from the top of the scroll content. The returned component
// lives on the card, so the reference is good for as long as the card exists.
DinoSelectUI& BuildEntry(Scene& scene, UiBuilder& ui, engine::Widget& content, int index, float centerY) {
    const std::string prefix = "dinoUI.dinoSelectUIs." + std::to_string(index);
    engine::Image& card = ui.AddGroup(content, prefix, vec2(0.0f, centerY), kCardSize);
    DinoSelectUI& entry = card.AddComponent<DinoSelectUI>(scene);
    const auto& rarities = scene.content.dinosaurs.rarityColours;
    // Stops at the shorter of the two lists: with five slots and three colours, the first three
    // slots are set and the other two keep their defaults, while surplus colours are ignored.
    for (std::size_t r = 0; r < entry.raritySettings.size() && r < rarities.size(); ++r) {
        entry.raritySettings[r] = RaritySettings{rarities[r].glow, rarities[r].background};
    }
    BuildOwnedFace(scene, ui, card, prefix, entry);
    BuildLockedFace(ui, card, prefix, entry);
    return entry;
}

// The button lives on the gym canvas and not on the menu's panel, so it does not move with the
// panel; the menu still holds the pointers to it and its badges. manager.gymCanvas must be set
// before this runs.
void BuildMenuButton(UiBuilder& ui, UIManager& manager, DinoUI& view) {
    engine::Button& button = ui.AddButton(*manager.gymCanvas, "dinoUI.dinoButton", kMenuButtonCenter, kMenuButtonSize,
                                          kTeal, kMenuButtonSize.y / 2.0f);
    view.dinoButton = &button;
    ui.AddDecoration(button, "dinoUI.dinoButton.egg", vec2(-kMenuButtonSize.x / 2.0f + 70.0f, 0.0f), vec2(60.0f, 78.0f),
                     shapes::kEgg, palette::kSand);
    ui.AddText(button, "dinoUI.dinoButton.label", vec2(18.0f, 0.0f), vec2(440.0f, 100.0f), 52.0f).text = "DINOSAURS";

    // The badges sit on the button's upper edge: an egg to hatch on the left, a prestige on the right.
    engine::Image& eggBadge = ui.AddDecoration(
        button, "dinoUI.eggReadyGO", vec2(kMenuButtonSize.x / 2.0f - 118.0f, -kMenuButtonSize.y / 2.0f + 8.0f),
        vec2(64.0f), Shape::Circle, palette::kIncome);
    ui.AddDecoration(eggBadge, "dinoUI.eggReadyGO.egg", vec2(0.0f, 2.0f), vec2(32.0f, 42.0f), shapes::kEgg,
                     palette::kText);
    // Each badge has a fixed place, so one can show without the other. Their centres are 118 and
    // 40 from the button's right edge and they are 64 wide, which leaves 14 between them.
    eggBadge.SetActive(false);
    view.eggReadyGO = &eggBadge;
    engine::Image& prestigeBadge = ui.AddDecoration(
        button, "dinoUI.prestigeReadyGO", vec2(kMenuButtonSize.x / 2.0f - 40.0f, -kMenuButtonSize.y / 2.0f + 8.0f),
        vec2(64.0f), Shape::Circle, kBadgeRed);
    ui.AddText(prestigeBadge, "dinoUI.prestigeReadyGO.mark", vec2(0.0f), vec2(64.0f), 46.0f).text = "!";
    prestigeBadge.SetActive(false);
    view.prestigeReadyGO = &prestigeBadge;
}

// Positions here run from the panel's top left corner, because BuildDinoMenu sets the panel's
// pivot to zero, unlike on the cards, where they run from the centre.
void BuildPanelHeader(UiBuilder& ui, engine::Widget& panel, DinoUI& view) {
    // The 28 extra units of height go above the panel: the strip runs from -28 to kHeaderHeight.
    // That pushes the rounded top corners up past the edge while the lower ones stay in view.
    engine::Image& header =
        ui.AddDecoration(panel, "dinoUI.header", vec2(kCanvasWidth / 2.0f, kHeaderHeight / 2.0f - 14.0f),
                         vec2(kCanvasWidth, kHeaderHeight + 28.0f), Shape::RoundedRectangle,
                         palette::kPanel.WithAlpha(1.0f), palette::kPanelCorner);
    (void)header;
    ui.AddDecoration(panel, "dinoUI.titleEgg", vec2(70.0f, 84.0f), vec2(62.0f, 80.0f), shapes::kEgg, palette::kSand);
    ui.AddLeftText(panel, "dinoUI.title", vec2(122.0f, 84.0f), vec2(420.0f, 90.0f), 64.0f).text = "Dinosaurs";

    // Built without a label on purpose of ownership: BuildPrestigeScreen adds it and keeps its
    // pointer in PrestigeUI. The button must therefore exist, and prestigeAllGO be set, before
    // that function runs.
    engine::Button& prestigeAll =
        ui.AddButton(panel, "dinoUI.prestigeAllGO", vec2(660.0f, 84.0f), vec2(300.0f, 104.0f), kPrestige, 52.0f);
    prestigeAll.SetActive(false);
    view.prestigeAllGO = &prestigeAll;

    view.backButton = &AddLabelledButton(ui, panel, "dinoUI.backButton", vec2(956.0f, 84.0f), vec2(196.0f, 104.0f),
                                         kGrey, "Back", 44.0f);
}

// A row of a details table: the stat's icon and name on a strip, with up to two figures on the right.
struct RowFigure {
    std::string path;
    // Address of the pointer to fill, not of the text itself. Null leaves the column out, and path
    // is then unused.
    engine::Text** field = nullptr;
};

// Shared by the info table and the prestige gains, so a change of offset here shifts both. At a
// width of 840 the name covers -320 to -60, the middle figure -50 to 170 and the right one 190 to
// 390, measured from the row's centre.
void BuildStatRow(Scene& scene, UiBuilder& ui, engine::Widget& parent, const std::string& path, int stat, float y,
                  float width, const RowFigure& middle, const RowFigure& right) {
    const GymInfo& gym = scene.content.gyms.gyms[static_cast<std::size_t>(stat)];
    engine::Image& row =
        ui.AddDecoration(parent, path, vec2(0.0f, y), vec2(width, 88.0f), Shape::RoundedRectangle, kStrip, 24.0f);
    AddStatIcon(ui, row, path + ".icon", vec2(-width / 2.0f + 52.0f, 0.0f), 56.0f, gym);
    engine::Text& name =
        ui.AddLeftText(row, path + ".name", vec2(-width / 2.0f + 100.0f, 0.0f), vec2(260.0f, 60.0f), 40.0f);
    name.text = kStatNames[stat];
    name.face = engine::FontFace::Condensed;
    if (middle.field != nullptr) {
        engine::Text& text =
            ui.AddRightText(row, middle.path, vec2(width / 2.0f - 250.0f, 0.0f), vec2(220.0f, 60.0f), 42.0f);
        text.color = kGain;
        *middle.field = &text;
    }
    if (right.field != nullptr) {
        engine::Text& text =
            ui.AddRightText(row, right.path, vec2(width / 2.0f - 30.0f, 0.0f), vec2(200.0f, 60.0f), 44.0f);
        *right.field = &text;
    }
}

// A dimmed full-screen overlay that swallows presses, holding a panel card; returns the card.
engine::Image& BuildOverlayCard(UiBuilder& ui, engine::Canvas& canvas, const std::string& overlayPath,
                                const std::string& cardPath, vec2 cardSize, engine::Widget*& overlayField) {
    engine::Image& overlay = ui.AddFullScreenImage(canvas, overlayPath, kOverlay);
    overlay.layout.modal = true;
    engine::Image& card =
        ui.AddImage(overlay, cardPath, vec2(0.0f), cardSize, Shape::RoundedRectangle, palette::kPanel.WithAlpha(1.0f));
    card.cornerRadius = palette::kPanelCorner;
    // The caller gets two widgets: the card as the result, to put content in, and the overlay
    // through this reference, to show and hide. Since the card is the overlay's child, toggling
    // the overlay takes the dimming and the card together.
    overlayField = &overlay;
    return card;
}

// Fills an InfoScreen and links it to the menu. The component sits on a holder beside the overlay,
// so hiding infoContent leaves the component's own object active.
void BuildInfoScreen(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, DinoUI& menu) {
    engine::SceneObject& holder = canvas.AddChild<engine::SceneObject>("infoScreen");
    InfoScreen& view = holder.AddComponent<InfoScreen>(scene);
    menu.infoScreen = &view;
    view.moods = scene.content.dinosaurs.moods;

    const std::string prefix = "dinoUI.infoScreen";
    constexpr vec2 kSize{920.0f, 1260.0f};
    // The overlay is attached to the canvas and not to the sliding panel, so it stays in place
    // when the panel moves, although its paths begin with the menu's name.
    engine::Image& card =
        BuildOverlayCard(ui, canvas, prefix + ".infoContent", prefix + ".card", kSize, view.infoContent);

    ui.AddDecoration(card, prefix + ".portraitTile", vec2(0.0f, -430.0f), vec2(300.0f), Shape::RoundedRectangle,
                     kPortraitBacking, 36.0f);
    view.dinoImage = &ui.AddPortrait(card, prefix + ".dinoImage", vec2(0.0f, -430.0f), 276.0f);
    view.dinoName = &ui.AddText(card, prefix + ".dinoName", vec2(0.0f, -236.0f), vec2(840.0f, 80.0f), 60.0f);
    engine::Text& level =
        ui.AddText(card, prefix + ".currentLevelTMP", vec2(0.0f, -170.0f), vec2(400.0f, 60.0f), 44.0f);
    level.color = palette::kIncome;
    view.currentLevelTMP = &level;

    // The header offsets below, 250 and 30 from the right edge, repeat those in BuildStatRow. With
    // 840 the right edges fall at 170 and 390 in both places; changing one without the other puts
    // the headers out of line with their figures.
    constexpr float kRowWidth = 840.0f;
    // Headers right-aligned over their columns of figures.
    for (const auto& [field, label, right] : {std::tuple{".factorHeader", "Factor", kRowWidth / 2.0f - 250.0f},
                                              std::tuple{".statHeader", "Stat", kRowWidth / 2.0f - 30.0f}}) {
        engine::Text& header = ui.AddRightText(card, prefix + field, vec2(right, -96.0f), vec2(200.0f, 50.0f), 34.0f);
        header.face = engine::FontFace::Condensed;
        header.color = kMuted;
        header.text = label;
    }
    // These four arrays run in the order of kStatNames. The first two hold addresses of the view's
    // fields, which BuildStatRow fills when it creates the texts.
    engine::Text** const factors[4] = {&view.healthScalingTMP, &view.attackScalingTMP, &view.specialScalingTMP,
                                       &view.incomeScalingTMP};
    engine::Text** const values[4] = {&view.healthValueTMP, &view.attackValueTMP, &view.specialValueTMP,
                                      &view.incomeValueTMP};
    const char* const factorFields[4] = {".healthScalingTMP", ".attackScalingTMP", ".specialScalingTMP",
                                         ".incomeScalingTMP"};
    const char* const valueFields[4] = {".healthValueTMP", ".attackValueTMP", ".specialValueTMP", ".incomeValueTMP"};
    for (int stat = 0; stat < 4; ++stat) {
        // The row centres are -30, 74, 178 and 282. At 88 high that leaves 16 between rows, and
        // the last one ends at 326, above the mood strip that starts at 360.
        BuildStatRow(scene, ui, card, prefix + ".row" + std::to_string(stat), stat,
                     -30.0f + 104.0f * static_cast<float>(stat), kRowWidth,
                     RowFigure{prefix + factorFields[stat], factors[stat]},
                     RowFigure{prefix + valueFields[stat], values[stat]});
    }
    ui.AddDecoration(card, prefix + ".moodStrip", vec2(0.0f, 420.0f), vec2(kRowWidth, 120.0f), Shape::RoundedRectangle,
                     kMoodStrip, 30.0f);
    engine::Text& mood =
        ui.AddText(card, prefix + ".currentMoodTMP", vec2(0.0f, 420.0f), vec2(kRowWidth - 40.0f, 110.0f), 42.0f);
    mood.face = engine::FontFace::Condensed;
    mood.color = palette::kSand;
    view.currentMoodTMP = &mood;
    view.cancelButton = &AddLabelledButton(ui, card, prefix + ".cancelButton", vec2(0.0f, 550.0f), vec2(380.0f, 104.0f),
                                           kGrey, "Close", 46.0f);
    // Hides the overlay, and with it the whole card, until the screen is asked for.
    view.infoContent->SetActive(false);
}

// Builds the view for a single dinosaur. Its group has the card's size and centre, so positions
// inside it equal positions on the card. It is left active while the view for all is hidden, which
// makes this one the dialog's initial state.
void BuildPrestigeOneView(Scene& scene, UiBuilder& ui, engine::Widget& card, const std::string& prefix, vec2 size,
                          PrestigeUI& view) {
    engine::Image& group = ui.AddGroup(card, prefix + ".prestigeOneGO", vec2(0.0f), size);
    view.prestigeOneGO = &group;
    ui.AddText(group, prefix + ".prestigeOneGO.title", vec2(0.0f, -540.0f), vec2(840.0f, 90.0f), 64.0f).text =
        "Prestige";
    ui.AddDecoration(group, prefix + ".portraitTile", vec2(0.0f, -370.0f), vec2(240.0f), Shape::RoundedRectangle,
                     kPortraitBacking, 32.0f);
    view.dinoImage = &ui.AddPortrait(group, prefix + ".dinoImage", vec2(0.0f, -370.0f), 220.0f);
    view.dinoNameTMP = &ui.AddText(group, prefix + ".dinoNameTMP", vec2(0.0f, -216.0f), vec2(840.0f, 70.0f), 50.0f);

    constexpr float kRowWidth = 840.0f;
    engine::Image& levelRow = ui.AddDecoration(group, prefix + ".levelRow", vec2(0.0f, -120.0f), vec2(kRowWidth, 88.0f),
                                               Shape::RoundedRectangle, kStrip, 24.0f);
    AddLabel(ui, levelRow, prefix + ".levelRow.label", vec2(-kRowWidth / 2.0f + 30.0f, 0.0f), vec2(300.0f, 60.0f),
             40.0f, "Level");
    view.currentLevelTMP = &ui.AddRightText(levelRow, prefix + ".currentLevelTMP", vec2(kRowWidth / 2.0f - 30.0f, 0.0f),
                                            vec2(200.0f, 60.0f), 46.0f);
    engine::Image& maxRow = ui.AddDecoration(group, prefix + ".maxLevelRow", vec2(0.0f, -20.0f), vec2(kRowWidth, 88.0f),
                                             Shape::RoundedRectangle, kStrip, 24.0f);
    AddLabel(ui, maxRow, prefix + ".maxLevelRow.label", vec2(-kRowWidth / 2.0f + 30.0f, 0.0f), vec2(300.0f, 60.0f),
             40.0f, "Max level");
    // Reads as "current > next" from left to right: the current maximum is right-aligned at 220,
    // the arrow is centred at 255 and the next maximum is right-aligned at 390, in line with the
    // level above.
    view.currentMaxLevelTMP = &ui.AddRightText(maxRow, prefix + ".currentMaxLevelTMP",
                                               vec2(kRowWidth / 2.0f - 200.0f, 0.0f), vec2(140.0f, 60.0f), 46.0f);
    ui.AddText(maxRow, prefix + ".maxLevelRow.arrow", vec2(kRowWidth / 2.0f - 165.0f, 0.0f), vec2(60.0f, 60.0f), 46.0f)
        .text = ">";
    engine::Text& next = ui.AddRightText(maxRow, prefix + ".nextMaxLevelTMP", vec2(kRowWidth / 2.0f - 30.0f, 0.0f),
                                         vec2(110.0f, 60.0f), 46.0f);
    next.color = kGain;
    view.nextMaxLevelTMP = &next;

    AddLabel(ui, group, prefix + ".gainsHeader", vec2(-kRowWidth / 2.0f, 76.0f), vec2(kRowWidth, 50.0f), 36.0f,
             "Every factor grows by");
    engine::Text** const gains[4] = {&view.healthValueDiffTMP, &view.attackValueDiffTMP, &view.specialValueDiffTMP,
                                     &view.incomeValueDiffTMP};
    const char* const gainFields[4] = {".healthValueDiffTMP", ".attackValueDiffTMP", ".specialValueDiffTMP",
                                       ".incomeValueDiffTMP"};
    for (int stat = 0; stat < 4; ++stat) {
        // The empty RowFigure leaves out the middle column, so just the gain is shown. The rows
        // are centred at 150, 242, 334 and 426; the last ends at 470, 18 above the buttons, so
        // there is little room for a larger pitch. The recolouring that follows relies on this
        // call having set the pointer.
        BuildStatRow(scene, ui, group, prefix + ".gainRow" + std::to_string(stat), stat,
                     150.0f + 92.0f * static_cast<float>(stat), kRowWidth, RowFigure{},
                     RowFigure{prefix + gainFields[stat], gains[stat]});
        (*gains[stat])->color = kGain;
    }
    // Pairs with the cancel button that BuildPrestigeScreen puts on the card at -210: cancel
    // covers -400 to -20 and this one 20 to 400.
    view.confirmOneButton = &AddLabelledButton(ui, group, prefix + ".confirmOneButton", vec2(210.0f, 540.0f),
                                               vec2(380.0f, 104.0f), kPrestige, "Prestige!", 46.0f);
}

// Builds the alternative to the single view in the same area of the card. The titles and confirm
// buttons of the two coincide, so exactly one group should be active while the dialog is open.
void BuildPrestigeAllView(UiBuilder& ui, engine::Widget& card, const std::string& prefix, vec2 size, PrestigeUI& view) {
    engine::Image& group = ui.AddGroup(card, prefix + ".prestigeAllGO", vec2(0.0f), size);
    view.prestigeAllGO = &group;
    ui.AddText(group, prefix + ".prestigeAllGO.title", vec2(0.0f, -540.0f), vec2(840.0f, 90.0f), 64.0f).text =
        "Prestige all";
    ui.AddDecoration(group, prefix + ".prestigeAllGO.star", vec2(0.0f, -280.0f), vec2(300.0f), Shape::Star,
                     palette::kIncome);
    engine::Text& body =
        ui.AddText(group, prefix + ".prestigeAllGO.body", vec2(0.0f, 40.0f), vec2(800.0f, 260.0f), 44.0f);
    body.face = engine::FontFace::Condensed;
    body.text =
        "Every dinosaur at its maximum level starts again at level 1, with bigger factors and a higher maximum.";
    view.confirmAllButton = &AddLabelledButton(ui, group, prefix + ".confirmAllButton", vec2(210.0f, 540.0f),
                                               vec2(380.0f, 104.0f), kPrestige, "Prestige!", 46.0f);
    // Without this both views would be drawn on top of each other, with two confirm buttons in one
    // place.
    group.SetActive(false);
}

// Over everything of the menu, taking no press: a star, its ring and burst, the stars counted up.
void BuildPrestigeFlourish(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, PrestigeUI& view) {
    const std::string prefix = "dinoUI.prestigeFlourish";
    engine::Image& backdrop = ui.AddFullScreenImage(canvas, prefix, kFlourishBackdrop);
    backdrop.SetBlocksPointer(false);
    backdrop.layout.modal = true;
    // Unlike the two dialogs, the component sits on the very node it shows, so root and backdrop
    // point to the same object.
    PrestigeFlourish& flourish = backdrop.AddComponent<PrestigeFlourish>(scene);
    flourish.root = &backdrop;
    flourish.backdrop = &backdrop;
    constexpr vec2 kStarAt{0.0f, -140.0f};
    flourish.ring = &ui.AddDecoration(backdrop, prefix + ".ring", kStarAt, vec2(300.0f), Shape::Ring, kFlourishRing);
    flourish.ring->thickness = 14.0f;
    // A tiny group that serves as the origin of the burst. The stars start at zero inside it, so a
    // star's local position is its distance from the centre of the big star.
    engine::Image& burst = ui.AddGroup(backdrop, prefix + ".burst", kStarAt, vec2(1.0f));
    // flourish.burst must have room for kBurstStars pointers. Colours alternate, with even indices
    // in the income colour and odd ones in the text colour.
    for (int i = 0; i < PrestigeFlourish::kBurstStars; ++i) {
        engine::Image& star = ui.AddDecoration(burst, prefix + ".burst" + std::to_string(i), vec2(0.0f), vec2(64.0f),
                                               Shape::Star, i % 2 == 0 ? palette::kIncome : palette::kText);
        // They fly out over the title and the count on purpose.
        star.layout.drawnOver = &backdrop;
        flourish.burst[static_cast<std::size_t>(i)] = &star;
    }
    flourish.bigStar = &ui.AddDecoration(backdrop, prefix + ".star", kStarAt, vec2(280.0f), Shape::Star, palette::kIncome);
    // The burst sets off from under it.
    flourish.bigStar->layout.drawnOver = &burst;
    engine::Text& title = ui.AddText(backdrop, prefix + ".title", vec2(0.0f, 110.0f), vec2(900.0f, 90.0f), 72.0f);
    title.text = "PRESTIGE!";
    title.color = palette::kIncome;
    title.outlineWidth = 4.0f;
    flourish.title = &title;
    engine::Text& count = ui.AddText(backdrop, prefix + ".count", vec2(0.0f, 220.0f), vec2(600.0f, 90.0f), 72.0f);
    count.outlineWidth = 4.0f;
    // Reserves space up front so that short figures can be rewritten during the count without
    // allocating again.
    count.text.reserve(16);
    flourish.countTMP = &count;
    backdrop.SetActive(false);
    view.flourish = &flourish;
}

// Expects a menu whose header is already built, because the last step dereferences
// menu.prestigeAllGO. Like the info screen, the component sits on a holder of its own and stays
// active while its overlay is hidden.
void BuildPrestigeScreen(Scene& scene, UiBuilder& ui, engine::Canvas& canvas, DinoUI& menu) {
    engine::SceneObject& holder = canvas.AddChild<engine::SceneObject>("prestigeUI");
    PrestigeUI& view = holder.AddComponent<PrestigeUI>(scene);
    menu.prestigeUI = &view;

    const std::string prefix = "dinoUI.prestigeUI";
    constexpr vec2 kSize{920.0f, 1260.0f};
    engine::Image& card =
        BuildOverlayCard(ui, canvas, prefix + ".prestigeContentGO", prefix + ".card", kSize, view.prestigeContentGO);
    BuildPrestigeOneView(scene, ui, card, prefix, kSize, view);
    BuildPrestigeAllView(ui, card, prefix, kSize, view);
    // Placed on the card and not in either view's group, so the same button serves both views.
    view.cancelButton = &AddLabelledButton(ui, card, prefix + ".cancelButton", vec2(-210.0f, 540.0f),
                                           vec2(380.0f, 104.0f), kGrey, "Cancel", 46.0f);
    view.prestigeContentGO->SetActive(false);

    // Added to the canvas after the dialog's overlay so that it lies over it. It is not a child of
    // the overlay, so it can play after the dialog has been hidden.
    BuildPrestigeFlourish(scene, ui, canvas, view);

    // The label of the menu's prestige-all button belongs to this screen.
    engine::Text& label =
        ui.AddText(*menu.prestigeAllGO, prefix + ".prestigeAllButtonTMP", vec2(0.0f), menu.prestigeAllGO->size, 44.0f);
    // As a child of the header's button, the label shows and hides with that button, even though
    // PrestigeUI holds the pointer to it.
    label.text = "Prestige 0";
    view.prestigeAllButtonTMP = &label;
}

}  // namespace

// Needs manager.dinoCanvas and manager.gymCanvas to be set; both are dereferenced without a check.
// Sets manager.dinoUI and fills the menu's fields from the top down, so each helper finds the
// widgets it builds on.
void BuildDinoMenu(Scene& scene, UiBuilder& ui, UIManager& manager) {
    engine::Canvas& canvas = *manager.dinoCanvas;
    engine::SceneObject& startPoint = canvas.AddChild<engine::SceneObject>("dinoUIStartPoint");
    // Marks the panel's resting place one screen height down. The panel below is created at the
    // same height, so the menu starts just under the visible area.
    startPoint.localPosition = glm::vec3(0.0f, kCanvasHeight, 0.0f);

    // The panel is the node that slides; it blocks every press meant for the gym below.
    engine::Image& panel = ui.AddImage(canvas, "dinoUI", vec2(0.0f, kCanvasHeight), vec2(kCanvasWidth, kCanvasHeight),
                                       Shape::Rectangle, kMenuBackground);
    // With the pivot at the top left, the panel's position is that corner and its children use
    // coordinates from 0 to the canvas size. The header and scroll view positions depend on this.
    panel.pivot = vec2(0.0f);
    panel.layout.modal = true;
    DinoUI& view = panel.AddComponent<DinoUI>(scene);
    manager.dinoUI = &view;
    view.dinoCanvas = &canvas;
    view.dinoUIStartPoint = &startPoint;
    BuildMenuButton(ui, manager, view);
    BuildPanelHeader(ui, panel, view);

    // The pivot at the middle of the top edge lets the view hang down from kListTop to
    // kListBottom, and puts x = 0 on the centre line, where the cards are placed.
    engine::ScrollView& scroll =
        ui.Add<engine::ScrollView>(panel, "dinoUI.dinoScrollRect", vec2(kCanvasWidth / 2.0f, kListTop),
                                   vec2(kCanvasWidth, kListBottom - kListTop), vec2(0.5f, 0.0f));
    view.dinoScrollRect = &scroll;
    const std::size_t count = scene.content.dinosaurs.dinosaurs.size();
    const float pitch = kCardSize.y + kCardGap;
    // One pitch per card counts a gap after the last card as well, so one gap is taken off again.
    // With cards of 300, gaps of 20, padding of 30 and three cards: 60 + 3 * 320 - 20 = 1000.
    const float contentHeight = 2.0f * kListPadding + pitch * static_cast<float>(count) - kCardGap;
    scroll.contentHeight = contentHeight;
    engine::Image& content =
        ui.AddGroup(scroll, "dinoUI.scrollRectContentTrans", vec2(0.0f), vec2(kCanvasWidth, contentHeight));
    // Pivot at the top, so y = 0 is the upper edge of the content. contentTop, set to zero below,
    // records that position and must agree with where the group was placed.
    content.pivot = vec2(0.5f, 0.0f);
    view.scrollRectContentTrans = &content;
    view.contentTop = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // With the same sample numbers the centres are 180, 500 and 820; the last card ends at
        // 970, which leaves the lower padding of 30.
        const float centerY = kListPadding + kCardSize.y / 2.0f + pitch * static_cast<float>(i);
        // Cards are added in content order, so position i in dinoSelectUIs belongs to dinosaur i.
        // The list stores pointers to components that live on the cards.
        view.dinoSelectUIs.push_back(&BuildEntry(scene, ui, content, static_cast<int>(i), centerY));
    }

    // The dialogs come after the panel on the same canvas so that they cover it.
    BuildInfoScreen(scene, ui, canvas, view);
    BuildPrestigeScreen(scene, ui, canvas, view);
}

}  // namespace tarvokan
