/*
 * Runs a state machine whose states are kept in a vector and found by name. Setting a trigger or
 * changing a boolean scans the transitions in the order they were added and enters the first that
 * fits, while Update moves time on, fires due events and then loops or follows `next`. Both routes
 * end in Enter, which restarts the clock and raises an entry counter. The time step compares that
 * counter to notice that a hook has changed the state under it.
 */
#include "engine/Animator.h"

#include <algorithm>

namespace tarvokan::engine {

Animator::StateDef& Animator::AddState(std::string name, float duration, bool loops) {
    // The returned reference points into the vector, so it must be filled in before the next
    // AddState, which may move the states.
    StateDef& state = states_.emplace_back();
    state.name = std::move(name);
    state.duration = std::max(duration, 0.0f);
    state.loops = loops;
    return state;
}

void Animator::AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }

void Animator::AddTriggerToState(std::string trigger, std::string to) {
    Transition transition;
    transition.to = std::move(to);
    transition.trigger = std::move(trigger);
    transitions_.push_back(std::move(transition));
}

void Animator::AddBool(std::string name) {
    for (const Bool& existing : bools_) {
        // Declaring a boolean again keeps its current value.
        if (existing.name == name) return;
    }
    bools_.push_back(Bool{std::move(name), false});
}

void Animator::SetHook(std::string name, std::function<void()> hook) {
    for (Hook& existing : hooks_) {
        if (existing.name == name) {
            existing.call = std::move(hook);
            return;
        }
    }
    hooks_.push_back(Hook{std::move(name), std::move(hook)});
}

void Animator::Start() {
    if (current_ < 0 && !states_.empty()) Enter(0);
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string_view Animator::State() const {
    return current_ >= 0 ? std::string_view(states_[static_cast<std::size_t>(current_)].name) : std::string_view{};
}

void Animator::Enter(int state) {
    current_ = state;
    timeInState_ = 0.0f;
    loops_ = 0;
    // Counted even when a state is entered again from itself, so a restart shows as clearly as a
    // change.
    ++entries_;
    const StateDef& entered = states_[static_cast<std::size_t>(state)];
    // The first pose is applied before the callback, which therefore finds the new state current
    // and already posed.
    if (entered.clip) entered.clip(0.0f);
    if (onStateEntered) onStateEntered();
}

bool Animator::Play(std::string_view state) {
    const int index = FindState(state);
    if (index < 0) return false;
    Enter(index);
    return true;
}

bool Animator::SetTrigger(std::string_view trigger) {
    Start();
    const std::string_view current = State();
    for (const Transition& transition : transitions_) {
        if (transition.trigger.empty() || transition.trigger != trigger) continue;
        if (!transition.from.empty() && transition.from != current) continue;
        const int to = FindState(transition.to);
        // An unknown target doesn't end the search; a later transition may still take the trigger.
        // The current state is a valid target here and restarts from 0.
        if (to < 0) continue;
        Enter(to);
        return true;
    }
    return false;
}

bool Animator::TakeBoolTransition(std::string_view name, bool value) {
    const std::string_view current = State();
    for (const Transition& transition : transitions_) {
        if (!transition.trigger.empty() || transition.boolName != name || transition.whenBool != value) continue;
        if (!transition.from.empty() && transition.from != current) continue;
        const int to = FindState(transition.to);
        // Unlike a trigger, a boolean never restarts the state that is already current.
        if (to < 0 || to == current_) continue;
        Enter(to);
        return true;
    }
    return false;
}

void Animator::SetBool(std::string_view name, bool value) {
    Start();
    for (Bool& entry : bools_) {
        if (entry.name != name) continue;
        if (entry.value == value) return;
        // Stored before any transition is taken, so a callback run on entry reads the new value.
        entry.value = value;
        TakeBoolTransition(name, value);
        return;
    }
}

bool Animator::GetBool(std::string_view name) const {
    for (const Bool& entry : bools_) {
        if (entry.name == name) return entry.value;
    }
    return false;
}

void Animator::SetOnlyBool(std::string_view name) {
    for (Bool& entry : bools_) {
        // Each boolean that was true may take its own transition on turning false, so one call can
        // pass through several states before the named one is set.
        if (entry.name != name) SetBool(entry.name, false);
    }
    SetBool(name, true);
}

void Animator::CallHook(std::string_view name) {
    for (const Hook& hook : hooks_) {
        if (hook.name == name && hook.call) {
            hook.call();
            return;
        }
    }
}

// Events in [from, to) of the current pass, in the order they were authored (authored by time).
void Animator::FireEvents(float from, float to, bool firstPass) {
    const unsigned entry = entries_;
    const std::size_t count = states_[static_cast<std::size_t>(current_)].events.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Event& event = states_[static_cast<std::size_t>(current_)].events[i];
        // The end is left out so that an event fires once: one at 0.3 is skipped by a step ending
        // at 0.3 and fired by the step starting there.
        if (event.time < from || event.time >= to) continue;
        if (!firstPass && !event.everyLoop) continue;
        CallHook(event.hook);
        // A hook that moved the animator on ends this state's pass here.
        if (entries_ != entry) return;
    }
}

void Animator::Update(float deltaTime) {
    Start();
    if (current_ < 0) return;
    Advance(deltaTime);
    // Looked up after Advance, which may have entered another state; that state is the one to
    // pose.
    const StateDef& state = states_[static_cast<std::size_t>(current_)];
    if (state.clip) state.clip(timeInState_);
}

void Animator::Advance(float deltaTime) {
    float left = std::max(deltaTime, 0.0f);
    const unsigned entry = entries_;
    // Each pass of the loop finishes one pass of the state at most; a long step runs several.
    for (int guard = 0; guard < 64; ++guard) {
        // For a looping state of 1 second at 0.75, a step of 1.5 runs to 1 (1.25 left), then a
        // full pass (0.25 left), and ends at 0.25 with two more loops counted. After 64 passes the
        // rest of the step is dropped.
        const StateDef& state = states_[static_cast<std::size_t>(current_)];
        const float from = timeInState_;
        const bool held = state.duration <= 0.0f;
        // A finished state with nowhere to go holds its last pose; its events have had their turn.
        if (!held && !state.loops && from >= state.duration) return;
        const float end = held ? from + left : std::min(from + left, state.duration);
        // The event at a state's very end belongs to the pass that reaches it.
        const float eventEnd = (!held && end >= state.duration) ? state.duration + 1e-6f : end;
        FireEvents(from, eventEnd, loops_ == 0);
        // Enter has already set the new state's time to 0, and writing `end` below would overwrite
        // it.
        if (entries_ != entry) return;
        left -= end - from;
        timeInState_ = end;
        if (held || end < state.duration) return;
        if (state.loops) {
            timeInState_ = 0.0f;
            ++loops_;
            if (left <= 0.0f) return;
            continue;
        }
        if (state.next.empty()) return;
        const int next = FindState(state.next);
        if (next < 0) return;
        // Whatever is left of the step is dropped, so the next state begins at exactly 0.
        Enter(next);
        return;
    }
}

}  // namespace tarvokan::engine
