#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "engine/SlotMap.h"

namespace tarvokan::engine {

struct SequenceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

// Timed step lists ("wait 0.3 s, then act") owned by an object, run the way engine coroutines run:
// Start() runs the leading calls at once; a wait never ends in the frame it began, and the steps after
// it run in the Update where it ends. A sequence stops when its owner is destroyed or deactivated, even
// if it is reactivated in the same frame; the check is made when the sequence resumes, so calls already
// running up to the next wait finish. Callbacks may start and stop sequences.
class SequenceRunner {
public:
    static constexpr int kMaxSteps = 12;

    // With the scene's clock, a wait begun earlier in the frame the runner updates in (a click handler,
    // a component's update) is not counted in that Update either. Without one, each Update is a frame and
    // whatever starts between two Updates belongs to the earlier frame.
    explicit SequenceRunner(ObjectRegistry& registry, const Clock* frameClock = nullptr);
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

private:
    enum class StepKind { Call, Wait, WaitUnscaled, WaitUntil };
    struct Step {
        StepKind kind = StepKind::Call;
        float seconds = 0.0f;
        std::function<void()> action;
        std::function<bool()> condition;
    };

public:
    // Collects the steps of one sequence; Start() hands them to the runner. More than kMaxSteps steps is
    // a programming error and aborts.
    class Builder {
    public:
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;

        Builder& Wait(float seconds);
        Builder& WaitUnscaled(float seconds);
        Builder& Call(std::function<void()> action);
        Builder& WaitUntil(std::function<bool()> condition);
        // An invalid handle if the owner is inactive (or gone): inactive objects run no sequences.
        SequenceHandle Start();

    private:
        friend class SequenceRunner;
        Builder(SequenceRunner& runner, ObjectId owner) : runner_(runner), owner_(owner) {}
        Step& Append(StepKind kind);

        SequenceRunner& runner_;
        ObjectId owner_;
        std::array<Step, kMaxSteps> steps_{};
        int stepCount_ = 0;
    };

    // Builds free slots ahead so that the first sequences of a run do not allocate.
    void Reserve(int count);

    Builder Begin(SceneObject& owner);
    void Stop(SequenceHandle h);
    int StopAll(ObjectId owner);
    bool IsRunning(SequenceHandle h) const;
    int RunningCount() const;

    // Resumes every sequence in start order; sequences started meanwhile resume from the next Update.
    void Update(float delta, float unscaledDelta);

private:
    struct Sequence {
        bool dead = false;
        ObjectId owner{};
        std::uint32_t ownerEpoch = 0;
        std::array<Step, kMaxSteps> steps{};
        int stepCount = 0;
        // The step it is on: a wait, or stepCount once done.
        int current = 0;
        float waited = 0.0f;
        long waitBeganFrame = 0;
    };

    SequenceHandle Launch(Builder& builder);
    Sequence* Find(SequenceHandle h);
    const Sequence* Find(SequenceHandle h) const;
    // For a sequence in a used slot: not yet marked to end.
    bool IsLive(const Sequence& sequence) const { return !sequence.dead; }
    bool OwnerStillRuns(const Sequence& sequence) const;
    long CurrentFrame() const;

    void Resume(Sequence& sequence, float delta, float unscaledDelta);
    // Runs calls from the current step up to the next wait, which it begins, or to the end.
    void RunUntilWait(Sequence& sequence);

    void MarkDead(Sequence& sequence);
    void EndBusy();
    void Sweep();

    ObjectRegistry& registry_;
    const Clock* frameClock_;
    // A sequence stays in its slot while its own step runs, even if that step starts more.
    SlotMap<Sequence> slots_;
    // Slot indices of running and marked sequences, in start order.
    std::vector<std::uint32_t> order_;
    long updatesStarted_ = 0;
    int busyDepth_ = 0;
    bool needsSweep_ = false;
};

}  // namespace tarvokan::engine
