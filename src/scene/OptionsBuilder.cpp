#include "scene/OptionsBuilder.h"

#include <string>

#include "core/GameVersion.h"
#include "core/Options.h"
#include "engine/AnimatorParameters.h"
#include "scene/Palette.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::kCanvasHeight;
using engine::kCanvasWidth;
using engine::Shape;
using glm::vec2;

// Over the HUD, the menus, the battle (10, 20) and the tutorial (30); under the away card (45), the
// review prompt (50), the ad card (55) and the save notice (60).
constexpr int kOptionsSortOrder = 40;
// The gear sits at the right end of the header row, past the fossil counter.
constexpr vec2 kGearCenter{1026.0f, 80.0f};
constexpr float kGearTouchSide = 100.0f;  // the press area, larger than the drawn gear
constexpr float kGearSide = 60.0f;
constexpr float kGearBackingSide = 80.0f;

constexpr float kPanelWidth = 900.0f;
constexpr float kTitleHeight = 180.0f;  // panel top to the first row
constexpr float kRowHeight = 150.0f;
constexpr float kFooterHeight = 110.0f;  // last row to the panel's bottom, the version inside
constexpr int kRowCount = 5;
constexpr float kPanelHeight = kTitleHeight + kRowHeight * kRowCount + kFooterHeight;
constexpr float kLabelX = -kPanelWidth / 2.0f + 60.0f;
constexpr vec2 kToggleSize{150.0f, 80.0f};
constexpr float kToggleX = kPanelWidth / 2.0f - 60.0f - kToggleSize.x / 2.0f;
constexpr float kCloseSide = 96.0f;

constexpr Color kDim = Color::FromHex(0x0b1510, 0.72f);
constexpr Color kSoftText = Color::FromHex(0xffffff, 0.72f);
constexpr Color kCloseColor = palette::kControlOff;
constexpr Color kGearBacking = Color::FromHex(0x10201a, 0.35f);

struct RowText {
    const char* path;
    const char* parameter;
    const char* label;
    // What the switch does, in a line under its label.
    const char* detail;
};

constexpr RowText kRows[kRowCount] = {
    {"options.musicToggle", "Music", "Music", "The gym and battle tunes"},
    {"options.soundToggle", "Sounds", "Sound effects", "Taps, hatches, hits and cheers"},
    // Its line changes with the switch (Options::kRemindersOffText).
    {"options.remindersToggle", "Option3", "Reminders", Options::kRemindersOnText.data()},
    {"options.popupsToggle", "Option4", "Pop-ups", "Stat pop-ups and the income animation"},
    {"options.vibrationsToggle", "Vibrations", "Vibrations", "A buzz on every press, on phones"},
};

engine::Toggle& AddRow(UiBuilder& ui, engine::Widget& rows, const RowText& row, int index,
                       const engine::AnimatorParameters& parameters, engine::Text*& detailOut) {
    const std::string path = row.path;
    const float y = kRowHeight * (static_cast<float>(index) + 0.5f);
    if (index > 0) {
        ui.AddDecoration(rows, path + ".rule", vec2(0.0f, y - kRowHeight / 2.0f), vec2(kPanelWidth - 100.0f, 2.0f),
                         Shape::Rectangle, palette::kText.WithAlpha(0.1f));
    }
    engine::Text& label = ui.AddLeftText(rows, path + ".label", vec2(kLabelX, y - 22.0f), vec2(560.0f, 56.0f), 42.0f);
    label.text = row.label;
    engine::Text& detail = ui.AddLeftText(rows, path + ".detail", vec2(kLabelX, y + 28.0f), vec2(600.0f, 40.0f), 30.0f);
    detail.face = engine::FontFace::Condensed;
    detail.color = kSoftText;
    detail.outlineWidth = 0.0f;
    detail.text = row.detail;
    detailOut = &detail;

    engine::Toggle& toggle = ui.Add<engine::Toggle>(rows, path, vec2(kToggleX, y), kToggleSize);
    toggle.color = palette::kIncome;
    toggle.offColor = palette::kControlOff;
    toggle.parameters = &parameters;
    toggle.isOnParameter = row.parameter;
    toggle.snapTrigger = std::string(Options::kInitTrigger);
    return toggle;
}

void BuildGear(UiBuilder& ui, UIManager& manager, Options& options) {
    engine::Canvas& header = *manager.headerCanvas;
    // A clear button over the drawn gear: the finger gets a larger target than the eye.
    engine::Button& button = ui.AddButton(header, "headerCanvas.optionsButton", kGearCenter, vec2(kGearTouchSide),
                                          Color{1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
    ui.AddDecoration(button, "headerCanvas.optionsButton.backing", vec2(0.0f), vec2(kGearBackingSide), Shape::Circle,
                     kGearBacking);
    ui.AddDecoration(button, "headerCanvas.optionsButton.gear", vec2(0.0f), vec2(kGearSide), Shape::Gear,
                     palette::kFossil);
    options.optionsButton = &button;
}

}  // namespace

void BuildOptions(Scene& scene, UiBuilder& ui, UIManager& manager) {
    engine::Canvas& canvas = ui.AddScreenCanvas("optionsCanvas", kOptionsSortOrder);
    manager.optionsCanvas = &canvas;
    canvas.layout.modal = true;
    engine::AnimatorParameters& parameters = canvas.AddComponent<engine::AnimatorParameters>();
    for (const RowText& row : kRows) parameters.AddBool(row.parameter, true);
    parameters.AddTrigger(std::string(Options::kInitTrigger));

    // The component lives beside the UI manager, not on its canvas: it must start, and keep the gear,
    // while the screen is hidden.
    Options& options = manager.Owner().AddChild<engine::SceneObject>("Options").AddComponent<Options>(scene);
    scene.options = &options;
    options.optionsCanvas = &canvas;
    BuildGear(ui, manager, options);

    // A button, so it keeps every press the panel leaves from the gym beneath, and a tap outside the
    // panel closes it as the close button does.
    engine::Button& background = ui.AddButton(canvas, "options.background", vec2(kCanvasWidth, kCanvasHeight) / 2.0f,
                                              vec2(kCanvasWidth, kCanvasHeight), kDim, 0.0f);
    background.shape = Shape::Rectangle;
    background.takesFocus = false;
    options.background = &background;
    engine::Image& panel =
        ui.AddImage(canvas, "options.panel", vec2(kCanvasWidth / 2.0f, kCanvasHeight / 2.0f),
                    vec2(kPanelWidth, kPanelHeight), Shape::RoundedRectangle, palette::kPanel.WithAlpha(1.0f));
    panel.cornerRadius = palette::kPanelCorner;
    options.panel = &panel;
    const float top = -kPanelHeight / 2.0f;

    engine::Text& title =
        ui.AddText(panel, "options.title", vec2(0.0f, top + 92.0f), vec2(kPanelWidth - 240.0f, 80.0f), 64.0f);
    title.text = "Settings";

    engine::Image& rows =
        ui.AddGroup(panel, "options.rows", vec2(0.0f, top + kTitleHeight), vec2(kPanelWidth, kRowHeight * kRowCount));
    rows.pivot = vec2(0.5f, 0.0f);
    engine::Toggle* toggles[kRowCount] = {};
    engine::Text* details[kRowCount] = {};
    for (int i = 0; i < kRowCount; ++i) toggles[i] = &AddRow(ui, rows, kRows[i], i, parameters, details[i]);
    options.remindersDetail = details[2];
    options.music = toggles[0];
    options.sound = toggles[1];
    options.option3 = toggles[2];
    options.option4 = toggles[3];
    options.vibrations = toggles[4];

    engine::Text& version = ui.AddText(panel, "options.version", vec2(0.0f, -top - kFooterHeight / 2.0f),
                                       vec2(kPanelWidth - 120.0f, 44.0f), 28.0f);
    version.face = engine::FontFace::Condensed;
    version.color = kSoftText;
    version.outlineWidth = 0.0f;
    version.text = std::string("Tarvokan ") + kGameVersion;

    engine::Button& close = ui.AddButton(panel, "options.closeButton", vec2(kPanelWidth / 2.0f - 80.0f, top + 80.0f),
                                         vec2(kCloseSide), kCloseColor, kCloseSide / 2.0f);
    for (int stroke = 0; stroke < 2; ++stroke) {
        engine::Image& bar = ui.AddDecoration(close, "options.closeButton.cross" + std::to_string(stroke), vec2(0.0f),
                                              vec2(48.0f, 10.0f), Shape::RoundedRectangle, palette::kOutline, 5.0f);
        bar.localEulerAngles = glm::vec3(0.0f, 0.0f, stroke == 0 ? 45.0f : -45.0f);
    }
    options.closeButton = &close;

    canvas.SetActive(false);
}

}  // namespace tarvokan
