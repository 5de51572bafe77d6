#pragma once

#include <glm/vec2.hpp>

#include "app/Painter.h"
#include "dinosaurs/DinoFigure.h"
#include "dinosaurs/FigureProjection.h"
#include "engine/Camera.h"

namespace tarvokan {
class Scene;
class Dinosaur;
class UIHealthBars;
}  // namespace tarvokan

namespace tarvokan::app {

// Draws the owned dinosaurs of the gym from their figure records, and the health-bar overlay's mesh
// over them, after the world's shapes and before the widgets.
//
// Where each figure and each of its parts lands comes from FigureProjection, which the health overlay
// also uses to put the level label and bar over the figure: upright to the view at its dinosaur's
// projected position, its size following the distance, mirrored to face left or right. Every part is first drawn a little larger in the outline colour, then all parts in their own
// colours, so the outline runs round the whole silhouette. The activity moves it, purely from game time:
// idle bobs, "run" paces left and right of home, "sleep" lies low with a floating "z", "punchingBag"
// lunges at the bag.
class FigureDrawer {
public:
    explicit FigureDrawer(Painter& painter);

    void Draw(const Scene& scene);
    // One figure; `time` is game time in seconds.
    void DrawFigure(const engine::Camera& camera, const Dinosaur& dino, double time);
    // Nothing while the overlay's layer is hidden.
    void DrawHealthBars(const UIHealthBars& overlay);

private:
    using Pose = FigureProjection::Pose;

    void DrawPart(const FigurePart& part, const Pose& pose, float grow, engine::Color color);
    void DrawSleepZ(const DinoFigure& figure, const Pose& pose, double time);

    Painter& painter_;
};

}  // namespace tarvokan::app
