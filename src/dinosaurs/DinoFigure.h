#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"

namespace tarvokan {

// The role of one shape of a dinosaur figure; the drawer may animate parts by role (legs pace, tail
// sways, wings flap).
enum class FigurePartKind { Body, Head, Neck, Tail, Leg, Arm, Eye, Crest, Dome, Wing, Plate, Jaw, Horn, Frill, Claw, Spike };

enum class FigurePartShape { Ellipse, Triangle, Box };

// The one feature that tells a kind apart at a glance.
enum class DinoFeature { LongNeck, HeadCrest, DomedSkull, Wings, BackPlates, BigJaw, HornsAndFrill, SickleClaw, ThumbSpike };

// One shape in side view, facing +x, y up. Units are relative to a body length of 1; the offset is the
// shape's centre measured from the ground point under the body's centre. A triangle points along its
// rotation (0 degrees = towards +x), its size is (length, base width).
struct FigurePart {
    FigurePartKind kind = FigurePartKind::Body;
    FigurePartShape shape = FigurePartShape::Ellipse;
    glm::vec2 offset{0.0f};
    glm::vec2 size{1.0f};
    float rotationDegrees = 0.0f;
    engine::Color color{};
};

// A dinosaur kind's figure in the gym: parts in drawing order (back to front), drawn with a darker outline.
struct DinoFigure {
    DinoFeature feature = DinoFeature::BigJaw;
    // World units of a body length of 1.
    float worldLength = 1.6f;
    engine::Color outlineColor{};
    std::vector<FigurePart> parts;

    // Height of the highest point of any part, in body lengths.
    float Top() const {
        float top = 0.0f;
        for (const FigurePart& part : parts) {
            const float extent = part.offset.y + 0.5f * (part.size.x > part.size.y ? part.size.x : part.size.y);
            if (extent > top) top = extent;
        }
        return top;
    }
};

}  // namespace tarvokan
