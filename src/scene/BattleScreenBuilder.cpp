/*
 * Builds the widgets of the battle screen and the separate battle choice panel, and hands their
 * pointers to the components that run them. BuildBattleScreen makes one root image on the canvas
 * the UIManager already holds, and the helpers hang their parts under it and fill the BattleUI
 * fields as they go. Parts that appear only at certain moments, such as the fight-start word or
 * the result card, are built here and left inactive, so showing them later is a matter of
 * switching them on. The manager's battle canvas must exist before the call. Positions directly
 * under the root are canvas coordinates; deeper ones are measured from the parent's centre.
 */
#include "scene/BattleScreenBuilder.h"
#include "ui/Shapes.h"

#include <memory>
#include <string>

#include "battles/AbilityUI.h"
#include "battles/BattleCompleteUI.h"
#include "battles/BattleScreenLink.h"
#include "battles/BattleSelectUI.h"
#include "battles/BattleUI.h"
#include "battles/DamagePopup.h"
#include "scene/LayoutKinds.h"
#include "battles/PotionUI.h"
#include "battles/PreviewHealthBar.h"
#include "scene/Palette.h"

namespace tarvokan {

namespace {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

using engine::Color;
using engine::Shape;
using glm::vec2;

// Full-screen holders are placed here because their pivot is their middle; their children then
// count from the centre of the screen, with negative y upwards.
constexpr vec2 kCanvasCenter{kCanvasWidth / 2.0f, kCanvasHeight / 2.0f};
constexpr vec2 kFullCanvas{kCanvasWidth, kCanvasHeight};
constexpr float kPanelWidth = 1040.0f;

// The enemy on top, then the arena left clear, then the player and the controls at the bottom.
constexpr vec2 kEnemyPanelCenter{kCanvasWidth / 2.0f, 125.0f};
// With the centre above, the panel covers y 30 to 220. The player's panel covers 1287 to 1457 and
// the controls 1480 to 1910, so the arena shows between 220 and 1287. The battle camera's spots
// are chosen for that gap, so moving a panel means checking them too.
constexpr vec2 kEnemyPanelSize{kPanelWidth, 190.0f};
constexpr vec2 kPlayerPanelCenter{kCanvasWidth / 2.0f, 1372.0f};
constexpr vec2 kPlayerPanelSize{kPanelWidth, 170.0f};
constexpr vec2 kControlsCenter{kCanvasWidth / 2.0f, 1695.0f};
constexpr vec2 kControlsSize{kPanelWidth, 430.0f};

// Inside a combatant's panel, measured from its centre.
constexpr float kPanelInset = 490.0f;
// As wide as twice kPanelInset, so the bar's ends line up with the outer edges of the name and the
// level. The panel is 1040 wide, which leaves 30 on either side.
constexpr vec2 kBarSize{980.0f, 60.0f};

// Spans x 90 to 770. The icon, 60 wide around x 52, ends at 82, and the potions begin at 855, so
// neither touches the bar.
constexpr vec2 kEnergyBarCenter{430.0f, 1535.0f};
constexpr vec2 kEnergyBarSize{680.0f, 40.0f};
constexpr vec2 kEnergyIconCenter{52.0f, 1535.0f};

// Slot centres fall at x 150, 390 and 630. At 210 wide they leave gaps of 30, and the last ends at
// 735, short of the potion column. A fourth at 870 would run into the potions.
constexpr float kAbilityRow = 1722.0f;
constexpr float kAbilityFirstX = 150.0f;
constexpr float kAbilityStep = 240.0f;
constexpr float kAbilitySize = 210.0f;
constexpr float kAbilityCorner = 36.0f;
constexpr int kAbilitySlots = 3;

// Potion centres fall at y 1563, 1700 and 1837. At 120 tall they leave gaps of 17 and fill y 1503
// to 1897, just inside the controls panel's 1480 to 1910.
constexpr float kPotionColumn = 915.0f;
constexpr float kPotionFirstY = 1563.0f;
constexpr float kPotionStep = 137.0f;
constexpr float kPotionSize = 120.0f;
constexpr float kPotionCorner = 28.0f;

// Also feeds the tween reserve below: 3 * 12 + 8 + 2 + 1 + 6 + 2 makes 55, doubled to 110. Raising
// this count raises the reserve with it.
constexpr int kPopupPreload = 12;
// Tweens the battle screen can run at once: three per popup, four per health bar, two on the counter,
// one on the energy bar, two per ability shine, the fight-start word and the complete card.
constexpr int kScreenTweens = 3 * kPopupPreload + 2 * 4 + 2 + 1 + 2 * kAbilitySlots + 2;
// Room as large again for the rest of a battle frame (click rings, figures), so a fight never grows the
// tween slots mid-battle.
constexpr int kBattleFrameTweens = 2 * kScreenTweens;
constexpr float kCardCorner = palette::kPanelCorner;

// White at zero alpha: the widget exists and takes its place in the layout but paints nothing.
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kTrack = Color::FromHex(0x10201a, 0.7f);
// The back bar: what a pending hit is about to take away, lighter than the health in front of it.
constexpr Color kPendingHealth = Color::FromHex(0xfde2e4);
constexpr Color kEnergy = Color::FromHex(0x4cc9f0);
constexpr Color kShade = Color::FromHex(0x0b1612, 0.6f);
constexpr Color kLocked = Color::FromHex(0x10201a, 0.9f);
constexpr Color kLockGrey = Color::FromHex(0x8d99ae);
constexpr Color kButtonGreen = palette::kActionButton;
constexpr Color kButtonGrey = Color::FromHex(0x6c757d);
constexpr Color kDim = Color{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kRewardStrip = Color::FromHex(0x10201a, 0.35f);
constexpr Color kEnergyPotion = Color::FromHex(0x3a86ff);
constexpr Color kDefeat = Color::FromHex(0xff4d4d);

// A rounded card in the shared corner radius. It sits on the battle screen for the combatants and
// the controls, and also serves as the card of both menus.
engine::Image& AddPanel(UiBuilder& ui, engine::Widget& parent, const std::string& path, vec2 center, vec2 size,
                        Color color = palette::kPanel) {
    engine::Image& panel = ui.AddImage(parent, path, center, size, Shape::RoundedRectangle, color);
    panel.cornerRadius = kCardCorner;
    return panel;
}

// Fills its parent and starts full. A radius of half the height gives the bar round ends whatever
// its size.
engine::Slider& AddBarSlider(UiBuilder& ui, engine::Widget& parent, const std::string& path, vec2 size,
                             Color background, Color fill) {
    engine::Slider& slider = ui.Add<engine::Slider>(parent, path, vec2(0.0f), size);
    slider.backgroundColor = background;
    slider.fillColor = fill;
    slider.cornerRadius = size.y / 2.0f;
    slider.value = 1.0f;
    return slider;
}

// A combatant's block: name on the left, level on the right, the preview health bar under them.
PreviewHealthBar& BuildCombatantPanel(Scene& scene, UiBuilder& ui, engine::Widget& content, const std::string& who,
                                      vec2 center, vec2 size, engine::Text*& nameTMP, engine::Text*& levelTMP) {
    // The name row hangs from the panel's top and the bar stands on its bottom with a margin of
    // 24, so both panel heights work. For the enemy's 190 the row is at -47 and the bar at 41; for
    // the player's 170 they are at -37 and 31.
    engine::Image& panel = AddPanel(ui, content, "battleUI." + who + "Panel", center, size);
    const float nameRow = -size.y / 2.0f + 48.0f;
    // The name's 640 and the level's 300 add up to 940 of the 980 between the insets, so the two
    // boxes keep 40 apart.
    engine::Text& name =
        ui.AddLeftText(panel, "battleUI." + who + "NameTMP", vec2(-kPanelInset, nameRow), vec2(640.0f, 70.0f), 52.0f);
    nameTMP = &name;
    engine::Text& level =
        ui.AddRightText(panel, "battleUI." + who + "LevelTMP", vec2(kPanelInset, nameRow), vec2(300.0f, 70.0f), 44.0f);
    level.color = palette::kIncome;
    levelTMP = &level;

    const std::string barPath = "battleUI." + who + "HealthBar";
    engine::Image& barGroup =
        ui.AddGroup(panel, barPath, vec2(0.0f, size.y / 2.0f - 24.0f - kBarSize.y / 2.0f), kBarSize);
    PreviewHealthBar& bar = barGroup.AddComponent<PreviewHealthBar>(scene);
    // The back slider paints the track and the pending loss. The front one has a clear background,
    // so wherever its fill has dropped below the back's, the lighter strip shows through. Giving
    // the front a visible background would hide it.
    bar.backSlider = &AddBarSlider(ui, barGroup, barPath + ".backSlider", kBarSize, kTrack, kPendingHealth);
    bar.frontSlider = &AddBarSlider(ui, barGroup, barPath + ".frontSlider", kBarSize, kClear, palette::kHealth);
    engine::Text& health = ui.AddText(barGroup, barPath + ".healthTMP", vec2(0.0f), kBarSize, 38.0f);
    // Room for 48 characters up front, so rewriting the numbers during a fight need not allocate.
    // The other reserve calls on changing texts serve the same end.
    health.text.reserve(48);
    bar.healthTMP = &health;
    return bar;
}

// The icon is a child of the bar's group, so switching energyParentGO off hides both. For the same
// reason its canvas position is turned into an offset from the bar: 52 - 430 gives -378.
void BuildEnergyBar(UiBuilder& ui, engine::Widget& content, BattleUI& view) {
    engine::Image& group = ui.AddGroup(content, "battleUI.energyParentGO", kEnergyBarCenter, kEnergyBarSize);
    view.energyParentGO = &group;
    ui.AddDecoration(group, "battleUI.energyIcon", kEnergyIconCenter - kEnergyBarCenter, vec2(60.0f), Shape::Star,
                     kEnergy);
    engine::Slider& bar = ui.Add<engine::Slider>(group, "battleUI.energySlider", vec2(0.0f), kEnergyBarSize);
    bar.backgroundColor = kTrack;
    bar.fillColor = kEnergy;
    bar.cornerRadius = kEnergyBarSize.y / 2.0f;
    view.energySlider = &bar;
}

// The face of a slot that is still locked: a padlock drawn from a ring and a block, with the level
// text under it.
void BuildAbilityLockedFace(UiBuilder& ui, engine::Widget& slot, const std::string& path, AbilityUI& ability) {
    engine::Image& locked =
        ui.AddImage(slot, path + ".lockedGO", vec2(0.0f), vec2(kAbilitySize), Shape::RoundedRectangle, kLocked);
    locked.cornerRadius = kAbilityCorner;
    ability.lockedGO = &locked;
    engine::Image& shackle =
        ui.AddDecoration(locked, path + ".lockedGO.shackle", vec2(0.0f, -44.0f), vec2(64.0f), Shape::Ring, kLockGrey);
    shackle.thickness = 10.0f;
    // Added after the ring and overlapping it: the ring reaches down to y -12 and the block starts
    // at -33, so only the upper arc shows, as a shackle.
    ui.AddDecoration(locked, path + ".lockedGO.lockBody", vec2(0.0f, -4.0f), vec2(84.0f, 58.0f),
                     Shape::RoundedRectangle, kLockGrey, 10.0f);
    engine::Text& level = ui.AddText(locked, path + ".lockLevelTMP", vec2(0.0f, 62.0f), vec2(200.0f, 60.0f), 40.0f);
    level.text = "Lvl 1";
    level.text.reserve(16);
    ability.lockLevelTMP = &level;
}

// The face of a usable ability, layered from the back: the button as border, the background, the
// icon, the shine and the charge shade. It fills the same square as the locked face, so only one
// of the two should be active at a time.
void BuildAbilityUnlockedFace(UiBuilder& ui, engine::Widget& slot, const std::string& path, AbilityUI& ability) {
    engine::Image& unlocked = ui.AddGroup(slot, path + ".unlockedGO", vec2(0.0f), vec2(kAbilitySize));
    ability.unlockedGO = &unlocked;
    engine::Button& button =
        ui.AddButton(unlocked, path + ".abilityButton", vec2(0.0f), vec2(kAbilitySize), kButtonGrey, kAbilityCorner);
    ability.abilityButton = &button;
    // The button itself is the border. The background over it is 22 smaller, so 11 of the button's
    // colour stays visible on each side, and recolouring the button recolours the rim.
    ability.abilityBorders.push_back(&button);
    engine::Image& background =
        ui.AddDecoration(button, path + ".abilityBackground", vec2(0.0f), vec2(kAbilitySize - 22.0f),
                         Shape::RoundedRectangle, palette::kSpecial, kAbilityCorner - 8.0f);
    ability.abilityBackgrounds.push_back(&background);
    engine::Image& icon =
        ui.AddDecoration(button, path + ".abilityImage", vec2(0.0f), vec2(110.0f), Shape::Star, palette::kText);
    ability.abilityImages.push_back(&icon);
    engine::Image& shine = ui.AddDecoration(button, path + ".shineObject", vec2(0.0f), vec2(kAbilitySize),
                                            Shape::RoundedRectangle, palette::kText.WithAlpha(0.0f), kAbilityCorner);
    // Starts both inactive and at zero alpha, so whatever plays the shine has to switch it on and
    // raise its alpha.
    shine.SetActive(false);
    // The shine and the charge's shade lie over the ability's face on purpose.
    shine.layout.drawnOver = &button;
    ability.shineObject = &shine;
    ability.chargeShade = &ui.AddDecoration(button, path + ".chargeShade", vec2(0.0f), vec2(kAbilitySize),
                                            Shape::RoundedRectangle, kShade, kAbilityCorner);
    ability.chargeShade->layout.drawnOver = &button;
}

// Slots are added from left to right, so an index into abilityUIs is also the position on screen.
// Each starts with its locked face showing and its unlocked face off.
void BuildAbilities(Scene& scene, UiBuilder& ui, engine::Widget& content, BattleUI& view) {
    for (int i = 0; i < kAbilitySlots; ++i) {
        const std::string path = "battleUI.ability" + std::to_string(i);
        const vec2 center{kAbilityFirstX + kAbilityStep * static_cast<float>(i), kAbilityRow};
        engine::Image& slot = ui.AddGroup(content, path, center, vec2(kAbilitySize));
        AbilityUI& ability = slot.AddComponent<AbilityUI>(scene);
        BuildAbilityLockedFace(ui, slot, path, ability);
        BuildAbilityUnlockedFace(ui, slot, path, ability);
        ability.unlockedGO->SetActive(false);
        view.abilityUIs.push_back(&ability);
    }
}

// What tells one potion from another: name becomes the last part of the widget path, type goes to
// the PotionUI, and color paints the button and tints the flask.
struct PotionLook {
    const char* name;
    PotionType type;
    Color color;
};

// The order here is the order down the column and must match the fields array in BuildPotions,
// which pairs the two by index. Swapping two rows in one place only would put a potion in the
// wrong BattleUI field.
const PotionLook kPotions[] = {
    {"healthPotion", PotionType::Health, palette::kHealth},
    {"energyPotion", PotionType::Energy, kEnergyPotion},
    {"damagePotion", PotionType::Damage, palette::kAttack},
};

// A round flask with a neck and a cork; the energy potion carries a yellow star.
void BuildFlask(UiBuilder& ui, engine::Widget& button, const std::string& path, const PotionLook& look) {
    // Much lighter than the potion's colour, because the button behind the flask is painted in
    // that same colour and the glass must stand out from it.
    const Color glass = Lighter(look.color, 0.55f);
    ui.AddDecoration(button, path + ".flaskNeck", vec2(0.0f, -30.0f), vec2(26.0f, 30.0f), Shape::Rectangle, glass);
    ui.AddDecoration(button, path + ".flaskCork", vec2(0.0f, -46.0f), vec2(34.0f, 14.0f), Shape::RoundedRectangle,
                     Color::FromHex(0xb08968), 4.0f);
    ui.AddDecoration(button, path + ".flaskBody", vec2(0.0f, 8.0f), vec2(66.0f), Shape::Circle, glass);
    ui.AddDecoration(button, path + ".flaskLiquid", vec2(0.0f, 14.0f), vec2(50.0f), Shape::Circle,
                     look.type == PotionType::Energy ? palette::kIncome : look.color);
}

// One slot per row of kPotions, under a single group that can be switched off as a whole. The
// group is centred on the middle potion, so the offsets are -137, 0 and 137.
void BuildPotions(Scene& scene, UiBuilder& ui, engine::Widget& content, BattleUI& view) {
    const vec2 columnCenter{kPotionColumn, kPotionFirstY + kPotionStep};
    engine::Image& group =
        ui.AddGroup(content, "battleUI.potionsGO", columnCenter, vec2(kPotionSize, 3.0f * kPotionStep));
    view.potionsGO = &group;
    // Addresses of the view's pointers, so the loop can fill three separate fields. The length 3
    // is repeated in the loop, the group's height and the centring by i - 1; a new potion has to
    // change them all.
    PotionUI** fields[] = {&view.healthPotion, &view.energyPotion, &view.damagePotion};
    for (int i = 0; i < 3; ++i) {
        const PotionLook& look = kPotions[i];
        const std::string path = std::string("battleUI.") + look.name;
        const vec2 center{0.0f, kPotionStep * static_cast<float>(i - 1)};
        engine::Image& slot = ui.AddGroup(group, path, center, vec2(kPotionSize));
        PotionUI& potion = slot.AddComponent<PotionUI>(scene);
        potion.potionType = look.type;
        engine::Button& button =
            ui.AddButton(slot, path + ".potionButton", vec2(0.0f), vec2(kPotionSize), look.color, kPotionCorner);
        potion.potionButton = &button;
        BuildFlask(ui, button, path, look);
        engine::Image& cooldown = ui.AddDecoration(button, path + ".cooldownImage", vec2(0.0f), vec2(kPotionSize),
                                                   Shape::RoundedRectangle, kShade, kPotionCorner);
        // The shade covers the button in proportion to fillAmount. Zero leaves it uncovered, so a
        // potion starts without a cooldown showing. The timer text is added after it to stay
        // readable on top.
        cooldown.fillMethod = engine::FillMethod::Vertical;
        cooldown.fillAmount = 0.0f;
        potion.cooldownImage = &cooldown;
        engine::Text& timer = ui.AddText(button, path + ".cooldownTMP", vec2(0.0f), vec2(kPotionSize), 40.0f);
        timer.text.reserve(16);
        potion.cooldownTMP = &timer;
        // Centred 10 in from the lower right corner, at (50, 50). With a radius of 25 the badge
        // reaches 75, so it hangs 15 over the button's edge.
        const vec2 badgeCenter{kPotionSize / 2.0f - 10.0f, kPotionSize / 2.0f - 10.0f};
        engine::Image& badge =
            ui.AddDecoration(button, path + ".countBadge", badgeCenter, vec2(50.0f), Shape::Circle, palette::kOutline);
        engine::Text& count = ui.AddText(badge, path + ".numPotionsTMP", vec2(0.0f), vec2(50.0f), 32.0f);
        count.text = "0";
        count.text.reserve(16);
        potion.numPotionsTMP = &count;
        *fields[i] = &potion;
    }
}

// Two nested groups: the outer one holds the place on screen and is switched on and off, while the
// inner one can be moved or scaled by an animation without losing that place.
void BuildDamageCounter(UiBuilder& ui, engine::Widget& content, BattleUI& view) {
    engine::Image& counter =
        ui.AddGroup(content, "battleUI.playerDamageGO", vec2(200.0f, 900.0f), vec2(600.0f, 160.0f));
    view.playerDamageGO = &counter;
    engine::Image& shake = ui.AddGroup(counter, "battleUI.damageAnim", vec2(0.0f), vec2(600.0f, 160.0f));
    view.damageAnim = &shake;
    engine::Text& number = ui.AddText(shake, "battleUI.playerDamageTMP", vec2(0.0f), vec2(600.0f, 160.0f), 96.0f);
    number.outlineWidth = 6.0f;
    number.text.reserve(32);
    view.playerDamageTMP = &number;
    counter.SetActive(false);
}

// Registers the popups with the scene's pool, which calls the function below to build one. Each
// popup comes out inactive and complete with its start and end markers, its drift anchor and its
// text.
void BuildDamagePopupPool(Scene& scene, UiBuilder& ui, engine::Widget& content) {
    // Shared rather than held by value, so copies of the building function go on counting together
    // and no two popups get the same path.
    auto counter = std::make_shared<int>(0);
    // The scene is captured by reference, but ui by value: the pool keeps the function after this
    // call returns, when the caller's builder may be gone. mutable lets the body use that copy for
    // building.
    scene.pool.RegisterItem(
        DamagePopup::kPoolItem, content, kPopupPreload,
        [&scene, ui, counter](engine::SceneObject& storage) mutable -> engine::SceneObject& {
            // Holds because the storage given to RegisterItem is content, which is a widget.
            // Registering the popups under a plain scene object would make this cast invalid.
            auto& parent = static_cast<engine::Widget&>(storage);
            const std::string path = "battleUI.damagePopup" + std::to_string((*counter)++);
            engine::Image& item = ui.AddGroup(parent, path, vec2(0.0f), vec2(360.0f, 120.0f));
            item.layout.popupKind = layout_kind::kDamagePopup;
            DamagePopup& popup = item.AddComponent<DamagePopup>(scene);
            engine::SceneObject& start = item.AddChild<engine::SceneObject>("startPoint");
            // Canvas y grows downwards, so going from -30 to -230 carries a number 200 units up
            // from the item's position.
            start.localPosition = glm::vec3(0.0f, -30.0f, 0.0f);
            popup.startPoint = &start;
            engine::SceneObject& end = item.AddChild<engine::SceneObject>("endPoint");
            end.localPosition = glm::vec3(0.0f, -230.0f, 0.0f);
            popup.endPoint = &end;
            engine::Image& drift = ui.AddGroup(item, path + ".driftAnchor", vec2(0.0f), vec2(360.0f, 120.0f));
            popup.driftAnchor = &drift;
            engine::Text& text = ui.AddText(drift, path + ".damageTMP", vec2(0.0f), vec2(360.0f, 120.0f), 84.0f);
            text.outlineWidth = 5.0f;
            text.text.reserve(32);
            popup.damageTMP = &text;
            item.SetActive(false);
            return item;
        });
}

// A banner across the full width at y 650 to 910, inside the open arena, so it covers neither
// combatant's panel.
void BuildFightStartOverlay(UiBuilder& ui, engine::Widget& content, BattleUI& view) {
    engine::Image& overlay = ui.AddGroup(content, "battleUI.fightStartOverlay", vec2(kCanvasWidth / 2.0f, 780.0f),
                                         vec2(kCanvasWidth, 260.0f));
    ui.AddDecoration(overlay, "battleUI.fightStartOverlay.banner", vec2(0.0f), vec2(kCanvasWidth, 260.0f),
                     Shape::Rectangle, Color{0.0f, 0.0f, 0.0f, 0.45f});
    engine::Text& word =
        ui.AddText(overlay, "battleUI.fightStartOverlay.text", vec2(0.0f), vec2(kCanvasWidth, 240.0f), 180.0f);
    word.text = "FIGHT!";
    word.color = palette::kIncome;
    word.outlineWidth = 10.0f;
    overlay.SetActive(false);
    view.fightStartOverlay = &overlay;
}

// One reward line: an icon, and to its right the amount. The amount's pointer goes out through
// field, so the menu can write the sum before it shows the card.
void BuildRewardRow(UiBuilder& ui, engine::Widget& card, const std::string& path, float row, Shape icon, Color color,
                    engine::Text*& field) {
    ui.AddDecoration(card, path + "Icon", vec2(-170.0f, row), vec2(104.0f, 90.0f), icon, color);
    engine::Text& amount = ui.AddLeftText(card, path + "TMP", vec2(-96.0f, row), vec2(420.0f, 100.0f), 72.0f);
    amount.text = "+0";
    amount.text.reserve(32);
    field = &amount;
}

// The component sits on the holder, and only the dim layer below it is switched. Closing the menu
// therefore hides the card with all its contents while the component's own object stays active.
void BuildBattleCompleteMenu(Scene& scene, UiBuilder& ui, engine::Widget& content, BattleUI& view) {
    const std::string path = "battleUI.battleCompleteUI";
    engine::Image& holder = ui.AddGroup(content, path, kCanvasCenter, kFullCanvas);
    BattleCompleteUI& menu = holder.AddComponent<BattleCompleteUI>(scene);
    view.battleCompleteUI = &menu;

    // The dim layer catches every press, so nothing behind the card reacts while it is open.
    engine::Image& dim = ui.AddImage(holder, path + ".menuContent", vec2(0.0f), kFullCanvas, Shape::Rectangle, kDim);
    dim.layout.modal = true;
    menu.menuContent = &dim;
    engine::Image& card = AddPanel(ui, dim, path + ".card", vec2(0.0f, -40.0f), vec2(860.0f, 900.0f));
    menu.menuCard = &card;

    engine::Text& victory = ui.AddText(card, path + ".victoriousGO", vec2(0.0f, -330.0f), vec2(800.0f, 140.0f), 110.0f);
    victory.text = "Victory!";
    victory.color = palette::kIncome;
    victory.outlineWidth = 6.0f;
    menu.victoriousGO = &victory;
    // Occupies the same rectangle as the victory word. Neither is hidden here, so whoever opens
    // the menu has to show one and hide the other, or they overlap.
    engine::Text& defeat = ui.AddText(card, path + ".defeatGO", vec2(0.0f, -330.0f), vec2(800.0f, 140.0f), 110.0f);
    defeat.text = "Defeat";
    defeat.color = kDefeat;
    defeat.outlineWidth = 6.0f;
    menu.defeatGO = &defeat;

    engine::Text& label = ui.AddText(card, path + ".rewardsLabel", vec2(0.0f, -205.0f), vec2(700.0f, 60.0f), 40.0f);
    label.text = "Rewards";
    label.face = engine::FontFace::Condensed;
    ui.AddDecoration(card, path + ".rewardStrip", vec2(0.0f, -15.0f), vec2(700.0f, 300.0f), Shape::RoundedRectangle,
                     kRewardStrip, kCardCorner);
    // The rows at -85 and 55 lie 70 above and below the strip's centre at -15. A third reward
    // would need a taller strip and new rows.
    BuildRewardRow(ui, card, path + ".goldReward", -85.0f, shapes::kCoin, palette::kIncome, menu.goldRewardTMP);
    BuildRewardRow(ui, card, path + ".fossilReward", 55.0f, shapes::kFossil, palette::kFossil, menu.fossilRewardTMP);

    engine::Button& button =
        ui.AddButton(card, path + ".continueButton", vec2(0.0f, 300.0f), vec2(460.0f, 140.0f), kButtonGreen, 28.0f);
    ui.AddText(button, path + ".continueButton.label", vec2(0.0f), vec2(440.0f, 120.0f), 56.0f).text = "Continue";
    menu.continueButton = &button;
    dim.SetActive(false);
}

// Buttons are 140 tall. The rows the panel uses, -110, 60 and 250, leave 30 between the two battle
// choices and 50 before the way back.
engine::Button& AddMenuButton(UiBuilder& ui, engine::Widget& panel, const std::string& path, float row, Color color,
                              const char* label) {
    engine::Button& button = ui.AddButton(panel, path, vec2(0.0f, row), vec2(640.0f, 140.0f), color, 28.0f);
    ui.AddText(button, path + ".label", vec2(0.0f), vec2(620.0f, 120.0f), 52.0f).text = label;
    return button;
}

// Has a canvas of its own, apart from the battle canvas, and is reached through the scene rather
// than BattleUI. Sort order 30 puts it over the HUD and menus (10, 20) and under the settings
// (40).
void BuildBattleSelectPanel(Scene& scene, UiBuilder& ui) {
    engine::Canvas& canvas = ui.AddScreenCanvas("battleSelectCanvas", 30);
    canvas.layout.modal = true;
    engine::Image& holder = ui.AddGroup(canvas, "battleSelectUI", kCanvasCenter, kFullCanvas);
    BattleSelectUI& select = holder.AddComponent<BattleSelectUI>(scene);
    scene.battleSelectUI = &select;

    engine::Image& dim =
        ui.AddImage(holder, "battleSelectUI.battleSelectContent", vec2(0.0f), kFullCanvas, Shape::Rectangle, kDim);
    select.battleSelectContent = &dim;
    engine::Image& panel = AddPanel(ui, dim, "battleSelectUI.panel", vec2(0.0f), vec2(860.0f, 760.0f));
    engine::Text& title = ui.AddText(panel, "battleSelectUI.title", vec2(0.0f, -270.0f), vec2(800.0f, 90.0f), 56.0f);
    title.text = "Choose a battle";
    select.levelBattleButton =
        &AddMenuButton(ui, panel, "battleSelectUI.levelBattleButton", -110.0f, palette::kAttack, "Fair fight");
    select.campaignBattleButton =
        &AddMenuButton(ui, panel, "battleSelectUI.campaignBattleButton", 60.0f, palette::kSpecial, "Campaign");
    select.backButton = &AddMenuButton(ui, panel, "battleSelectUI.backButton", 250.0f, kButtonGrey, "Back");
    // Only the content is switched off; the holder with the BattleSelectUI stays active, as in the
    // battle complete menu.
    dim.SetActive(false);
}

}  // namespace

// The order of calls is also the order of siblings under the root: the controls panel goes in
// before the bar, abilities and potions that lie on it, and the complete menu comes last so its
// dim layer covers the rest.
void BuildBattleScreen(Scene& scene, UiBuilder& ui, UIManager& manager) {
    engine::Canvas& canvas = *manager.battleCanvas;
    // Pivot at the top left corner, so everything on the battle screen is placed in canvas coordinates.
    engine::Image& content =
        ui.Add<engine::Image>(canvas, "battleUI.battleContent", vec2(0.0f), kFullCanvas, vec2(0.0f));
    content.color = kClear;
    // The root is as large as the screen. If it took the pointer, taps on the open arena would
    // stop at it and not reach the battle's tap collider.
    content.SetBlocksPointer(false);
    BattleUI& view = content.AddComponent<BattleUI>(scene);
    view.battleContent = &content;
    manager.battleUI = &view;

    view.enemyHealthBar = &BuildCombatantPanel(scene, ui, content, "enemy", kEnemyPanelCenter, kEnemyPanelSize,
                                               view.enemyNameTMP, view.enemyLevelTMP);
    view.playerHealthBar = &BuildCombatantPanel(scene, ui, content, "player", kPlayerPanelCenter, kPlayerPanelSize,
                                                view.playerNameTMP, view.playerLevelTMP);
    // Shortcuts into the two health bars, valid only once both panels are built. They point at the
    // front slider, the one that stands for current health, not at the pending loss behind it.
    view.enemyHealthSlider = view.enemyHealthBar->frontSlider;
    view.enemyHealthTMP = view.enemyHealthBar->healthTMP;
    view.playerHealthSlider = view.playerHealthBar->frontSlider;
    view.playerHealthTMP = view.playerHealthBar->healthTMP;

    AddPanel(ui, content, "battleUI.controlsPanel", kControlsCenter, kControlsSize);
    BuildEnergyBar(ui, content, view);
    BuildAbilities(scene, ui, content, view);
    BuildPotions(scene, ui, content, view);
    BuildDamagePopupPool(scene, ui, content);
    BuildDamageCounter(ui, content, view);
    BuildFightStartOverlay(ui, content, view);
    BuildBattleCompleteMenu(scene, ui, content, view);

    // Makes room for 110 tweens while the screen is being built, so the slots need not grow in the
    // middle of a fight.
    scene.tweens.Reserve(kBattleFrameTweens);
    // Added after the helpers have filled the view it is given, so the view's widgets are in place
    // by the time the link is made.
    scene.battleScreens = &content.AddComponent<BattleScreenLink>(scene, view);
    BuildBattleSelectPanel(scene, ui);
}

}  // namespace tarvokan
