#include "dinosaurs/FigureProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

// Where each part of a posed figure lands on the screen: the legs' pieces, the tail's band, the wing's edge.

namespace tarvokan {

namespace {

constexpr float kPi = 3.14159265358979f;

// A leg's knee: bent this many degrees standing, more as the leg swings out of the stride's middle.
constexpr float kKneeBend = 22.0f;
constexpr float kKneeLift = 0.9f;
// A tail rises towards its tip by this share of its length (after a slight droop), and keeps this
// share of its root's width at the tip.
constexpr float kTailCurl = 0.16f;
constexpr float kTailTip = 0.06f;
// How deep a wing's trailing edge dips between its fingers, as a share of the wing's width.
constexpr float kScallop = 0.14f;

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

glm::vec2 FigureProjection::ToScreen(glm::vec2 bodyPoint, const Pose& pose) {
    glm::vec2 placed{bodyPoint.x, bodyPoint.y * pose.squash};
    if (pose.tilt != 0.0f) placed = Rotate(placed, pose.tilt);
    placed += pose.shift;
    return pose.feet + glm::vec2{placed.x * pose.facing, -placed.y} * pose.unit;
}

FigureProjection::PlacedPart FigureProjection::Place(const FigurePart& part, const Pose& pose) {
    PlacedPart placed;
    glm::vec2 offset = part.offset;
    glm::vec2 size = part.size;
    float rotation = part.rotationDegrees;
    if (part.kind == FigurePartKind::Leg) {
        if (pose.lying) {
            placed.drawn = false;
            return placed;
        }
        // Legs swing about the hip; the near and far legs (right and left of the body's middle) in turn.
        const float swing = (offset.x >= 0.0f ? pose.legSwing : -pose.legSwing) + pose.legSplay;
        const glm::vec2 hip{offset.x, offset.y + size.y * 0.5f};
        offset = hip + Rotate(offset - hip, swing);
        rotation += swing;
    } else if (part.kind == FigurePartKind::Arm || part.kind == FigurePartKind::Claw) {
        const glm::vec2 shoulder{offset.x, offset.y + size.y * 0.5f};
        offset = shoulder + Rotate(offset - shoulder, -pose.armSwing);
        rotation -= pose.armSwing;
    } else if (part.kind == FigurePartKind::Eye && (pose.lying || pose.closedEyes)) {
        size.y *= 0.3f;
    }

    placed.centre = ToScreen(offset, pose);
    // Screen degrees run clockwise, figure degrees counter-clockwise; a mirrored figure turns the other way.
    rotation += pose.tilt;
    placed.screenRotation = -rotation * pose.facing;
    placed.half = size * 0.5f * pose.unit;
    placed.half.y *= part.shape == FigurePartShape::Triangle ? 1.0f : pose.squash;
    if (part.shape == FigurePartShape::Triangle) {
        const float radians = rotation * kPi / 180.0f;
        const glm::vec2 direction{std::cos(radians) * pose.facing, -std::sin(radians)};
        const glm::vec2 across{-direction.y, direction.x};
        const float length = size.x * pose.unit;
        const float width = size.y * pose.unit * pose.squash;
        placed.corners = {placed.centre + direction * (0.5f * length),
                          placed.centre - direction * (0.5f * length) + across * (0.5f * width),
                          placed.centre - direction * (0.5f * length) - across * (0.5f * width)};
    }
    return placed;
}

void FigureProjection::Inflate(std::array<glm::vec2, 3>& corners, float grow) {
    if (grow <= 0.0f) return;
    const glm::vec2 centre = (corners[0] + corners[1] + corners[2]) / 3.0f;
    std::array<glm::vec2, 3> grown = corners;
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 toCorner = corners[i] - centre;
        const float length = glm::length(toCorner);
        if (length <= 1e-4f) continue;
        const glm::vec2 previous = corners[(i + 2) % 3];
        const glm::vec2 next = corners[(i + 1) % 3];
        const glm::vec2 a = glm::normalize(corners[i] - previous);
        const glm::vec2 b = glm::normalize(next - corners[i]);
        // Outward normals of the two edges meeting here, whichever way the triangle winds.
        glm::vec2 na{a.y, -a.x};
        glm::vec2 nb{b.y, -b.x};
        if (glm::dot(na, corners[i] - centre) < 0.0f) {
            na = -na;
            nb = -nb;
        }
        const float denominator = 1.0f + glm::dot(na, nb);
        glm::vec2 offset = (na + nb) * (grow / std::max(denominator, 0.25f));
        const float cap = 3.0f * grow;
        if (glm::length(offset) > cap) offset = glm::normalize(offset) * cap;
        grown[i] = corners[i] + offset;
    }
    corners = grown;
}

std::array<FigurePart, FigureProjection::kLegPieces> FigureProjection::LegPieces(const FigurePart& leg,
                                                                                const Pose& pose) {
    const float width = leg.size.x;
    const float height = leg.size.y;
    const glm::vec2 hip{leg.offset.x, leg.offset.y + 0.5f * height};
    // The near and far legs (right and left of the body's middle) swing in turn.
    const float swing = (leg.offset.x >= 0.0f ? pose.legSwing : -pose.legSwing) + pose.legSplay + leg.rotationDegrees;
    const float bend = kKneeBend + kKneeLift * std::fabs(pose.legSwing);
    const float footHeight = 0.55f * width;
    const float footLength = 1.5f * width;
    // Standing, the two bones reach from the hip to the ankle, half a foot above the ground.
    const float bone = (height - 0.5f * footHeight) / (2.0f * std::cos(0.5f * kKneeBend * kPi / 180.0f));
    const auto down = [](float degrees) {
        const float radians = degrees * kPi / 180.0f;
        return glm::vec2{std::sin(radians), -std::cos(radians)};
    };
    const float thighAngle = swing + 0.5f * bend;  // the knee forward
    const float shinAngle = swing - 0.5f * bend;   // the ankle back under it
    const glm::vec2 knee = hip + down(thighAngle) * bone;
    const glm::vec2 ankle = knee + down(shinAngle) * bone;
    const float footAngle = 0.35f * (swing - pose.legSplay) + pose.legSplay;
    const float footRadians = footAngle * kPi / 180.0f;
    const glm::vec2 toes{std::cos(footRadians), std::sin(footRadians)};

    std::array<FigurePart, kLegPieces> pieces;
    for (FigurePart& piece : pieces) {
        piece.kind = FigurePartKind::Body;
        piece.color = leg.color;
    }
    pieces[0].shape = FigurePartShape::Ellipse;
    pieces[0].offset = 0.5f * (hip + knee);
    pieces[0].size = {1.25f * width, bone + 0.45f * width};
    pieces[0].rotationDegrees = thighAngle;
    pieces[1].shape = FigurePartShape::Box;
    pieces[1].offset = 0.5f * (knee + ankle);
    pieces[1].size = {0.8f * width, bone + 0.3f * width};
    pieces[1].rotationDegrees = shinAngle;
    pieces[2].shape = FigurePartShape::Ellipse;
    pieces[2].offset = ankle + toes * (0.28f * footLength);
    pieces[2].size = {footLength, footHeight};
    pieces[2].rotationDegrees = footAngle;
    return pieces;
}

FigureProjection::PlacedBand FigureProjection::PlaceTail(const FigurePart& tail, const Pose& pose, float grow) {
    const float radians = tail.rotationDegrees * kPi / 180.0f;
    const glm::vec2 along{std::cos(radians), std::sin(radians)};
    glm::vec2 up{-along.y, along.x};
    if (up.y < 0.0f) up = -up;
    const float length = tail.size.x;
    const glm::vec2 root = tail.offset - along * (0.5f * length);
    std::array<glm::vec2, kTailSections> centres;
    std::array<float, kTailSections> widths;
    for (int i = 0; i < kTailSections; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kTailSections - 1);
        centres[i] = ToScreen(root + along * (length * t) + up * (length * kTailCurl * (t * t - 0.5f * t)), pose);
        widths[i] = tail.size.y * pose.unit * pose.squash * (kTailTip + (1.0f - kTailTip) * std::pow(1.0f - t, 0.85f));
    }
    PlacedBand band;
    for (int i = 0; i < kTailSections; ++i) {
        const glm::vec2 before = centres[std::max(i - 1, 0)];
        const glm::vec2 after = centres[std::min(i + 1, kTailSections - 1)];
        const glm::vec2 tangent = glm::length(after - before) > 1e-4f ? glm::normalize(after - before) : glm::vec2{1.0f, 0.0f};
        const glm::vec2 normal{-tangent.y, tangent.x};
        glm::vec2 centre = centres[i];
        // The outline runs on past both ends.
        if (i == 0) centre -= tangent * grow;
        if (i == kTailSections - 1) centre += tangent * grow;
        const float half = 0.5f * widths[i] + grow;
        band.left[i] = centre + normal * half;
        band.right[i] = centre - normal * half;
    }
    return band;
}

FigureProjection::PlacedWing FigureProjection::PlaceWing(const FigurePart& wing, const Pose& pose) {
    const float radians = wing.rotationDegrees * kPi / 180.0f;
    const glm::vec2 along{std::cos(radians), std::sin(radians)};
    const glm::vec2 across{-along.y, along.x};
    const glm::vec2 tip = wing.offset + along * (0.5f * wing.size.x);
    const glm::vec2 baseA = wing.offset - along * (0.5f * wing.size.x) + across * (0.5f * wing.size.y);
    const glm::vec2 baseB = wing.offset - along * (0.5f * wing.size.x) - across * (0.5f * wing.size.y);
    // The arm runs along the front edge; the membrane's free edge runs from the tip back to the body.
    const bool aLeads = baseA.x >= baseB.x;
    const glm::vec2 shoulder = aLeads ? baseA : baseB;
    const glm::vec2 back = aLeads ? baseB : baseA;
    const glm::vec2 middle = (shoulder + tip + back) / 3.0f;
    PlacedWing placed;
    placed.shoulder = ToScreen(shoulder, pose);
    for (int i = 0; i < kWingEdge; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kWingEdge - 1);
        glm::vec2 point = tip + (back - tip) * t;
        // Odd points lie between fingers, where the membrane sags in.
        if (i % 2 == 1) point += (middle - point) * (kScallop * 2.0f);
        placed.edge[i] = ToScreen(point, pose);
    }
    return placed;
}

std::array<glm::vec2, FigureProjection::kWingEdge + 1> FigureProjection::WingContour(const PlacedWing& wing,
                                                                                    float grow) {
    std::array<glm::vec2, kWingEdge + 1> points;
    points[0] = wing.shoulder;
    for (int i = 0; i < kWingEdge; ++i) points[static_cast<std::size_t>(i + 1)] = wing.edge[i];
    if (grow <= 0.0f) return points;
    const std::size_t count = points.size();
    float area = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % count];
        area += a.x * b.y - a.y * b.x;
    }
    // The outward side of an edge, whichever way the contour winds (the screen runs y down).
    const auto outward = [area](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 d = glm::length(to - from) > 1e-4f ? glm::normalize(to - from) : glm::vec2{1.0f, 0.0f};
        return area > 0.0f ? glm::vec2{d.y, -d.x} : glm::vec2{-d.y, d.x};
    };
    std::array<glm::vec2, kWingEdge + 1> grown = points;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 before = points[(i + count - 1) % count];
        const glm::vec2 after = points[(i + 1) % count];
        const glm::vec2 na = outward(before, points[i]);
        const glm::vec2 nb = outward(points[i], after);
        glm::vec2 offset = (na + nb) * (grow / std::max(1.0f + glm::dot(na, nb), 0.25f));
        if (glm::length(offset) > 3.0f * grow) offset = glm::normalize(offset) * (3.0f * grow);
        grown[i] = points[i] + offset;
    }
    return grown;
}

}  // namespace tarvokan
