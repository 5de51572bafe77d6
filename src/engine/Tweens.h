#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/SlotMap.h"
#include "engine/Widget.h"

namespace tarvokan::engine {

// Names a tween without owning it; stale once the tween has ended and its slot is reused.
struct TweenHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

// Restart jumps back to the start each cycle, Yoyo plays every other cycle backwards, Incremental
// carries each cycle on from where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Every tween of one scene. Tweens name their target by id, so a destroyed target ends its tweens
// quietly (no callback). Tweens run on inactive targets until killed. Callbacks may start, kill or
// complete tweens, including their own: a tween that ends is only marked, and its slot is reused after
// the outermost Update (or control call) returns. Replacing a tween's own update callback from inside
// that callback is not supported.
class TweenManager {
public:
    TweenManager(ObjectRegistry& registry, Random& random);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Builds free slots ahead so that the first tweens of a run do not allocate either.
    void Reserve(int count);

    // Property tweens on the local transform or a widget's colour. The start value is read when the
    // tween starts: at its first update after the delay.
    TweenHandle MoveLocal(SceneObject& target, glm::vec3 to, float duration, Ease ease = kDefaultEase);
    TweenHandle MoveWorld(SceneObject& target, glm::vec3 to, float duration, Ease ease = kDefaultEase);
    TweenHandle Scale(SceneObject& target, glm::vec3 to, float duration, Ease ease = kDefaultEase);
    TweenHandle Rotate(SceneObject& target, glm::vec3 eulerTo, float duration, Ease ease = kDefaultEase);
    // For a text widget the colour is the text colour.
    TweenHandle ColorTo(Widget& target, Color to, float duration, Ease ease = kDefaultEase);
    TweenHandle Fade(Widget& target, float alphaTo, float duration, Ease ease = kDefaultEase);
    // A value tween; the target (may be null) only names it for the by-target calls and ends it when the
    // target is destroyed.
    TweenHandle Value(SceneObject* target, double from, double to, float duration, std::function<void(double)> onUpdate,
                      Ease ease = kDefaultEase);

    // Punch: out from the current value towards value + punch and back, vibrating `vibrato` times per
    // second; elasticity 0..1 scales the swings past the start. Ends exactly at the start value.
    TweenHandle PunchScale(SceneObject& target, glm::vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);
    TweenHandle PunchPosition(SceneObject& target, glm::vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
    TweenHandle PunchRotation(SceneObject& target, glm::vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
    // Shake: `vibrato` random offsets per second of up to `strength` per axis, each at most `randomness`
    // degrees away from reversing the last one, fading out. Ends exactly at the start value. The offsets
    // come from a generator seeded from the scene's random when the shake is created.
    TweenHandle ShakePosition(SceneObject& target, float duration, glm::vec3 strength, int vibrato = 10,
                              float randomness = 90.0f);
    TweenHandle ShakeRotation(SceneObject& target, float duration, glm::vec3 strength, int vibrato = 10,
                              float randomness = 90.0f);
    TweenHandle ShakeScale(SceneObject& target, float duration, glm::vec3 strength, int vibrato = 10,
                           float randomness = 90.0f);

    // Modifiers; each is a no-op on a handle that is no longer active. Delay and relative are ignored
    // once the tween has started. Punches and shakes ignore relative and default to a linear ease.
    void SetDelay(TweenHandle h, float seconds);
    // loops is the total number of cycles (2 with Yoyo is there and back); -1 loops forever.
    void SetLoops(TweenHandle h, int loops, LoopType type = LoopType::Restart);
    void SetEase(TweenHandle h, Ease ease);
    // The end value is added to the start value (for a value tween, to its `from`).
    void SetRelative(TweenHandle h);
    void SetUnscaledTime(TweenHandle h, bool unscaled);
    void SetTag(TweenHandle h, int tag);
    void OnUpdate(TweenHandle h, std::function<void()> callback);
    void OnComplete(TweenHandle h, std::function<void()> callback);

    // Control. Kill skips the completion callback; Complete jumps to the end value (the end of the last
    // cycle; for endless loops the end of the current one) and calls it; Rewind puts the start value back
    // and stops without a callback. Each returns how many tweens it affected.
    int Kill(TweenHandle h);
    int KillTarget(ObjectId target);
    int KillTag(int tag);
    int Complete(TweenHandle h);
    int CompleteTarget(ObjectId target);
    int Rewind(TweenHandle h);
    int RewindTarget(ObjectId target);
    bool IsActive(TweenHandle h) const;
    bool IsTweening(ObjectId target) const;
    int ActiveCount() const;

    // Advances every tween in creation order: scaled ones by delta, unscaled ones by unscaledDelta.
    // Tweens created meanwhile start with the next Update.
    void Update(float delta, float unscaledDelta);

private:
    enum class Property { LocalPosition, WorldPosition, LocalScale, LocalEuler, WidgetColor, WidgetAlpha, Value };
    enum class Motion { Interpolate, Punch, Shake };

    // The running state of a shake: the leg between two random offsets the target is on.
    struct ShakeState {
        std::uint64_t randomState = 0;
        int leg = -1;
        glm::vec3 legFrom{0.0f};
        glm::vec3 legTo{0.0f};
        glm::vec3 direction{0.0f};
    };

    struct Tween {
        bool dead = false;
        bool started = false;
        Property property = Property::Value;
        Motion motion = Motion::Interpolate;
        bool hasTarget = false;
        ObjectId target{};
        // Interpolated properties keep vectors in xyz and colours in rgba; alpha fades use x.
        glm::vec4 start{0.0f};
        glm::vec4 end{0.0f};
        double valueFrom = 0.0;
        double valueTo = 0.0;
        // Punch amount or shake strength.
        glm::vec3 amount{0.0f};
        float duration = 0.0f;
        float delayLeft = 0.0f;
        float cycleTime = 0.0f;
        int cyclesDone = 0;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = kDefaultEase;
        bool relative = false;
        bool unscaled = false;
        int tag = 0;
        int vibrato = 10;
        float elasticity = 1.0f;
        float randomness = 90.0f;
        ShakeState shake{};
        std::function<void(double)> onValue;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    TweenHandle Create(SceneObject* target, Property property, Motion motion, float duration, Ease ease);
    TweenHandle CreateOffsetMotion(SceneObject& target, Property property, Motion motion, glm::vec3 amount,
                                   float duration, int vibrato);
    Tween* Find(TweenHandle h);
    const Tween* Find(TweenHandle h) const;
    // For a tween in a used slot: not yet marked to end.
    bool IsLive(const Tween& tween) const { return !tween.dead; }
    SceneObject* ResolveTarget(const Tween& tween) const;

    void UpdateTween(Tween& tween, float delta);
    void StartTween(Tween& tween, SceneObject* target);
    bool AdvanceTime(Tween& tween, float delta);
    void ApplyProgress(Tween& tween, SceneObject* target, int cycle, float cycleProgress);
    void ApplyStart(Tween& tween, SceneObject* target);
    static void WriteProperty(const Tween& tween, SceneObject* target, const glm::vec4& value);
    static glm::vec4 ReadProperty(const Tween& tween, const SceneObject& target);
    static glm::vec3 OffsetAt(Tween& tween, float progress);
    static glm::vec3 PunchOffset(const Tween& tween, float progress);
    static glm::vec3 ShakeOffset(Tween& tween, float progress);

    bool CompleteTween(std::uint32_t index);
    bool RewindTween(std::uint32_t index);
    void MarkDead(Tween& tween);
    void BeginBusy() { ++busyDepth_; }
    void EndBusy();
    void Sweep();

    ObjectRegistry& registry_;
    Random& random_;
    // A tween stays in its slot while its own callback runs, even if that callback creates more.
    SlotMap<Tween> slots_;
    // Slot indices of live and marked tweens, in creation order.
    std::vector<std::uint32_t> order_;
    int busyDepth_ = 0;
    bool needsSweep_ = false;
};

}  // namespace tarvokan::engine
