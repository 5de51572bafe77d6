/*
 * Builds the frame that marks the controller's focus and hands its pieces to a FocusNavigator. The
 * navigator is made first, since the pieces are stored in it: a group on a canvas of its own, and
 * inside it two strokes of four sides and four corners each. The pieces start at zero size and
 * position, because placing them is left to the navigator. The UI manager must already exist, as
 * the navigator hangs under its owner.
 */
#include "scene/FocusBuilder.h"

#include <string>

#include "scene/Palette.h"
#include "ui/FocusNavigator.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

// Over the ad card (55) and the save notice (60), under the click effects (100).
constexpr int kFocusSortOrder = 90;

}  // namespace

void BuildFocusHighlight(Scene& scene, UiBuilder& ui) {
    FocusNavigator& navigator =
        scene.uiManager->Owner().AddChild<engine::SceneObject>("FocusNavigator").AddComponent<FocusNavigator>(scene);
    scene.focusNavigator = &navigator;

    engine::Canvas& canvas = ui.AddScreenCanvas("focusCanvas", kFocusSortOrder);
    engine::Image& frame = ui.AddGroup(canvas, "focus.highlight", glm::vec2(0.0f), glm::vec2(0.0f));
    navigator.highlight = &frame;
    // The dark edge first, then the bright line over it; the navigator sizes every piece.
    const struct {
        FocusNavigator::Stroke* stroke;
        const char* name;
        engine::Color color;
    } layers[] = {{&navigator.edge, "edge", palette::kOutline.WithAlpha(0.85f)},
                  {&navigator.line, "line", palette::kIncome}};
    for (const auto& layer : layers) {
        const std::string prefix = std::string("focus.highlight.") + layer.name;
        for (std::size_t i = 0; i < 4; ++i) {
            layer.stroke->sides[i] = &ui.AddDecoration(frame, prefix + ".side" + std::to_string(i), glm::vec2(0.0f),
                                                       glm::vec2(0.0f), engine::Shape::Rectangle, layer.color);
            engine::Image& corner = ui.AddDecoration(frame, prefix + ".corner" + std::to_string(i), glm::vec2(0.0f),
                                                     glm::vec2(0.0f), engine::Shape::Ring, layer.color);
            // Each corner is a ring cut down to an arc: 94 / 360 is about 0.261 of the circle, 4
            // degrees more than a quarter turn.
            corner.fillMethod = engine::FillMethod::Radial;
            corner.fillAmount = 94.0f / 360.0f;
            layer.stroke->corners[i] = &corner;
        }
    }
    frame.SetActive(false);
}

}  // namespace tarvokan
