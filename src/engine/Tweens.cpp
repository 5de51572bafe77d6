/*
 * Animates properties of scene objects and widgets, or plain numbers passed to a callback, over
 * time. Creation puts a tween in a pooled slot and appends the slot's index to an order list;
 * Update walks that list, waits out delays, reads the start value, advances the clock and writes
 * the new value. Targets are held by id and looked up again at each use, so a destroyed target
 * ends its tween. Ending a tween only flags it: the outermost busy section sweeps flagged slots as
 * it closes, which lets callbacks create, kill or complete tweens while a walk is running.
 */
#include "engine/Tweens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace tarvokan::engine {
namespace {

// std::lerp is exact at t = 1, so a tween lands on its end value to the last bit.
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    // A t above 1 carries on past b along the same line; incremental loops depend on this to keep
    // moving on from cycle to cycle.
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t), std::lerp(a.w, b.w, t)};
}

glm::vec4 ToVec4(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }

// Swings of a punch or legs of a shake over the whole tween: `vibrato` per second, at least two.
int OscillationCount(int vibrato, float duration) {
    // Ten per second over 0.5 s gives 5; one per second over 0.3 s rounds to 0 and is raised to 2,
    // so callers can divide by the count.
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

// A shake's own generator (splitmix64): seeded once from the scene's random, so a shake repeats for a
// fixed seed however the frames slice its time.
float NextUnit(std::uint64_t& state) {
    state += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result lies in [0, 1) and cannot
    // round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

// A random unit vector restricted to the axes the shake moves on.
glm::vec3 RandomDirection(std::uint64_t& state, const glm::vec3& axisMask) {
    // Points are drawn in a cube, flattened onto the allowed axes, and kept only inside the unit
    // ball, so that diagonals are not favoured. Very short ones are refused because dividing by
    // their length would magnify rounding error.
    for (int attempt = 0; attempt < 32; ++attempt) {
        // Braces evaluate their elements from left to right, so x, y and z take their draws in a
        // fixed order; with a call in parentheses the order would be up to the compiler and a seed
        // might not repeat.
        const glm::vec3 candidate =
            glm::vec3{NextUnit(state) * 2.0f - 1.0f, NextUnit(state) * 2.0f - 1.0f, NextUnit(state) * 2.0f - 1.0f} *
            axisMask;
        const float length = glm::length(candidate);
        if (length > 0.05f && length <= 1.0f) return candidate / length;
    }
    // Reached when every attempt missed, which is certain if no axis is allowed. The zero vector
    // is returned then, since normalizing a zero mask would give NaN.
    return glm::length(axisMask) > 0.0f ? glm::normalize(axisMask) : glm::vec3{0.0f};
}

// The next shake direction: the last one reversed, then turned by up to `randomness` degrees.
glm::vec3 NextShakeDirection(std::uint64_t& state, const glm::vec3& previous, const glm::vec3& axisMask,
                             float randomness) {
    // A zero direction means that no leg has been drawn yet, so there is nothing to reverse.
    if (previous == glm::vec3{0.0f}) return RandomDirection(state, axisMask);
    const glm::vec3 reversed = -previous;
    const glm::vec3 other = RandomDirection(state, axisMask);
    // Taking away the part of the random vector that lies along `reversed` leaves only the part at
    // right angles to it. This needs `previous` to be of unit length.
    const glm::vec3 perpendicular = other - glm::dot(other, reversed) * reversed;
    // With a randomness of 90 and a draw of 0.5 the turn is 45 degrees; with 0 the shake goes
    // straight back and forth.
    const float angle = NextUnit(state) * std::clamp(randomness, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    // On a single axis there is no way to turn: the shake just alternates.
    if (glm::length(perpendicular) < 1e-4f) return reversed;
    return glm::normalize(reversed * std::cos(angle) + glm::normalize(perpendicular) * std::sin(angle));
}

// One for each axis with any strength, whatever its size or sign: (5, 0, -2) gives (1, 0, 1). The
// directions are thus drawn evenly, and the strength is multiplied in afterwards.
glm::vec3 AxisMask(const glm::vec3& strength) {
    return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f, strength.z != 0.0f ? 1.0f : 0.0f};
}

}  // namespace

TweenManager::TweenManager(ObjectRegistry& registry, Random& random) : registry_(registry), random_(random) {}

void TweenManager::Reserve(int count) {
    slots_.Reserve(count);
    order_.reserve(slots_.Size());
}

// Fills in what all tweens share. The target's current value is not read here but in StartTween,
// once the delay is over, so changes made to the property in the meantime are respected.
TweenHandle TweenManager::Create(SceneObject* target, Property property, Motion motion, float duration, Ease ease) {
    const SlotKey key = slots_.Insert();
    // Keep room for every slot, so that creating never allocates once the pool is grown.
    if (order_.capacity() < slots_.Size()) order_.reserve(slots_.Size() * 2);
    Tween& tween = slots_[key.index];
    // Sweep clears only the callbacks and the dead flag, so a reused slot may still carry the
    // loops, delay, tag or shake state of its last tween.
    tween = Tween{};
    tween.property = property;
    tween.motion = motion;
    // Kept apart from the id so that a tween made without a target can be told from one whose
    // target has since been destroyed.
    tween.hasTarget = target != nullptr;
    tween.target = target != nullptr ? target->Id() : ObjectId{};
    tween.duration = std::max(duration, 0.0f);
    tween.ease = ease;
    // The list stays in creation order, so when two tweens drive the same property the newer one
    // writes last and wins the frame.
    order_.push_back(key.index);
    return TweenHandle{key.index, key.generation};
}

TweenHandle TweenManager::MoveLocal(SceneObject& target, glm::vec3 to, float duration, Ease ease) {
    const TweenHandle h = Create(&target, Property::LocalPosition, Motion::Interpolate, duration, ease);
    slots_[h.index].end = ToVec4(to);
    return h;
}

TweenHandle TweenManager::MoveWorld(SceneObject& target, glm::vec3 to, float duration, Ease ease) {
    const TweenHandle h = Create(&target, Property::WorldPosition, Motion::Interpolate, duration, ease);
    slots_[h.index].end = ToVec4(to);
    return h;
}

TweenHandle TweenManager::Scale(SceneObject& target, glm::vec3 to, float duration, Ease ease) {
    const TweenHandle h = Create(&target, Property::LocalScale, Motion::Interpolate, duration, ease);
    slots_[h.index].end = ToVec4(to);
    return h;
}

// Each Euler angle is interpolated as a plain number, without seeking the shorter way round: from
// 350 to 10 it turns back through 180.
TweenHandle TweenManager::Rotate(SceneObject& target, glm::vec3 eulerTo, float duration, Ease ease) {
    const TweenHandle h = Create(&target, Property::LocalEuler, Motion::Interpolate, duration, ease);
    slots_[h.index].end = ToVec4(eulerTo);
    return h;
}

TweenHandle TweenManager::ColorTo(Widget& target, Color to, float duration, Ease ease) {
    const TweenHandle h = Create(&target, Property::WidgetColor, Motion::Interpolate, duration, ease);
    slots_[h.index].end = glm::vec4{to.r, to.g, to.b, to.a};
    return h;
}

TweenHandle TweenManager::Fade(Widget& target, float alphaTo, float duration, Ease ease) {
    const TweenHandle h = Create(&target, Property::WidgetAlpha, Motion::Interpolate, duration, ease);
    // The alpha travels in x, where ReadProperty and WriteProperty expect it for this property.
    slots_[h.index].end = glm::vec4{alphaTo, 0.0f, 0.0f, 0.0f};
    return h;
}

// The target may be null; when given, it only ties the tween's life to that object. The ends are
// doubles outside the float vectors, so large counts stay exact: a float cannot hold 16777217.
TweenHandle TweenManager::Value(SceneObject* target, double from, double to, float duration,
                                std::function<void(double)> onUpdate, Ease ease) {
    const TweenHandle h = Create(target, Property::Value, Motion::Interpolate, duration, ease);
    Tween& tween = slots_[h.index];
    tween.valueFrom = from;
    tween.valueTo = to;
    tween.onValue = std::move(onUpdate);
    return h;
}

TweenHandle TweenManager::CreateOffsetMotion(SceneObject& target, Property property, Motion motion, glm::vec3 amount,
                                             float duration, int vibrato) {
    // The swings carry their own fade; an ease on top would only bunch them up.
    const TweenHandle h = Create(&target, property, motion, duration, Ease::Linear);
    Tween& tween = slots_[h.index];
    tween.amount = amount;
    tween.vibrato = std::max(vibrato, 1);
    return h;
}

TweenHandle TweenManager::PunchScale(SceneObject& target, glm::vec3 punch, float duration, int vibrato,
                                     float elasticity) {
    const TweenHandle h = CreateOffsetMotion(target, Property::LocalScale, Motion::Punch, punch, duration, vibrato);
    // At 0 the swings to the far side vanish and the target rests at its start value for their
    // length; at 1 they reach as far as the near side would.
    slots_[h.index].elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return h;
}

TweenHandle TweenManager::PunchPosition(SceneObject& target, glm::vec3 punch, float duration, int vibrato,
                                        float elasticity) {
    const TweenHandle h = CreateOffsetMotion(target, Property::LocalPosition, Motion::Punch, punch, duration, vibrato);
    slots_[h.index].elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return h;
}

TweenHandle TweenManager::PunchRotation(SceneObject& target, glm::vec3 punch, float duration, int vibrato,
                                        float elasticity) {
    const TweenHandle h = CreateOffsetMotion(target, Property::LocalEuler, Motion::Punch, punch, duration, vibrato);
    slots_[h.index].elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return h;
}

TweenHandle TweenManager::ShakePosition(SceneObject& target, float duration, glm::vec3 strength, int vibrato,
                                        float randomness) {
    const TweenHandle h =
        CreateOffsetMotion(target, Property::LocalPosition, Motion::Shake, strength, duration, vibrato);
    Tween& tween = slots_[h.index];
    tween.randomness = randomness;
    // Two draws are set side by side to fill up to 62 bits of seed. Each new shake therefore moves
    // the scene's random on by two draws, and none are taken from it later.
    tween.shake.randomState = (static_cast<std::uint64_t>(random_.RangeInt(0, INT_MAX)) << 31) |
                       static_cast<std::uint64_t>(random_.RangeInt(0, INT_MAX));
    return h;
}

TweenHandle TweenManager::ShakeRotation(SceneObject& target, float duration, glm::vec3 strength, int vibrato,
                                        float randomness) {
    const TweenHandle h = ShakePosition(target, duration, strength, vibrato, randomness);
    // Switching the property after creation works because the start value is read only when the
    // tween starts.
    slots_[h.index].property = Property::LocalEuler;
    return h;
}

TweenHandle TweenManager::ShakeScale(SceneObject& target, float duration, glm::vec3 strength, int vibrato,
                                     float randomness) {
    const TweenHandle h = ShakePosition(target, duration, strength, vibrato, randomness);
    slots_[h.index].property = Property::LocalScale;
    return h;
}

// The generation makes a handle to a slot that has since been reused find nothing. A tween flagged
// dead but not yet swept is treated as gone too.
TweenManager::Tween* TweenManager::Find(TweenHandle h) {
    Tween* tween = slots_.Find(SlotKey{h.index, h.generation});
    return tween != nullptr && IsLive(*tween) ? tween : nullptr;
}

const TweenManager::Tween* TweenManager::Find(TweenHandle h) const {
    const Tween* tween = slots_.Find(SlotKey{h.index, h.generation});
    return tween != nullptr && IsLive(*tween) ? tween : nullptr;
}

// Null both for a tween without a target and for one whose target is gone; callers look at
// hasTarget to tell the two apart.
SceneObject* TweenManager::ResolveTarget(const Tween& tween) const {
    return tween.hasTarget ? registry_.Find(tween.target) : nullptr;
}

void TweenManager::SetDelay(TweenHandle h, float seconds) {
    if (Tween* tween = Find(h); tween != nullptr && !tween->started) tween->delayLeft = std::max(seconds, 0.0f);
}

void TweenManager::SetLoops(TweenHandle h, int loops, LoopType type) {
    Tween* tween = Find(h);
    if (tween == nullptr) return;
    // Any negative count means endless and is stored as -1; zero is raised to one cycle.
    tween->loops = loops < 0 ? -1 : std::max(loops, 1);
    tween->loopType = type;
}

void TweenManager::SetEase(TweenHandle h, Ease ease) {
    if (Tween* tween = Find(h)) tween->ease = ease;
}

void TweenManager::SetRelative(TweenHandle h) {
    // The flag is read once, in StartTween, so setting it on a running tween could no longer move
    // its end.
    if (Tween* tween = Find(h); tween != nullptr && !tween->started) tween->relative = true;
}

void TweenManager::SetUnscaledTime(TweenHandle h, bool unscaled) {
    if (Tween* tween = Find(h)) tween->unscaled = unscaled;
}

void TweenManager::SetTag(TweenHandle h, int tag) {
    if (Tween* tween = Find(h)) tween->tag = tag;
}

void TweenManager::OnUpdate(TweenHandle h, std::function<void()> callback) {
    if (Tween* tween = Find(h)) tween->onUpdate = std::move(callback);
}

void TweenManager::OnComplete(TweenHandle h, std::function<void()> callback) {
    if (Tween* tween = Find(h)) tween->onComplete = std::move(callback);
}

// Stops the tween where it is: the property keeps its present value and onComplete does not run.
int TweenManager::Kill(TweenHandle h) {
    Tween* tween = Find(h);
    if (tween == nullptr) return 0;
    BeginBusy();
    MarkDead(*tween);
    EndBusy();
    return 1;
}

int TweenManager::KillTarget(ObjectId target) {
    int killed = 0;
    BeginBusy();
    // MarkDead runs no callbacks and leaves order_ alone, so iterating directly is fine here; the
    // loops that can reach a callback go by index instead.
    for (const std::uint32_t index : order_) {
        Tween& tween = slots_[index];
        if (IsLive(tween) && tween.hasTarget && tween.target == target) {
            MarkDead(tween);
            ++killed;
        }
    }
    EndBusy();
    return killed;
}

int TweenManager::KillTag(int tag) {
    int killed = 0;
    BeginBusy();
    for (const std::uint32_t index : order_) {
        Tween& tween = slots_[index];
        if (IsLive(tween) && tween.tag == tag) {
            MarkDead(tween);
            ++killed;
        }
    }
    EndBusy();
    return killed;
}

// Zero means that the handle was stale or the target had been destroyed; in both cases no callback
// runs.
int TweenManager::Complete(TweenHandle h) {
    if (Find(h) == nullptr) return 0;
    BeginBusy();
    const int completed = CompleteTween(h.index) ? 1 : 0;
    EndBusy();
    return completed;
}

int TweenManager::CompleteTarget(ObjectId target) {
    int completed = 0;
    BeginBusy();
    // Tweens that completion callbacks start are left running.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Tween& tween = slots_[order_[i]];
        if (IsLive(tween) && tween.hasTarget && tween.target == target && CompleteTween(order_[i])) ++completed;
    }
    EndBusy();
    return completed;
}

// Puts the start value back and ends the tween; it does not play again.
int TweenManager::Rewind(TweenHandle h) {
    if (Find(h) == nullptr) return 0;
    BeginBusy();
    const int rewound = RewindTween(h.index) ? 1 : 0;
    EndBusy();
    return rewound;
}

int TweenManager::RewindTarget(ObjectId target) {
    int rewound = 0;
    BeginBusy();
    // Rewinding a value tween calls its onValue, which may append tweens; the count taken here
    // leaves those out.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Tween& tween = slots_[order_[i]];
        if (IsLive(tween) && tween.hasTarget && tween.target == target && RewindTween(order_[i])) ++rewound;
    }
    EndBusy();
    return rewound;
}

bool TweenManager::IsActive(TweenHandle h) const { return Find(h) != nullptr; }

bool TweenManager::IsTweening(ObjectId target) const {
    // Tweens of a destroyed object stay in the list until an update notices, so the object is
    // checked first.
    if (registry_.Find(target) == nullptr) return false;
    return std::any_of(order_.begin(), order_.end(), [&](std::uint32_t index) {
        const Tween& tween = slots_[index];
        return IsLive(tween) && tween.hasTarget && tween.target == target;
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(order_.begin(), order_.end(), [&](std::uint32_t index) { return IsLive(slots_[index]); }));
}

void TweenManager::Update(float delta, float unscaledDelta) {
    BeginBusy();
    // Tweens created by callbacks during the walk get their first step in the next update. Going
    // by index also survives order_ growing, which would invalidate iterators.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = slots_[order_[i]];
        UpdateTween(tween, tween.unscaled ? unscaledDelta : delta);
    }
    EndBusy();
}

void TweenManager::UpdateTween(Tween& tween, float delta) {
    if (!IsLive(tween)) return;
    SceneObject* target = ResolveTarget(tween);
    if (tween.hasTarget && target == nullptr) {
        MarkDead(tween);
        return;
    }
    if (!tween.started) {
        tween.delayLeft -= delta;
        if (tween.delayLeft > 0.0f) return;
        // Time beyond the delay counts towards the tween: with 0.1 s of delay left and a step of
        // 0.25 s, the first cycle begins at 0.15 s.
        delta = -tween.delayLeft;
        tween.delayLeft = 0.0f;
        StartTween(tween, target);
    }
    const bool finished = AdvanceTime(tween, delta);
    const float progress = tween.duration > 0.0f ? std::min(tween.cycleTime / tween.duration, 1.0f) : 1.0f;
    ApplyProgress(tween, target, tween.cyclesDone, progress);
    // Each callback may have killed or completed this very tween.
    if (!IsLive(tween)) return;
    if (tween.onUpdate) {
        tween.onUpdate();
        if (!IsLive(tween)) return;
    }
    if (finished) {
        // Marked before the callback runs, so a Complete on its own handle from inside onComplete
        // finds nothing and cannot run it twice.
        MarkDead(tween);
        const std::function<void()> onComplete = std::move(tween.onComplete);
        if (onComplete) onComplete();
    }
}

void TweenManager::StartTween(Tween& tween, SceneObject* target) {
    tween.started = true;
    if (tween.property == Property::Value) {
        // A relative value tween from 10 to 5 ends at 15.
        if (tween.relative) tween.valueTo += tween.valueFrom;
        return;
    }
    tween.start = ReadProperty(tween, *target);
    // Punches and shakes are offsets from the start value already, so being relative changes
    // nothing for them.
    if (tween.relative && tween.motion == Motion::Interpolate) tween.end += tween.start;
}

// Moves the clock of the tween on; true once its last cycle has ended.
bool TweenManager::AdvanceTime(Tween& tween, float delta) {
    if (tween.duration <= 0.0f) {
        // An instant tween sits at the end of its last cycle (endless ones at the end of the first).
        if (tween.loops > 0) tween.cyclesDone = tween.loops - 1;
        // An endless instant tween never finishes by itself; it writes its value at each update
        // until it is killed or completed.
        return tween.loops > 0;
    }
    tween.cycleTime += delta;
    // One long step may cross several cycles: with a duration of 1, a clock at 0.8 and a step of
    // 1.5, the total of 2.3 leaves two more cycles done and 0.3 on the clock.
    while (tween.cycleTime >= tween.duration) {
        if (tween.loops > 0 && tween.cyclesDone + 1 >= tween.loops) {
            // Pinning the clock gives a progress of exactly 1, and cyclesDone stays on the last
            // cycle so that a yoyo still picks the right direction.
            tween.cycleTime = tween.duration;
            return true;
        }
        tween.cycleTime -= tween.duration;
        ++tween.cyclesDone;
    }
    return false;
}

void TweenManager::ApplyProgress(Tween& tween, SceneObject* target, int cycle, float cycleProgress) {
    const bool backwards = tween.loopType == LoopType::Yoyo && cycle % 2 == 1;
    // Backward cycles flip the progress before easing, so they retrace the forward curve instead
    // of easing afresh from the far end.
    const float eased = EaseValue(tween.ease, backwards ? 1.0f - cycleProgress : cycleProgress);
    // Going from 0 to 10, the third cycle (index 2) at an eased 0.5 gives a factor of 2.5 and a
    // value of 25.
    const float carried = tween.loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
    if (tween.property == Property::Value) {
        const double at = static_cast<double>(carried) + static_cast<double>(eased);
        if (tween.onValue) tween.onValue(std::lerp(tween.valueFrom, tween.valueTo, at));
        return;
    }
    if (tween.motion == Motion::Interpolate) {
        WriteProperty(tween, target, Lerp(tween.start, tween.end, carried + eased));
    } else {
        // The offset is added to the stored start value, not to the current one, so it cannot
        // build up from frame to frame.
        WriteProperty(tween, target, tween.start + ToVec4(OffsetAt(tween, eased)));
    }
}

void TweenManager::ApplyStart(Tween& tween, SceneObject* target) {
    if (tween.property == Property::Value) {
        if (tween.onValue) tween.onValue(tween.valueFrom);
        return;
    }
    WriteProperty(tween, target, tween.start);
}

glm::vec4 TweenManager::ReadProperty(const Tween& tween, const SceneObject& target) {
    switch (tween.property) {
        case Property::LocalPosition: return ToVec4(target.localPosition);
        case Property::WorldPosition: return ToVec4(target.WorldPosition());
        case Property::LocalScale: return ToVec4(target.localScale);
        case Property::LocalEuler: return ToVec4(target.localEulerAngles);
        case Property::WidgetColor: {
            const Color& color = static_cast<const Widget&>(target).color;
            return {color.r, color.g, color.b, color.a};
        }
        case Property::WidgetAlpha: return {static_cast<const Widget&>(target).color.a, 0.0f, 0.0f, 0.0f};
        case Property::Value: break;
    }
    return glm::vec4{0.0f};
}

void TweenManager::WriteProperty(const Tween& tween, SceneObject* target, const glm::vec4& value) {
    const glm::vec3 xyz{value.x, value.y, value.z};
    switch (tween.property) {
        case Property::LocalPosition: target->localPosition = xyz; break;
        case Property::WorldPosition: target->SetWorldPosition(xyz); break;
        case Property::LocalScale: target->localScale = xyz; break;
        case Property::LocalEuler: target->localEulerAngles = xyz; break;
        // The target was a widget when the tween was made, and its id still resolves to that object.
        case Property::WidgetColor:
            static_cast<Widget*>(target)->color = Color{value.x, value.y, value.z, value.w};
            break;
        // Only the alpha is written, which leaves the other channels free for other code to change
        // during a fade.
        case Property::WidgetAlpha: static_cast<Widget*>(target)->color.a = value.x; break;
        case Property::Value: break;
    }
}

glm::vec3 TweenManager::OffsetAt(Tween& tween, float progress) {
    // Both ends are the start value exactly, not a sine's near-zero.
    if (!(progress > 0.0f) || progress >= 1.0f) return glm::vec3{0.0f};
    return tween.motion == Motion::Punch ? PunchOffset(tween, progress) : ShakeOffset(tween, progress);
}

// Half-swings of shrinking amplitude, alternating sides; the far side is scaled by the elasticity.
glm::vec3 TweenManager::PunchOffset(const Tween& tween, float progress) {
    const int swings = OscillationCount(tween.vibrato, tween.duration);
    const float position = progress * static_cast<float>(swings);
    // With 5 swings, a progress of 0.3 is position 1.5: swing 1, halfway through, amplitude 0.8,
    // on the far side. The cap guards against a progress just below 1 rounding up to a swing that
    // does not exist.
    const int swing = std::min(static_cast<int>(position), swings - 1);
    const float within = position - static_cast<float>(swing);
    const float amplitude = 1.0f - static_cast<float>(swing) / static_cast<float>(swings);
    const float side = swing % 2 == 0 ? 1.0f : -tween.elasticity;
    return tween.amount * (amplitude * side * std::sin(within * std::numbers::pi_v<float>));
}

// Straight legs between random points whose distance from the start shrinks towards the end.
glm::vec3 TweenManager::ShakeOffset(Tween& tween, float progress) {
    const int legs = OscillationCount(tween.vibrato, tween.duration);
    const float position = progress * static_cast<float>(legs);
    const int leg = std::min(static_cast<int>(position), legs - 1);
    ShakeState& state = tween.shake;
    // A restarted loop walks the legs again, with fresh points from the same generator.
    if (leg < state.leg) {
        state.leg = -1;
        state.legTo = glm::vec3{0.0f};
        state.direction = glm::vec3{0.0f};
    }
    const glm::vec3 axisMask = AxisMask(tween.amount);
    // Legs skipped by a long frame are still generated one by one, because each direction depends
    // on the one before it and on the generator's state.
    while (state.leg < leg) {
        ++state.leg;
        state.legFrom = state.legTo;
        const int point = state.leg + 1;
        if (point >= legs) {
            // The last leg leads back to zero, so the shake closes without a jump. With 5 legs the
            // points before it fade by 0.8, 0.6, 0.4 and 0.2.
            state.legTo = glm::vec3{0.0f};
        } else {
            state.direction = NextShakeDirection(state.randomState, state.direction, axisMask, tween.randomness);
            const float fade = 1.0f - static_cast<float>(point) / static_cast<float>(legs);
            state.legTo = state.direction * tween.amount * fade;
        }
    }
    const float within = position - static_cast<float>(leg);
    return state.legFrom + (state.legTo - state.legFrom) * within;
}

bool TweenManager::CompleteTween(std::uint32_t index) {
    Tween& tween = slots_[index];
    SceneObject* target = ResolveTarget(tween);
    if (tween.hasTarget && target == nullptr) {
        MarkDead(tween);
        return false;
    }
    // A tween still in its delay is started first, since its start value and relative end do not
    // exist until then.
    if (!tween.started) StartTween(tween, target);
    // An endless tween has no last cycle, so it jumps to the end of the current one. A yoyo of two
    // loops ends on its backward cycle, back at the start.
    const int lastCycle = tween.loops > 0 ? tween.loops - 1 : tween.cyclesDone;
    ApplyProgress(tween, target, lastCycle, 1.0f);
    // The onValue callback may have ended the tween already, in which case onComplete must not run
    // here.
    if (!IsLive(tween)) return true;
    MarkDead(tween);
    const std::function<void()> onComplete = std::move(tween.onComplete);
    if (onComplete) onComplete();
    return true;
}

bool TweenManager::RewindTween(std::uint32_t index) {
    Tween& tween = slots_[index];
    SceneObject* target = ResolveTarget(tween);
    if (tween.hasTarget && target == nullptr) {
        MarkDead(tween);
        return false;
    }
    MarkDead(tween);
    // A tween still in its delay has not touched its target.
    if (tween.started) ApplyStart(tween, target);
    return true;
}

// The slot and its place in order_ stay untouched until the sweep, so indexes held by a running
// walk remain valid.
void TweenManager::MarkDead(Tween& tween) {
    tween.dead = true;
    needsSweep_ = true;
}

void TweenManager::EndBusy() {
    // A Kill made from a callback during Update closes only the inner level; sweeping there would
    // shift order_ under the outer loop.
    if (--busyDepth_ == 0 && needsSweep_) Sweep();
}

// Moves the surviving indexes forward in place, keeping their order, and frees the slots of the
// rest.
void TweenManager::Sweep() {
    needsSweep_ = false;
    std::size_t kept = 0;
    for (const std::uint32_t index : order_) {
        Tween& tween = slots_[index];
        if (!tween.dead) {
            order_[kept++] = index;
            continue;
        }
        tween.dead = false;
        // Dropping the callbacks now releases whatever they captured, instead of holding it until
        // the slot is used again.
        tween.onValue = nullptr;
        tween.onUpdate = nullptr;
        tween.onComplete = nullptr;
        slots_.Erase(index);
    }
    order_.resize(kept);
}

}  // namespace tarvokan::engine
