/*
 * Runs chains of waits and calls, each tied to a scene object. A Builder gathers the steps and
 * Start passes them to Launch, which runs the leading calls at once and parks at the first wait;
 * each Update then resumes the live sequences. A sequence ends when its steps run out, when it is
 * stopped, or when its owner is destroyed or deactivated. Ending only marks it dead: busyDepth_
 * counts the nested operations in progress, and Sweep frees the slots when the outermost one
 * finishes.
 */
#include "engine/Sequences.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tarvokan::engine {

SequenceRunner::Step& SequenceRunner::Builder::Append(StepKind kind) {
    if (stepCount_ >= kMaxSteps) {
        std::fprintf(stderr, "tarvokan: a timed sequence has more than %d steps\n", kMaxSteps);
        std::abort();
    }
    Step& step = steps_[static_cast<std::size_t>(stepCount_++)];
    step.kind = kind;
    return step;
}

SequenceRunner::Builder& SequenceRunner::Builder::Wait(float seconds) {
    Append(StepKind::Wait).seconds = seconds;
    return *this;
}

SequenceRunner::Builder& SequenceRunner::Builder::WaitUnscaled(float seconds) {
    Append(StepKind::WaitUnscaled).seconds = seconds;
    return *this;
}

SequenceRunner::Builder& SequenceRunner::Builder::Call(std::function<void()> action) {
    Append(StepKind::Call).action = std::move(action);
    return *this;
}

SequenceRunner::Builder& SequenceRunner::Builder::WaitUntil(std::function<bool()> condition) {
    Append(StepKind::WaitUntil).condition = std::move(condition);
    return *this;
}

SequenceHandle SequenceRunner::Builder::Start() { return runner_.Launch(*this); }

SequenceRunner::SequenceRunner(ObjectRegistry& registry, const Clock* frameClock)
    : registry_(registry), frameClock_(frameClock) {}

void SequenceRunner::Reserve(int count) {
    slots_.Reserve(count);
    order_.reserve(slots_.Size());
}

SequenceRunner::Builder SequenceRunner::Begin(SceneObject& owner) { return Builder(*this, owner.Id()); }

SequenceHandle SequenceRunner::Launch(Builder& builder) {
    // Empties the builder even if the launch is refused, so a second Start on it carries no old
    // steps.
    const int stepCount = std::exchange(builder.stepCount_, 0);
    const SceneObject* owner = registry_.Find(builder.owner_);
    // A destroyed or inactive owner gives an empty handle, and no step runs.
    if (owner == nullptr || !owner->ActiveInHierarchy()) return SequenceHandle{};

    const SlotKey key = slots_.Insert();
    if (order_.capacity() < slots_.Size()) order_.reserve(slots_.Size() * 2);
    // This reference stays in use while steps run, and a step may launch further sequences, so
    // slots_ must not move its elements on Insert.
    Sequence& sequence = slots_[key.index];
    sequence.dead = false;
    sequence.owner = builder.owner_;
    sequence.ownerEpoch = owner->ActivationEpoch();
    for (int i = 0; i < stepCount; ++i) {
        sequence.steps[static_cast<std::size_t>(i)] = std::move(builder.steps_[static_cast<std::size_t>(i)]);
    }
    sequence.stepCount = stepCount;
    sequence.current = 0;
    sequence.waited = 0.0f;
    order_.push_back(key.index);
    const SequenceHandle handle{key.index, key.generation};

    // Keeps Sweep from freeing the slot while RunUntilWait is using it. Without any wait step the
    // sequence is finished by the time the handle is returned.
    ++busyDepth_;
    RunUntilWait(sequence);
    EndBusy();
    return handle;
}

SequenceRunner::Sequence* SequenceRunner::Find(SequenceHandle h) {
    Sequence* sequence = slots_.Find(SlotKey{h.index, h.generation});
    // A sequence that is marked dead but not yet swept already counts as gone.
    return sequence != nullptr && IsLive(*sequence) ? sequence : nullptr;
}

const SequenceRunner::Sequence* SequenceRunner::Find(SequenceHandle h) const {
    const Sequence* sequence = slots_.Find(SlotKey{h.index, h.generation});
    return sequence != nullptr && IsLive(*sequence) ? sequence : nullptr;
}

bool SequenceRunner::OwnerStillRuns(const Sequence& sequence) const {
    const SceneObject* owner = registry_.Find(sequence.owner);
    // The epoch catches an owner switched off and on again between updates: started at epoch 3, it
    // is active once more but at 4, so the sequence ends.
    return owner != nullptr && owner->ActiveInHierarchy() && owner->ActivationEpoch() == sequence.ownerEpoch;
}

long SequenceRunner::CurrentFrame() const {
    // Without a frame clock, the updates begun so far serve as the frame number.
    return frameClock_ != nullptr ? frameClock_->FrameCount() : updatesStarted_;
}

void SequenceRunner::Stop(SequenceHandle h) {
    Sequence* sequence = Find(h);
    if (sequence == nullptr) return;
    // Called from inside a step, this leaves the sweep to the outer operation; called from
    // elsewhere, EndBusy sweeps at once.
    ++busyDepth_;
    MarkDead(*sequence);
    EndBusy();
}

int SequenceRunner::StopAll(ObjectId owner) {
    int stopped = 0;
    ++busyDepth_;
    for (const std::uint32_t index : order_) {
        Sequence& sequence = slots_[index];
        if (IsLive(sequence) && sequence.owner == owner) {
            MarkDead(sequence);
            ++stopped;
        }
    }
    EndBusy();
    return stopped;
}

bool SequenceRunner::IsRunning(SequenceHandle h) const {
    const Sequence* sequence = Find(h);
    // The owner is checked too, since a sequence whose owner was deactivated is not marked dead
    // until the next Update.
    return sequence != nullptr && OwnerStillRuns(*sequence);
}

int SequenceRunner::RunningCount() const {
    return static_cast<int>(std::count_if(order_.begin(), order_.end(), [&](std::uint32_t index) {
        return IsLive(slots_[index]) && OwnerStillRuns(slots_[index]);
    }));
}

void SequenceRunner::Update(float delta, float unscaledDelta) {
    ++updatesStarted_;
    ++busyDepth_;
    // Sequences launched during this loop land past `count` and wait for the next Update. The
    // entries before it keep their places, because no sweep runs while busyDepth_ is above zero.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Sequence& sequence = slots_[order_[i]];
        if (IsLive(sequence)) Resume(sequence, delta, unscaledDelta);
    }
    EndBusy();
}

void SequenceRunner::Resume(Sequence& sequence, float delta, float unscaledDelta) {
    if (!OwnerStillRuns(sequence)) {
        MarkDead(sequence);
        return;
    }
    // A wait begun in this frame does not use up this frame's delta, part of which passed before
    // the wait started.
    if (sequence.waitBeganFrame == CurrentFrame()) return;
    const Step& step = sequence.steps[static_cast<std::size_t>(sequence.current)];
    switch (step.kind) {
        case StepKind::Wait:
        case StepKind::WaitUnscaled:
            // Wait(0.5) with deltas of 0.2 reaches 0.2, 0.4, then 0.6 and ends on the third. The
            // extra 0.1 is not carried into the next wait.
            sequence.waited += step.kind == StepKind::Wait ? delta : unscaledDelta;
            if (sequence.waited < step.seconds) return;
            break;
        case StepKind::WaitUntil:
            // An empty condition counts as met.
            if (step.condition && !step.condition()) return;
            // The condition itself may have stopped the sequence.
            if (!IsLive(sequence)) return;
            break;
        // RunUntilWait parks only on wait steps, so a call is not normally the current step here.
        case StepKind::Call: break;
    }
    ++sequence.current;
    RunUntilWait(sequence);
}

void SequenceRunner::RunUntilWait(Sequence& sequence) {
    while (sequence.current < sequence.stepCount) {
        const Step& step = sequence.steps[static_cast<std::size_t>(sequence.current)];
        if (step.kind != StepKind::Call) {
            sequence.waited = 0.0f;
            sequence.waitBeganFrame = CurrentFrame();
            return;
        }
        // Advanced first, so `current` is already past this call if the action re-enters the
        // runner.
        ++sequence.current;
        // An action may stop its own sequence: that only marks it dead, and the function object
        // lives until Sweep, so it is not destroyed while running.
        if (step.action) step.action();
        if (!IsLive(sequence)) return;
    }
    MarkDead(sequence);
}

void SequenceRunner::MarkDead(Sequence& sequence) {
    sequence.dead = true;
    needsSweep_ = true;
}

void SequenceRunner::EndBusy() {
    if (--busyDepth_ == 0 && needsSweep_) Sweep();
}

void SequenceRunner::Sweep() {
    needsSweep_ = false;
    std::size_t kept = 0;
    // Closes the gaps in place and keeps the launch order: 4, 7, 9 with 7 dead becomes 4, 9 with
    // `kept` at 2.
    for (const std::uint32_t index : order_) {
        Sequence& sequence = slots_[index];
        if (!sequence.dead) {
            order_[kept++] = index;
            continue;
        }
        // Lets go of whatever the functions captured now, rather than when the slot is next used.
        for (int i = 0; i < sequence.stepCount; ++i) {
            Step& step = sequence.steps[static_cast<std::size_t>(i)];
            step.action = nullptr;
            step.condition = nullptr;
        }
        sequence.stepCount = 0;
        sequence.dead = false;
        slots_.Erase(index);
    }
    order_.resize(kept);
}

}  // namespace tarvokan::engine
