#include "scene/SaveNoticeBuilder.h"

#include "core/SaveNoticeUI.h"
#include "scene/Palette.h"

namespace tarvokan {

namespace {

using engine::kCanvasWidth;
using glm::vec2;

// Above the menus, the battle and the tutorial, so the player sees it on every screen; below the
// click effects only.
constexpr int kSaveNoticeSortOrder = 60;
// The lowest band of the header, between its figures (which end at 125) and the experience row (which
// starts at 174), so that both stay in sight.
constexpr float kStripTop = 126.0f;
constexpr float kStripHeight = 46.0f;
constexpr float kNoticeFontSize = 32.0f;
constexpr engine::Color kStripColor = engine::Color::FromHex(0xc1121f, 0.95f);

}  // namespace

void BuildSaveNotice(Scene& scene, UiBuilder& ui) {
    engine::Canvas& canvas = ui.AddScreenCanvas("saveNotice", kSaveNoticeSortOrder);
    SaveNoticeUI& view = canvas.AddComponent<SaveNoticeUI>(scene);
    scene.saveNoticeUI = &view;

    engine::Image& strip =
        ui.AddDecoration(canvas, "saveNotice.strip", vec2(kCanvasWidth / 2.0f, kStripTop + kStripHeight / 2.0f),
                         vec2(kCanvasWidth, kStripHeight), engine::Shape::Rectangle, kStripColor);
    engine::Text& notice = ui.AddText(strip, "saveNotice.strip.noticeTMP", vec2(0.0f),
                                      vec2(kCanvasWidth - 40.0f, kStripHeight), kNoticeFontSize);
    notice.face = engine::FontFace::Condensed;
    notice.outlineWidth = 0.0f;
    notice.color = palette::kText;
    strip.SetActive(false);
    view.strip = &strip;
    view.noticeTMP = &notice;
}

}  // namespace tarvokan
