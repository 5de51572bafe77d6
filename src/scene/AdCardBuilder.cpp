#include "scene/AdCardBuilder.h"

#include "scene/Palette.h"
#include "services/AdCardUI.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::kCanvasHeight;
using engine::kCanvasWidth;
using engine::Shape;
using glm::vec2;

// Over the menus, the battle, the tutorial and the review prompt (50); under the save notice (60), which
// must stay in sight, and the click effects (100).
constexpr int kAdCardSortOrder = 55;
constexpr vec2 kFigureCenter{kCanvasWidth / 2.0f, 820.0f};
constexpr float kFigureSide = 600.0f;
constexpr float kGlowSide = 760.0f;
// The close button's place: the top right corner, as on the platforms' own interstitials.
constexpr vec2 kCloseCenter{kCanvasWidth - 110.0f, 120.0f};
constexpr float kCloseSide = 104.0f;
constexpr float kCloseRingSide = 128.0f;
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kShade = Color::FromHex(0x10201a, 0.3f);

}  // namespace

void BuildAdCard(Scene& scene, UiBuilder& ui) {
    engine::Canvas& canvas = ui.AddScreenCanvas("adCard", kAdCardSortOrder);
    canvas.enabled = false;
    canvas.layout.modal = true;
    AdCardUI& view = canvas.AddComponent<AdCardUI>(scene);
    view.canvas = &canvas;

    // An image, so it catches every press the card's own widgets leave, and keeps them from the world.
    view.background = &ui.AddFullScreenImage(canvas, "adCard.background", palette::kJungle);
    engine::Image& content = ui.AddFullScreenGroup(canvas, "adCard.content");
    view.content = &content;
    // The content's children are placed from its pivot, the canvas's middle.
    const auto at = [](vec2 canvasPoint) { return canvasPoint - vec2(kCanvasWidth / 2.0f, kCanvasHeight / 2.0f); };

    engine::Image& tag = ui.AddDecoration(content, "adCard.tag", at(vec2(110.0f, 120.0f)), vec2(120.0f, 64.0f),
                                          Shape::RoundedRectangle, kShade, 32.0f);
    engine::Text& tagText = ui.AddText(tag, "adCard.tag.label", vec2(0.0f), vec2(120.0f, 64.0f), 34.0f);
    tagText.face = engine::FontFace::Condensed;
    tagText.outlineWidth = 0.0f;
    tagText.text = "AD";

    view.glow = &ui.AddDecoration(content, "adCard.glow", at(kFigureCenter), vec2(kGlowSide), Shape::Circle, kClear);
    ui.AddDecoration(content, "adCard.shade", at(kFigureCenter + vec2(0.0f, 0.36f * kFigureSide)),
                     vec2(0.62f * kFigureSide, 0.12f * kFigureSide), Shape::Circle, kShade);
    view.dinoImage = &ui.AddPortrait(content, "adCard.dinoImage", at(kFigureCenter), kFigureSide);

    view.titleTMP = &ui.AddText(content, "adCard.titleTMP", at(vec2(kCanvasWidth / 2.0f, 1290.0f)),
                                vec2(kCanvasWidth - 120.0f, 96.0f), 64.0f);
    engine::Text& tip = ui.AddText(content, "adCard.tipTMP", at(vec2(kCanvasWidth / 2.0f, 1480.0f)),
                                   vec2(kCanvasWidth - 160.0f, 280.0f), 52.0f);
    tip.face = engine::FontFace::Condensed;
    // White alone on the lighter rarity colours falls short (3.5 : 1 on #3a86ff): the dark outline carries it.
    tip.outlineWidth = 3.0f;
    view.tipTMP = &tip;
    view.titleTMP->outlineWidth = 3.0f;
    engine::Text& brand =
        ui.AddText(content, "adCard.brandTMP", at(vec2(kCanvasWidth / 2.0f, 1790.0f)), vec2(600.0f, 60.0f), 40.0f);
    brand.text = "Tarvokan";
    brand.outlineWidth = 3.0f;

    // The ring's track, then the ring that fills over it while the button waits.
    engine::Image& track = ui.AddDecoration(canvas, "adCard.closeTrack", kCloseCenter, vec2(kCloseRingSide),
                                            Shape::Ring, palette::kText.WithAlpha(0.25f));
    track.thickness = 10.0f;
    engine::Image& ring =
        ui.AddDecoration(canvas, "adCard.closeRing", kCloseCenter, vec2(kCloseRingSide), Shape::Ring, palette::kText);
    ring.thickness = 10.0f;
    ring.fillMethod = engine::FillMethod::Radial;
    ring.fillAmount = 0.0f;
    view.closeRing = &ring;

    engine::Button& close = ui.AddButton(canvas, "adCard.closeButton", kCloseCenter, vec2(kCloseSide),
                                         Color::FromHex(0x10201a, 0.75f), kCloseSide / 2.0f);
    for (int stroke = 0; stroke < 2; ++stroke) {
        engine::Image& bar = ui.AddDecoration(close, "adCard.closeButton.cross" + std::to_string(stroke), vec2(0.0f),
                                              vec2(52.0f, 10.0f), Shape::RoundedRectangle, palette::kText, 5.0f);
        bar.localEulerAngles = glm::vec3(0.0f, 0.0f, stroke == 0 ? 45.0f : -45.0f);
    }
    close.SetActive(false);
    view.closeButton = &close;
}

}  // namespace tarvokan
