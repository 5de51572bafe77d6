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
        float unit = 1.0f;  // screen pixels per body length
        float facing = 1.0f;  // +1 faces screen right, -1 left
        // Activity offsets, in body lengths.
        glm::vec2 shift{0.0f};
        float squash = 1.0f;  // vertical scale of the body's parts, 1 at rest
        float legSwing = 0.0f;  // degrees the legs turn about the hip, the near and far ones opposite ways
        float armSwing = 0.0f;  // degrees the arms and claws turn about the shoulder; negative: forward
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
        float screenRotation = 0.0f;  // clockwise degrees on the screen
        std::array<glm::vec2, 3> corners{};
    };

    // Screen rectangle of everything painted for a figure, outline included.
    struct Bounds {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    // How a part is painted. A leg is a thigh, a shin and a foot that bend at the knee with the stride;
    // a tail (a triangle) a band that tapers to its tip and curls up; a wing (a triangle) a membrane
    // from the shoulder over two fingers to a scalloped trailing edge. Every other part is one shape.
    static constexpr int kLegPieces = 3;
    static constexpr int kTailSections = 6;
    static constexpr int kWingEdge = 7;  // the tip, the trailing edge's points, the back corner
    // The thigh, shin and foot of a leg in body lengths, posed: shapes Place paints as any other part.
    static std::array<FigurePart, kLegPieces> LegPieces(const FigurePart& leg, const Pose& pose);
    // A tail's two edges in screen pixels, root to tip, widened by `grow` on every side.
    struct PlacedBand {
        std::array<glm::vec2, kTailSections> left{};
        std::array<glm::vec2, kTailSections> right{};
    };
    static PlacedBand PlaceTail(const FigurePart& tail, const Pose& pose, float grow);
    // A wing in screen pixels: the shoulder, and its edge from the tip round to the back corner, dipping
    // between the fingers, which end at edge points kWingFingers.
    struct PlacedWing {
        glm::vec2 shoulder{0.0f};
        std::array<glm::vec2, kWingEdge> edge{};
    };
    static constexpr std::array<int, 2> kWingFingers = {2, 4};
    static PlacedWing PlaceWing(const FigurePart& wing, const Pose& pose);
    // The wing's contour (shoulder, then its edge) grown by `grow` pixels on every side, mitred as a
    // triangle's corners are: the outline's shape and the silhouette's.
    static std::array<glm::vec2, kWingEdge + 1> WingContour(const PlacedWing& wing, float grow);
    static bool IsBand(const FigurePart& part) {
        return part.kind == FigurePartKind::Tail && part.shape == FigurePartShape::Triangle;
    }
    static bool IsMembrane(const FigurePart& part) {
        return part.kind == FigurePartKind::Wing && part.shape == FigurePartShape::Triangle;
    }

    // Pacing: how far from home (world units) a running figure goes.
    static constexpr float kRunReach = 0.9f;

    // Each with a camera, or with its view taken once for a run of figures.
    static Pose PoseFor(const engine::Camera& camera, const Dinosaur& dino, double time);
    static Pose PoseFor(const engine::CameraView& camera, const Dinosaur& dino, double time);
    // False when the figure is behind the camera or too small to draw.
    static bool IsDrawable(const engine::Camera& camera, const Dinosaur& dino, const Pose& pose);
    static bool IsDrawable(const engine::CameraView& camera, const Dinosaur& dino, const Pose& pose);
    static glm::vec2 ToScreen(glm::vec2 bodyPoint, const Pose& pose);
    static PlacedPart Place(const FigurePart& part, const Pose& pose);
    // Pixels of the darker outline painted round every part.
    static float OutlineWidth(const Pose& pose);
    // A triangle grown by `grow` pixels on every side (mitred corners, capped at sharp tips).
    static void Inflate(std::array<glm::vec2, 3>& corners, float grow);
    static Bounds DrawnBounds(const DinoFigure& figure, const Pose& pose);

    // The gym activities whose limbs swing. Each poses the figure from one drive value that time moves
    // through a range (a stride's sine, a punch out and back), so every shape it takes is known ahead.
    enum class Swing : unsigned char { None, Run, Punch, Lift, Channel, Push, Roar, Hop };

    // A figure's drawn bounds for its posture, kept from frame to frame: building them places every
    // part, so they are built again only when what shapes the silhouette changes (the figure, the
    // swinging activity, lying, closed eyes, a battle's limbs, tilt or splay, the outline's share of a
    // body length as the zoom changes). What moves every frame without changing the shape (feet, size,
    // facing, the shift of pacing and lunges) is applied on top, and breathing as a line through two
    // builds a small step of squash apart.
    //
    // A swinging activity keeps the envelope of its whole swing instead: the union of the silhouettes
    // (hop, lean and squash included) over the drive's range, so that a label placed over it stands
    // still while the limbs move, and an arm raised over the head stays under it.
    struct Silhouette {
        bool valid = false;
        // What the bounds were built for.
        const FigurePart* parts = nullptr;
        std::size_t partCount = 0;  // of the parts array
        Swing swing = Swing::None;  // not None: the bounds are the swing's envelope, the rest below unused
        bool lying = false;
        bool closedEyes = false;
        float tilt = 0.0f;      // degrees
        float legSplay = 0.0f;  // degrees
        float legSwing = 0.0f;  // degrees
        float armSwing = 0.0f;  // degrees
        float squash = 1.0f;    // the squash the bounds were built at
        float outline = 0.0f;   // body lengths
        // In body lengths from the feet, facing +x, y down as on the screen, at that squash, no shift
        // (an envelope: with its swing's shifts).
        Bounds bounds;
        // The head point in the same units, and how far it moves per unit of squash (known once
        // `breathes`: measured the first time the squash is not the one built at).
        glm::vec2 head{0.0f};
        glm::vec2 headPerSquash{0.0f};
        bool breathes = false;
    };
    // The point over the middle of the figure at its painted top (a swinging one's: at the top of its
    // envelope), in canvas units; false when the figure is not drawn. `kept` is this figure's
    // silhouette, rebuilt here when it no longer fits.
    static bool HeadPoint(const engine::Camera& camera, const Dinosaur& dino, double time, Silhouette& kept,
                          glm::vec2& head);
    static bool HeadPoint(const engine::CameraView& camera, const Dinosaur& dino, double time, Silhouette& kept,
                          glm::vec2& head);
    // The same, given the dinosaur's world position (`home`, where it stands when not pacing).
    static bool HeadPoint(const engine::CameraView& camera, const Dinosaur& dino, double time, glm::vec3 home,
                          Silhouette& kept, glm::vec2& head);

private:
    // PoseFor and IsDrawable given the dinosaur's world position; without `swinging`, a swinging
    // activity's limbs, hop and lean are left at rest (where it stands and faces still follow).
    static Pose PoseAt(const engine::CameraView& camera, const Dinosaur& dino, double time, glm::vec3 home,
                       bool swinging);
    static bool IsDrawableAt(const engine::CameraView& camera, const Dinosaur& dino, const Pose& pose, glm::vec3 home);
    // DrawnBounds with the outline width given (pixels, or body lengths for a pose of unit 1).
    static Bounds BoundsGrownBy(const DinoFigure& figure, const Pose& pose, float grow);
    // The union of the bounds over a swing's range (pose of unit 1, at the feet, facing +x).
    static Bounds EnvelopeOf(const DinoFigure& figure, Swing swing, float outline);
};

}  // namespace tarvokan
