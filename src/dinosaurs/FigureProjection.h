#pragma once

#include <array>
#include <cstddef>

#include <glm/vec2.hpp>

#include "dinosaurs/DinoFigure.h"
#include "engine/Camera.h"

namespace tarvokan {

class Dinosaur;

// Where a dinosaur's figure lands on the screen for a camera: standing upright to the view at its
// projected feet, a body length measured along the camera's right at the feet, moved by its activity
// purely from game time. The front end paints the figure from this and the health overlay puts the
// level label and the bar over it, so the two always agree, at any zoom.
//
// In battle the gym activity gives way to the combat motion, read from how long ago the dinosaur's
// triggers came: a lean back before each attack, a lunge towards the foe on the attack (a bigger one
// for a special), a recoil and flash when hit, and on death the figure keels over onto its side, legs
// out, and greys, staying down until the battle is over.
class FigureProjection {
public:
    // A figure's placement this frame: its feet on the screen, pixels per body length, facing.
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
        // Battle motion. The whole figure turns by tilt degrees about its feet, counter-clockwise as
        // the figure faces +x (positive leans back); every leg turns on by legSplay degrees as well.
        float tilt = 0.0f;
        float legSplay = 0.0f;
        bool closedEyes = false;
        // 0 to 1: the white flash of a hit, and the grey of a fallen figure.
        float flash = 0.0f;
        float fade = 0.0f;
    };

    // How long the combat motions last, in seconds of game time.
    static constexpr float kLungeSeconds = 0.3f;
    static constexpr float kSpecialLungeSeconds = 0.5f;
    static constexpr float kHitSeconds = 0.22f;
    static constexpr float kDeathSeconds = 0.6f;

    // One part as painted: screen centre, half size in pixels, clockwise screen degrees; a triangle by
    // its corners. Legs of a lying figure are not drawn.
    struct PlacedPart {
        bool drawn = true;
        glm::vec2 centre{0.0f};
        glm::vec2 half{0.0f};
        float screenRotation = 0.0f;
        std::array<glm::vec2, 3> corners{};
    };

    // Screen rectangle of everything painted for a figure, outline included.
    struct Bounds {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    // Pacing: how far from home (world units) a running figure goes.
    static constexpr float kRunReach = 0.9f;

    static Pose PoseFor(const engine::Camera& camera, const Dinosaur& dino, double time);
    // False when the figure is behind the camera or too small to draw.
    static bool IsDrawable(const engine::Camera& camera, const Dinosaur& dino, const Pose& pose);
    static glm::vec2 ToScreen(glm::vec2 bodyPoint, const Pose& pose);
    static PlacedPart Place(const FigurePart& part, const Pose& pose);
    // Pixels of the darker outline painted round every part.
    static float OutlineWidth(const Pose& pose);
    // A triangle grown by `grow` pixels on every side (mitred corners, capped at sharp tips).
    static void Inflate(std::array<glm::vec2, 3>& corners, float grow);
    static Bounds DrawnBounds(const DinoFigure& figure, const Pose& pose);

    // A figure's drawn bounds for its posture, kept from frame to frame: building them places every
    // part, so they are built again only when what shapes the silhouette changes (the figure, lying,
    // closed eyes, the swing of legs and arms, a tilt or splay, the outline's share of a body length
    // as the zoom changes). What moves every frame without changing the shape (feet, size, facing, the
    // shift of pacing and lunges) is applied on top, and breathing as a line through two builds a
    // small step of squash apart. A still or breathing figure is built once; a swinging one each frame.
    struct Silhouette {
        bool valid = false;
        // What the bounds were built for.
        const FigurePart* parts = nullptr;
        std::size_t partCount = 0;
        bool lying = false;
        bool closedEyes = false;
        float tilt = 0.0f;      // degrees
        float legSplay = 0.0f;  // degrees
        float legSwing = 0.0f;  // degrees
        float armSwing = 0.0f;  // degrees
        float squash = 1.0f;    // the squash the bounds were built at
        float outline = 0.0f;   // body lengths
        // In body lengths from the feet, facing +x, y down as on the screen, at that squash, no shift.
        Bounds bounds;
        // The head point in the same units, and how far it moves per unit of squash (known once
        // `breathes`: measured the first time the squash is not the one built at).
        glm::vec2 head{0.0f};
        glm::vec2 headPerSquash{0.0f};
        bool breathes = false;
    };
    // The point over the middle of the figure at its painted top, in canvas units; false when the
    // figure is not drawn. `kept` is this figure's silhouette, rebuilt here when it no longer fits.
    static bool HeadPoint(const engine::Camera& camera, const Dinosaur& dino, double time, Silhouette& kept,
                          glm::vec2& head);

private:
    // DrawnBounds with the outline width given (pixels, or body lengths for a pose of unit 1).
    static Bounds BoundsGrownBy(const DinoFigure& figure, const Pose& pose, float grow);
};

}  // namespace tarvokan
