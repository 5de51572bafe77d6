#pragma once

#include <glm/vec2.hpp>

#include "platform/HitEffectDrawer.h"
#include "platform/Painter.h"
#include "platform/WorldParticleDrawer.h"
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
// over them, after the world's shapes and before the widgets. While the battle camera is on it draws
// instead the battle's two combatants through it, facing each other, and the hit bursts over them.
//
// Where each figure and each of its parts lands comes from FigureProjection, which the health overlay
// also uses to put the level label and bar over the figure: upright to the view at its dinosaur's
// projected position, its size following the distance, mirrored to face left or right. Every part is first drawn a little larger in the outline colour, then all parts in their own
// colours, so the outline runs round the whole silhouette. The activity moves it, purely from game time:
// idle bobs, "run" paces left and right of home, "sleep" lies low with a floating "z", "punchingBag"
// lunges at the bag. In battle the combat motion of FigureProjection moves it; a hit flashes it white
// and a fallen figure is greyed. What a figure holds or has grown (FigureAttachment) is painted over it
// with the same outline. A showcase scene's figures are drawn through its own camera instead.
class FigureDrawer {
public:
    explicit FigureDrawer(Painter& painter);

    // The camera the world is seen through this frame: the battle camera while it is on, else the gym
    // camera (null before the scene has one).
    static const engine::Camera* ViewCamera(const Scene& scene);

    // The figures, then the world's particles over them.
    void Draw(const Scene& scene);
    // One figure; `time` is game time in seconds.
    void DrawFigure(const engine::Camera& camera, const Dinosaur& dino, double time);
    // How far the model is turned about the camera's view axis, in degrees counter-clockwise on the
    // screen: the angle from the world's up to the model's up, both seen along the view. A turn about
    // the vertical alone gives 0 however the camera is pitched; an up along the view gives 0 too.
    static float ViewRoll(const engine::Camera& camera, const engine::SceneObject& model);
    // Nothing while the overlay's layer is hidden.
    void DrawHealthBars(const UIHealthBars& overlay);

private:
    using Pose = FigureProjection::Pose;

    void DrawGym(const Scene& scene, const engine::Camera& camera);
    void DrawBattle(const Scene& scene, const engine::Camera& camera);
    void DrawPart(const FigurePart& part, const Pose& pose, float grow, engine::Color color);
    void DrawShape(const FigurePart& part, const Pose& pose, float grow, engine::Color color, bool shaded);
    void DrawTail(const FigurePart& part, const Pose& pose, float grow, engine::Color color);
    void DrawWing(const FigurePart& part, const Pose& pose, float grow, engine::Color color);
    void DrawBone(glm::vec2 from, glm::vec2 to, float width, engine::Color color);
    void DrawSleepZ(const DinoFigure& figure, const Pose& pose, double time);
    // The shown attachments among the holder's children, over the figure.
    void DrawAttachments(const engine::SceneObject& holder, const DinoFigure& figure, const Pose& pose,
                         engine::Color outlineColor);

    Painter& painter_;
    HitEffectDrawer hitEffects_;
    WorldParticleDrawer particles_;
};

}  // namespace tarvokan::app
