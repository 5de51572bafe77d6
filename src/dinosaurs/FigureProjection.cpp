#include "dinosaurs/FigureProjection.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "dinosaurs/Dinosaur.h"
#include "engine/Animator.h"

namespace tarvokan {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// How long one walk there and back takes, and the other activities' periods, in seconds.
constexpr float kRunPeriod = 6.0f;
constexpr float kStridePeriod = 0.45f;
constexpr float kBobPeriod = 1.8f;
constexpr float kPunchPeriod = 0.9f;
constexpr float kSleepBreath = 3.2f;
constexpr float kLiftPeriod = 1.6f;
constexpr float kChannelPeriod = 2.0f;
// How low a sleeping figure lies, as a share of its standing height, about which it breathes.
constexpr float kSleepSquash = 0.55f;
// The step of squash over which a kept silhouette measures how breathing moves its top.
constexpr float kSquashStep = 0.02f;
// The most a limb or the body turns between two silhouettes of a swing's envelope, in degrees: a limb
// turning between two builds pokes out past both by at most its length times 1 - cos(half of this),
// under half a percent at 10 degrees.
constexpr float kEnvelopeStepDegrees = 10.0f;
// The outline: this share of a body length, but never thinner than this many pixels.
constexpr float kOutlineShare = 0.028f;
constexpr float kThinnestOutline = 1.5f;
// How far the outline's share may move before a kept silhouette is built again, as a share of itself:
// a far-off figure's thinnest outline is a larger share of it as it walks away, a little every frame,
// and this much of 1.5 pixels moves its top by under a fiftieth of a pixel.
constexpr float kOutlineSlack = 0.01f;

// Lean and lunge of the combat motion.
constexpr float kWindUpSeconds = 0.35f;
constexpr float kAnticipationSeconds = 0.25f;
constexpr float kWindUpLean = 9.0f;
constexpr float kWindUpDraw = 0.06f;
constexpr float kLungeReach = 0.32f;
constexpr float kLungeLean = -8.0f;
constexpr float kSpecialReach = 0.7f;
constexpr float kSpecialHop = 0.12f;
constexpr float kSpecialLean = -14.0f;
constexpr float kRecoil = 0.09f;
constexpr float kRecoilLean = 5.0f;
constexpr float kDeathSquash = 0.62f;
constexpr float kDeathLegs = 105.0f;
constexpr float kDeathLean = 5.0f;

float Fract(double value) { return static_cast<float>(value - std::floor(value)); }

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Out fast, back more slowly: 0 at both ends, 1 at 30 % of the way.
float Strike(float progress) {
    if (progress < 0.3f) {
        const float out = progress / 0.3f;
        return 1.0f - (1.0f - out) * (1.0f - out);
    }
    const float back = (progress - 0.3f) / 0.7f;
    return 1.0f - back * back * (3.0f - 2.0f * back);
}

// Seconds since a moment of game time, as a fraction of a motion's length; below 0 or past 1 it is over.
float Since(double time, double moment, float seconds) { return static_cast<float>((time - moment) / seconds); }

bool Running(float progress) { return progress >= 0.0f && progress < 1.0f; }

// The lowest point of the figure that is not a leg, in body lengths: where a fallen body rests.
float BellyHeight(const DinoFigure& figure) {
    float belly = 1e9f;
    for (const FigurePart& part : figure.parts) {
        if (part.kind == FigurePartKind::Leg) continue;
        belly = std::min(belly, part.offset.y - 0.5f * std::min(part.size.x, part.size.y));
    }
    return belly < 1e8f ? std::max(belly, 0.0f) : 0.0f;
}

void PoseFallen(FigureProjection::Pose& pose, const DinoFigure& figure, float progress) {
    const float fall = 1.0f - (1.0f - progress) * (1.0f - progress);
    pose.squash = 1.0f + (kDeathSquash - 1.0f) * fall;
    pose.shift = glm::vec2{0.0f, -BellyHeight(figure) * pose.squash * fall};
    pose.legSplay = kDeathLegs * fall;
    pose.tilt = kDeathLean * fall;
    pose.closedEyes = progress > 0.4f;
    pose.fade = fall;
}

// The combat motion over the idle breathing; the triggers and times are the dinosaur's own.
void PoseInBattle(FigureProjection::Pose& pose, const Dinosaur& dino, double time) {
    const float sinceTrigger = static_cast<float>(time - dino.animTriggerTime);
    if (dino.lastAnimTrigger == "death") {
        pose.squash = 1.0f;
        PoseFallen(pose, dino.dinoInfo.figure, Clamp01(sinceTrigger / FigureProjection::kDeathSeconds));
        return;
    }
    float windUp = 0.0f;
    if (dino.lastAnimTrigger == "basicAttackWindUp" && sinceTrigger >= 0.0f && sinceTrigger < kWindUpSeconds) {
        windUp = std::sin(sinceTrigger / kWindUpSeconds * kPi);
    }
    // Drawing back as the next attack comes due.
    if (dino.isAutoAttacking) {
        const float due = dino.dinoInfo.attackDelay - dino.attackTimer;
        if (due < kAnticipationSeconds) windUp = std::max(windUp, Clamp01(1.0f - due / kAnticipationSeconds));
    }
    pose.tilt += kWindUpLean * windUp;
    pose.shift.x -= kWindUpDraw * windUp;

    const float special = Since(time, dino.specialAnimTime, FigureProjection::kSpecialLungeSeconds);
    const float basic = Since(time, dino.animTriggerTime, FigureProjection::kLungeSeconds);
    if (Running(special)) {
        const float lunge = Strike(special);
        pose.shift.x += kSpecialReach * lunge;
        pose.shift.y += kSpecialHop * std::sin(special * kPi);
        pose.tilt += kSpecialLean * lunge;
        pose.armSwing = -80.0f * lunge;
        pose.legSwing = 18.0f * lunge;
    } else if (dino.lastAnimTrigger == "basicAttack" && Running(basic)) {
        const float lunge = Strike(basic);
        pose.shift.x += kLungeReach * lunge;
        pose.tilt += kLungeLean * lunge;
        pose.armSwing = -65.0f * lunge;
        pose.legSwing = 12.0f * lunge;
    }

    const float hit = Since(time, dino.damageTakenTime, FigureProjection::kHitSeconds);
    if (Running(hit)) {
        const float recoil = 1.0f - hit;
        pose.shift.x -= kRecoil * recoil;
        pose.tilt += kRecoilLean * recoil;
        pose.flash = recoil;
    }
}

using Swing = FigureProjection::Swing;

Swing SwingOf(std::string_view activity) {
    if (activity == "run") return Swing::Run;
    if (activity == "punchingBag") return Swing::Punch;
    if (activity == "lift") return Swing::Lift;
    if (activity == "channel") return Swing::Channel;
    if (activity == "push") return Swing::Push;
    if (activity == "ad1") return Swing::Roar;
    if (activity == "ad2") return Swing::Hop;
    return Swing::None;
}

// The values DriveAt gives each swing, from one end of its motion to the other.
struct DriveRange {
    float low = 0.0f;
    float high = 0.0f;
};

DriveRange RangeOf(Swing swing) {
    switch (swing) {
    case Swing::Run:
    case Swing::Channel:
    case Swing::Push: return {-1.0f, 1.0f};  // a sine
    default: return {0.0f, 1.0f};           // out and back
    }
}

// The drive of a swing at this moment. `t` is the dinosaur's own phased time; the equipment's motions
// run from the seconds into the animator's state, in step with what the animator sets swinging.
float DriveAt(Swing swing, double t, const engine::Animator* animator) {
    const float seconds = animator != nullptr ? animator->TimeInState() : Fract(t);
    switch (swing) {
    case Swing::Run: return std::sin(kTwoPi * Fract(t / kStridePeriod));
    case Swing::Punch: {
        const float phase = Fract((animator != nullptr ? animator->TimeInState() : t) / kPunchPeriod);
        return phase < 0.3f ? std::sin(phase / 0.3f * kPi) : 0.0f;
    }
    // A dumbbell curled up and down; arms raised to the crystal with a slow hover; a lean into the cart
    // with the legs striding in place.
    case Swing::Lift: return 0.5f - 0.5f * std::cos(kTwoPi * Fract(seconds / kLiftPeriod));
    case Swing::Channel: return std::sin(kTwoPi * Fract(seconds / kChannelPeriod));
    case Swing::Push: return std::sin(kTwoPi * Fract(seconds / kStridePeriod));
    // The showcase T-rex's roars: a hop, or a rear back, each settling after a second.
    case Swing::Roar:
    case Swing::Hop: return std::sin(Clamp01(seconds / 1.0f) * kPi);
    case Swing::None: break;
    }
    return 0.0f;
}

// What a swing does to the figure at one drive value: the limbs, and the hop, lean and squash that go
// with them. Pacing across the room and facing are not part of it.
void PoseSwing(FigureProjection::Pose& pose, Swing swing, float drive) {
    switch (swing) {
    case Swing::Run:
        pose.legSwing = 28.0f * drive;
        pose.armSwing = 18.0f * drive;
        pose.shift.y = 0.045f * std::fabs(drive);
        break;
    case Swing::Punch:
        pose.shift.x = 0.12f * drive;
        pose.armSwing = -75.0f * drive;
        pose.legSwing = 10.0f * drive;
        break;
    case Swing::Lift:
        pose.armSwing = -110.0f * drive;
        pose.squash = 1.0f - 0.03f * drive;
        pose.shift.y = 0.01f * drive;
        break;
    case Swing::Channel:
        pose.armSwing = -70.0f - 12.0f * drive;
        pose.shift.y = 0.05f + 0.03f * drive;
        pose.tilt = 4.0f;
        break;
    case Swing::Push:
        pose.legSwing = 22.0f * drive;
        pose.armSwing = -55.0f;
        pose.tilt = -7.0f;
        pose.shift.y = 0.025f * std::fabs(drive);
        break;
    case Swing::Hop:
        pose.shift.y = 0.25f * drive;
        pose.legSwing = 20.0f * drive;
        break;
    case Swing::Roar:
        pose.tilt = 14.0f * drive;
        pose.armSwing = -60.0f * drive;
        break;
    case Swing::None: break;
    }
}

// Facing +x unless the model is turned round past a quarter turn.
float FacingOf(const Dinosaur& dino) {
    if (dino.dinoAnim == nullptr) return 1.0f;
    const float yaw = dino.dinoAnim->localEulerAngles.y * kPi / 180.0f;
    const float mirrored = dino.dinoAnim->localScale.x < 0.0f ? -1.0f : 1.0f;
    return (std::cos(yaw) >= -1e-4f ? 1.0f : -1.0f) * mirrored;
}

// Half the width and height of the box holding a shape of these half sizes turned by `degrees`.
glm::vec2 TurnedEllipseExtent(glm::vec2 half, float degrees) {
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {std::sqrt(half.x * half.x * c * c + half.y * half.y * s * s),
            std::sqrt(half.x * half.x * s * s + half.y * half.y * c * c)};
}

// The painter rounds a box's corners by this radius before turning it.
glm::vec2 TurnedRoundedBoxExtent(glm::vec2 half, float radius, float degrees) {
    const float radians = degrees * kPi / 180.0f;
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    const float rounding = radius * (c + s - 1.0f);
    return {half.x * c + half.y * s - rounding, half.x * s + half.y * c - rounding};
}

void Grow(FigureProjection::Bounds& bounds, glm::vec2 centre, glm::vec2 extent) {
    bounds.left = std::min(bounds.left, centre.x - extent.x);
    bounds.right = std::max(bounds.right, centre.x + extent.x);
    bounds.top = std::min(bounds.top, centre.y - extent.y);
    bounds.bottom = std::max(bounds.bottom, centre.y + extent.y);
}

}  // namespace

FigureProjection::Pose FigureProjection::PoseFor(const engine::Camera& camera, const Dinosaur& dino, double time) {
    return PoseFor(camera.View(), dino, time);
}

FigureProjection::Pose FigureProjection::PoseFor(const engine::CameraView& camera, const Dinosaur& dino,
                                                 double time) {
    return PoseAt(camera, dino, time, dino.Owner().WorldPosition(), true);
}

FigureProjection::Pose FigureProjection::PoseAt(const engine::CameraView& camera, const Dinosaur& dino, double time,
                                                glm::vec3 home, bool swinging) {
    const DinoFigure& figure = dino.dinoInfo.figure;
    const float modelScale = dino.dinoAnim != nullptr ? std::fabs(dino.dinoAnim->WorldScale().y) : 1.0f;
    const float length = figure.worldLength * modelScale;
    // Each kind keeps its own phase so that the room does not move in step.
    const double t = time + 0.77 * static_cast<double>(dino.dinoInfo.dinoType);
    const std::string_view activity = dino.currentActivity;

    glm::vec3 ground = home;
    Pose pose;
    pose.facing = FacingOf(dino);
    if (dino.isBattling) {
        const float breath = std::sin(kTwoPi * Fract(t / kBobPeriod));
        pose.shift.y = 0.018f * (breath + 1.0f);
        pose.squash = 1.0f + 0.012f * breath;
        PoseInBattle(pose, dino, time);
    } else if (activity == "sleep") {
        pose.lying = true;
        pose.squash = kSleepSquash + 0.025f * std::sin(kTwoPi * Fract(t / kSleepBreath));
    } else if (const Swing swing = SwingOf(activity); swing != Swing::None) {
        if (swing == Swing::Run) {
            const float angle = kTwoPi * Fract(t / kRunPeriod);
            ground += camera.Right() * (kRunReach * std::sin(angle));
            pose.facing = std::cos(angle) >= 0.0f ? 1.0f : -1.0f;
        }
        if (swinging) PoseSwing(pose, swing, DriveAt(swing, t, dino.animator));
    } else {
        const float breath = std::sin(kTwoPi * Fract(t / kBobPeriod));
        pose.shift.y = 0.018f * (breath + 1.0f);
        pose.squash = 1.0f + 0.012f * breath;
    }
    pose.feet = camera.WorldToScreen(ground);
    pose.unit = glm::length(camera.WorldToScreen(ground + camera.Right() * length) - pose.feet);
    return pose;
}

bool FigureProjection::IsDrawable(const engine::Camera& camera, const Dinosaur& dino, const Pose& pose) {
    return IsDrawable(camera.View(), dino, pose);
}

bool FigureProjection::IsDrawable(const engine::CameraView& camera, const Dinosaur& dino, const Pose& pose) {
    return IsDrawableAt(camera, dino, pose, dino.Owner().WorldPosition());
}

bool FigureProjection::IsDrawableAt(const engine::CameraView& camera, const Dinosaur& dino, const Pose& pose,
                                    glm::vec3 home) {
    if (dino.dinoInfo.figure.parts.empty()) return false;
    if (glm::dot(home - camera.eye, camera.Forward()) <= camera.nearClip) return false;
    return pose.unit > 0.5f;
}

float FigureProjection::OutlineWidth(const Pose& pose) { return std::max(kThinnestOutline, kOutlineShare * pose.unit); }

// The outline pass paints every part grown by the outline width, so that pass gives the silhouette.
FigureProjection::Bounds FigureProjection::DrawnBounds(const DinoFigure& figure, const Pose& pose) {
    return BoundsGrownBy(figure, pose, OutlineWidth(pose));
}

FigureProjection::Bounds FigureProjection::BoundsGrownBy(const DinoFigure& figure, const Pose& pose, float grow) {
    Bounds bounds{pose.feet.x, pose.feet.y, pose.feet.x, pose.feet.y};
    const auto growShape = [&](const FigurePart& part) {
        PlacedPart placed = Place(part, pose);
        if (!placed.drawn) return;
        const glm::vec2 grown = placed.half + glm::vec2{grow};
        switch (part.shape) {
        case FigurePartShape::Ellipse:
            Grow(bounds, placed.centre, TurnedEllipseExtent(grown, placed.screenRotation));
            break;
        case FigurePartShape::Box: {
            const float radius = std::min(grown.x, grown.y) * 0.7f;
            Grow(bounds, placed.centre, TurnedRoundedBoxExtent(grown, radius, placed.screenRotation));
            break;
        }
        case FigurePartShape::Triangle:
            Inflate(placed.corners, grow);
            for (const glm::vec2& corner : placed.corners) Grow(bounds, corner, glm::vec2{0.0f});
            break;
        }
    };
    for (const FigurePart& part : figure.parts) {
        if (part.kind == FigurePartKind::Leg) {
            if (pose.lying) continue;
            for (const FigurePart& piece : LegPieces(part, pose)) growShape(piece);
        } else if (IsBand(part)) {
            const PlacedBand band = PlaceTail(part, pose, grow);
            for (int i = 0; i < kTailSections; ++i) {
                Grow(bounds, band.left[i], glm::vec2{0.0f});
                Grow(bounds, band.right[i], glm::vec2{0.0f});
            }
        } else if (IsMembrane(part)) {
            for (const glm::vec2& point : WingContour(PlaceWing(part, pose), grow)) Grow(bounds, point, glm::vec2{0.0f});
        } else {
            growShape(part);
        }
    }
    return bounds;
}

FigureProjection::Bounds FigureProjection::EnvelopeOf(const DinoFigure& figure, Swing swing, float outline) {
    const DriveRange range = RangeOf(swing);
    Pose low;
    Pose high;
    PoseSwing(low, swing, range.low);
    PoseSwing(high, swing, range.high);
    // The angles follow the drive in a straight line, so the ends give the widest turn. An even count
    // of steps puts one build at the middle of the range, where a stride's hop is lowest.
    const float turn = std::max({std::fabs(high.legSwing - low.legSwing), std::fabs(high.armSwing - low.armSwing),
                                 std::fabs(high.tilt - low.tilt)});
    const int steps = 2 * std::max(1, static_cast<int>(std::ceil(turn / (2.0f * kEnvelopeStepDegrees))));
    Bounds envelope = BoundsGrownBy(figure, low, outline);
    for (int step = 1; step <= steps; ++step) {
        Pose pose;
        const float along = static_cast<float>(step) / static_cast<float>(steps);
        PoseSwing(pose, swing, range.low + (range.high - range.low) * along);
        const Bounds at = BoundsGrownBy(figure, pose, outline);
        envelope.left = std::min(envelope.left, at.left);
        envelope.top = std::min(envelope.top, at.top);
        envelope.right = std::max(envelope.right, at.right);
        envelope.bottom = std::max(envelope.bottom, at.bottom);
    }
    return envelope;
}

bool FigureProjection::HeadPoint(const engine::Camera& camera, const Dinosaur& dino, double time, Silhouette& kept,
                                 glm::vec2& head) {
    return HeadPoint(camera.View(), dino, time, kept, head);
}

bool FigureProjection::HeadPoint(const engine::CameraView& camera, const Dinosaur& dino, double time,
                                 Silhouette& kept, glm::vec2& head) {
    return HeadPoint(camera, dino, time, dino.Owner().WorldPosition(), kept, head);
}

bool FigureProjection::HeadPoint(const engine::CameraView& camera, const Dinosaur& dino, double time, glm::vec3 home,
                                 Silhouette& kept, glm::vec2& head) {
    // A swinging figure's label stands over its envelope, so its limbs need not be posed.
    const Swing swing = dino.isBattling ? Swing::None : SwingOf(dino.currentActivity);
    const Pose pose = PoseAt(camera, dino, time, home, swing == Swing::None);
    if (!IsDrawableAt(camera, dino, pose, home)) return false;
    const DinoFigure& figure = dino.dinoInfo.figure;
    // Exactly the share while the outline follows the size, as it does but for far-off figures.
    const float outline = kOutlineShare * pose.unit >= kThinnestOutline ? kOutlineShare : kThinnestOutline / pose.unit;
    const bool sameFigure = kept.valid && kept.parts == figure.parts.data() && kept.partCount == figure.parts.size() &&
                            std::fabs(kept.outline - outline) <= kOutlineSlack * outline;
    // A swinging activity: its envelope, kept while the activity lasts; only the feet move it.
    if (swing != Swing::None) {
        if (!sameFigure || kept.swing != swing) {
            kept = Silhouette{};
            kept.valid = true;
            kept.parts = figure.parts.data();
            kept.partCount = figure.parts.size();
            kept.swing = swing;
            kept.outline = outline;
            kept.bounds = EnvelopeOf(figure, swing, outline);
            kept.head = {0.5f * (kept.bounds.left + kept.bounds.right), kept.bounds.top};
        }
        head = glm::vec2{pose.feet.x + pose.facing * pose.unit * kept.head.x, pose.feet.y + pose.unit * kept.head.y};
        return true;
    }
    // Breathing is a small change of squash about the posture's own: the bounds are built at that
    // squash and a step above it, and the frame's squash is read off the line through the two. A
    // battle's tilted or splayed figure is built at its squash as it is.
    const bool turned = pose.tilt != 0.0f || pose.legSplay != 0.0f;
    const float squash = turned ? pose.squash : pose.lying ? kSleepSquash : 1.0f;
    const bool fits = sameFigure && kept.swing == Swing::None && kept.lying == pose.lying &&
                      kept.closedEyes == pose.closedEyes && kept.tilt == pose.tilt &&
                      kept.legSplay == pose.legSplay && kept.legSwing == pose.legSwing &&
                      kept.armSwing == pose.armSwing && kept.squash == squash;
    Pose rest;
    rest.squash = squash;
    rest.lying = pose.lying;
    rest.closedEyes = pose.closedEyes;
    rest.tilt = pose.tilt;
    rest.legSplay = pose.legSplay;
    rest.legSwing = pose.legSwing;
    rest.armSwing = pose.armSwing;
    if (!fits) {
        const Bounds at = BoundsGrownBy(figure, rest, outline);
        kept = Silhouette{};
        kept.valid = true;
        kept.parts = figure.parts.data();
        kept.partCount = figure.parts.size();
        kept.lying = pose.lying;
        kept.closedEyes = pose.closedEyes;
        kept.tilt = pose.tilt;
        kept.legSplay = pose.legSplay;
        kept.legSwing = pose.legSwing;
        kept.armSwing = pose.armSwing;
        kept.squash = squash;
        kept.outline = outline;
        kept.bounds = at;
        kept.head = {0.5f * (at.left + at.right), at.top};
    }
    // The second build only once the figure breathes: a battle's lunging one keeps its squash and is
    // built again as its limbs move.
    if (pose.squash != squash && !kept.breathes) {
        rest.squash = squash + kSquashStep;
        const Bounds above = BoundsGrownBy(figure, rest, outline);
        kept.headPerSquash = {0.5f * (above.left + above.right - kept.bounds.left - kept.bounds.right) / kSquashStep,
                              (above.top - kept.bounds.top) / kSquashStep};
        kept.breathes = true;
    }
    const glm::vec2 point = kept.head + kept.headPerSquash * (pose.squash - squash);
    head = glm::vec2{pose.feet.x + pose.facing * pose.unit * (point.x + pose.shift.x),
                     pose.feet.y + pose.unit * (point.y - pose.shift.y)};
    return true;
}

}  // namespace tarvokan
