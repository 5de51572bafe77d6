#include "scene/AwayCardBuilder.h"
#include "ui/Shapes.h"

#include <string>

#include "scene/Palette.h"
#include "ui/AwayCardUI.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::kCanvasHeight;
using engine::kCanvasWidth;
using engine::Shape;
using glm::vec2;

// Above the HUD and menus (10, 20), the tutorial (30, which it never shares the screen with) and the
// settings (40); below the review prompt (50), the ad card (55) and the save notice (60), each of which
// must be seen over it.
constexpr int kAwayCardSortOrder = 45;
constexpr float kPanelWidth = AwayCardUI::kPanelWidth;
constexpr float kRowHeight = AwayCardUI::kRowHeight;
constexpr float kTotalsRow = 240.0f;  // below the panel's top
constexpr vec2 kTotalSize{400.0f, 104.0f};
constexpr float kBadgeX = -kPanelWidth / 2.0f + 78.0f;
constexpr float kTextX = kBadgeX + 66.0f;
constexpr Color kDim = Color::FromHex(0x0b1510, 0.72f);
constexpr Color kPill = Color::FromHex(0x1f3b2d, 0.9f);
constexpr Color kSoftText = Color::FromHex(0xffffff, 0.78f);

// A total's pill: an icon at its left and the counted amount beside it.
engine::Text& AddTotal(UiBuilder& ui, engine::Widget& header, const std::string& path, float x,
                       engine::Widget*& group) {
    engine::Image& pill = ui.AddDecoration(header, path, vec2(x, kTotalsRow), kTotalSize, Shape::RoundedRectangle,
                                           kPill, kTotalSize.y / 2.0f);
    group = &pill;
    engine::Text& amount = ui.AddLeftText(pill, path + ".amountTMP", vec2(-kTotalSize.x / 2.0f + 112.0f, 0.0f),
                                          vec2(270.0f, 80.0f), 48.0f);
    amount.text = "+0";
    return amount;
}

void AddRow(UiBuilder& ui, AwayCardUI& view, int index) {
    const std::string path = "awayCard.rows.row" + std::to_string(index);
    AwayCardUI::Row row;
    engine::Image& group =
        ui.AddGroup(*view.rowsGroup, path, vec2(0.0f, kRowHeight * (static_cast<float>(index) + 0.5f)),
                    vec2(kPanelWidth, kRowHeight));
    row.group = &group;
    if (index > 0) {
        ui.AddDecoration(group, path + ".rule", vec2(0.0f, -kRowHeight / 2.0f), vec2(kPanelWidth - 80.0f, 2.0f),
                         Shape::Rectangle, palette::kText.WithAlpha(0.1f));
    }
    row.badge =
        &ui.AddDecoration(group, path + ".badge", vec2(kBadgeX, 0.0f), vec2(92.0f), Shape::Circle, palette::kJungle);
    row.portrait = &ui.AddPortrait(group, path + ".dinoImage", vec2(kBadgeX, 0.0f), 80.0f);
    engine::Text& name = ui.AddLeftText(group, path + ".nameTMP", vec2(kTextX, -20.0f), vec2(440.0f, 46.0f), 36.0f);
    name.face = engine::FontFace::Condensed;
    row.nameTMP = &name;
    engine::Text& experience =
        ui.AddLeftText(group, path + ".experienceTMP", vec2(kTextX, 24.0f), vec2(440.0f, 40.0f), 32.0f);
    experience.face = engine::FontFace::Condensed;
    experience.color = kSoftText;
    experience.outlineWidth = 0.0f;
    row.experienceTMP = &experience;
    row.levelTMP =
        &ui.AddRightText(group, path + ".levelTMP", vec2(kPanelWidth / 2.0f - 40.0f, 0.0f), vec2(360.0f, 64.0f), 44.0f);
    group.SetActive(false);
    view.rows.push_back(row);
}

}  // namespace

void BuildAwayCard(Scene& scene, UiBuilder& ui) {
    engine::Canvas& canvas = ui.AddScreenCanvas("awayCard", kAwayCardSortOrder);
    canvas.enabled = false;
    canvas.layout.modal = true;
    AwayCardUI& view = canvas.AddComponent<AwayCardUI>(scene);
    scene.awayCardUI = &view;
    view.canvas = &canvas;

    // A button the size of the screen: it dims the gym, keeps its taps from the world, and closes the card.
    engine::Button& background =
        ui.AddButton(canvas, "awayCard.background", vec2(kCanvasWidth / 2.0f, kCanvasHeight / 2.0f),
                     vec2(kCanvasWidth, kCanvasHeight), kDim, 0.0f);
    background.shape = Shape::Rectangle;
    background.takesFocus = false;
    view.background = &background;

    // Everything else is placed from the content's pivot, the canvas's middle; the opening sizes the
    // panel to the rows it shows and moves the rows and the button to fit.
    engine::Image& content = ui.AddFullScreenGroup(canvas, "awayCard.content");
    view.content = &content;
    engine::Image& panel =
        ui.AddDecoration(content, "awayCard.panel", vec2(0.0f), vec2(kPanelWidth, 600.0f), Shape::RoundedRectangle,
                         palette::kPanel.WithAlpha(1.0f), palette::kPanelCorner);
    view.panel = &panel;

    engine::Image& header =
        ui.AddGroup(content, "awayCard.header", vec2(0.0f), vec2(kPanelWidth, AwayCardUI::kHeaderHeight));
    view.header = &header;
    ui.AddText(header, "awayCard.titleTMP", vec2(0.0f, 72.0f), vec2(kPanelWidth - 60.0f, 72.0f), 54.0f).text =
        "While you were away";
    engine::Text& time =
        ui.AddText(header, "awayCard.timeTMP", vec2(0.0f, 138.0f), vec2(kPanelWidth - 60.0f, 60.0f), 44.0f);
    time.color = palette::kIncome;
    view.timeTMP = &time;

    view.goldTMP = &AddTotal(ui, header, "awayCard.gold", -kPanelWidth / 4.0f + 10.0f, view.goldGroup);
    ui.AddDecoration(*view.goldGroup, "awayCard.gold.icon", vec2(-kTotalSize.x / 2.0f + 62.0f, 0.0f), vec2(68.0f),
                     shapes::kCoin, palette::kIncome);
    view.goldTMP->color = palette::kIncome;
    view.healthTMP = &AddTotal(ui, header, "awayCard.health", kPanelWidth / 4.0f - 10.0f, view.healthGroup);
    // The health icon: a red tile with a white cross, as the gym's health card draws its stat.
    engine::Image& tile =
        ui.AddDecoration(*view.healthGroup, "awayCard.health.icon", vec2(-kTotalSize.x / 2.0f + 62.0f, 0.0f),
                         vec2(64.0f), Shape::RoundedRectangle, palette::kHealth, 16.0f);
    ui.AddDecoration(tile, "awayCard.health.icon.bar", vec2(0.0f), vec2(38.0f, 12.0f), Shape::RoundedRectangle,
                     palette::kText, 4.0f);
    ui.AddDecoration(tile, "awayCard.health.icon.post", vec2(0.0f), vec2(12.0f, 38.0f), Shape::RoundedRectangle,
                     palette::kText, 4.0f);
    view.healthTMP->color = Color::FromHex(0xff8a94);

    view.rowsGroup = &ui.AddGroup(content, "awayCard.rows", vec2(0.0f), vec2(kPanelWidth, kRowHeight));
    const int rowCount = static_cast<int>(scene.content.dinosaurs.dinosaurs.size());
    view.rows.reserve(static_cast<std::size_t>(rowCount));
    for (int i = 0; i < rowCount; ++i) AddRow(ui, view, i);

    engine::Button& collect =
        ui.AddButton(content, "awayCard.closeButton", vec2(0.0f), vec2(440.0f, 120.0f), palette::kIncome, 60.0f);
    engine::Text& label = ui.AddText(collect, "awayCard.closeButton.label", vec2(0.0f), vec2(420.0f, 100.0f), 52.0f);
    label.text = "Collect";
    label.color = palette::kOutline;
    label.outlineWidth = 0.0f;
    view.closeButton = &collect;
}

}  // namespace tarvokan
