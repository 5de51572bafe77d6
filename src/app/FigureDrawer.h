#pragma once

#include <glm/vec2.hpp>

#include "app/Painter.h"
#include "dinosaurs/DinoFigure.h"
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
// A figure stands upright to the view at its dinosaur's projected position, its size following the
// distance (a body length is measured along the camera's right at the feet), mirrored to face left or
// right. Every part is first drawn a little larger in the outline colour, then all parts in their own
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
    // Where a figure is drawn this frame: its feet on the screen, pixels per body length, facing.
    struct Pose {
        glm::vec2 feet{0.0f};
        float unit = 1.0f;
        float facing = 1.0f;
        // Activity offsets, in body lengths.
        glm::vec2 shift{0.0f};
        float squash = 1.0f;
        float legSwing = 0.0f;
        float armSwing = 0.0f;
        bool lying = false;
    };

    Pose PoseFor(const engine::Camera& camera, const Dinosaur& dino, double time) const;
    void DrawPart(const FigurePart& part, const Pose& pose, float grow, engine::Color color);
    void DrawSleepZ(const DinoFigure& figure, const Pose& pose, double time);
    glm::vec2 ToScreen(glm::vec2 bodyPoint, const Pose& pose) const;

    Painter& painter_;
};

}  // namespace tarvokan::app
