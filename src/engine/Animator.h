#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"

namespace tarvokan::engine {

// An animation controller without pictures: named states, each lasting a time, moved between by named
// triggers and booleans, with timed events that call named hooks. It runs in the logic frame, so what
// its events do (a pooled item, a tween, a swing) happens headless too; drawers only read State() and
// TimeInState().
//
// A trigger or boolean is looked at the moment it is set: the first transition out of the current
// state (or out of any state) that it satisfies is taken at once, so the new state starts in the
// frame of the call. A trigger that no transition takes is dropped, never kept for later. A state
// whose time runs out goes on to its `next` state, or starts again when it loops.
class Animator final : public Behaviour {
public:
    struct Event {
        float time = 0.0f;  // seconds into the state, >= 0
        std::string hook;
        // False: only on the first pass through the state after entering it, not on every loop.
        bool everyLoop = true;
    };

    struct StateDef {
        std::string name;
        // Seconds of one pass; 0 holds the state (no loop, no next) until something moves it.
        float duration = 0.0f;
        bool loops = true;
        // Where a non-looping state goes when its time runs out; empty stays, holding its last pose.
        std::string next;
        std::vector<Event> events;
        // The clip: poses what the state moves (a bag's swing) from the seconds into the pass, at entry
        // and after every Update.
        std::function<void(float)> clip;
    };

    struct Transition {
        // Empty: from any state.
        std::string from;
        std::string to;
        // Taken when this trigger is set...
        std::string trigger;
        // ...or, with no trigger, when this boolean becomes `whenBool`.
        std::string boolName;
        bool whenBool = true;
    };

    explicit Animator(SceneObject& owner) : Behaviour(owner) {}

    // Authoring. The first state added is the entry state, entered by Start() (or the first Update).
    StateDef& AddState(std::string name, float duration, bool loops = true);
    void AddTransition(Transition transition);
    // A trigger that leads to `to` from any state: the usual shape of "set X, play X".
    void AddTriggerToState(std::string trigger, std::string to);
    void AddBool(std::string name);
    // A hook called by events of that name; a name without a hook is ignored.
    void SetHook(std::string name, std::function<void()> hook);

    // Enters the entry state, once; later calls do nothing.
    void Start();
    // Fires the first matching transition; false when none took it (the trigger is dropped).
    bool SetTrigger(std::string_view trigger);
    // Sets a known boolean (an unknown name is ignored) and takes a transition it satisfies.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Every boolean false, then the named one true (a name that is not a boolean leaves all false).
    void SetOnlyBool(std::string_view name);
    // Enters the state by name at time 0; false for an unknown name.
    bool Play(std::string_view state);

    // Advances the current state by deltaTime seconds (>= 0): fires the events whose times it passes,
    // in order, then loops or moves on. A hook may set triggers; the state it enters runs from the
    // next Update.
    void Update(float deltaTime) override;
    // Called at every entry into a state, after it is current.
    std::function<void()> onStateEntered;

    // The current state's name; empty before Start.
    std::string_view State() const;
    float TimeInState() const { return timeInState_; }
    // Loops completed since the state was entered.
    int Loops() const { return loops_; }
    // How many times a state has been entered since the start: a pose cache keys on it with the time.
    unsigned Entries() const { return entries_; }

private:
    struct Hook {
        std::string name;
        std::function<void()> call;
    };
    struct Bool {
        std::string name;
        bool value = false;
    };

    int FindState(std::string_view name) const;
    void Enter(int state);
    void Advance(float deltaTime);
    void FireEvents(float from, float to, bool firstPass);
    void CallHook(std::string_view name);
    bool TakeBoolTransition(std::string_view name, bool value);

    std::vector<StateDef> states_;
    std::vector<Transition> transitions_;
    std::vector<Bool> bools_;
    std::vector<Hook> hooks_;
    int current_ = -1;
    float timeInState_ = 0.0f;  // seconds into the current pass
    int loops_ = 0;
    unsigned entries_ = 0;
};

}  // namespace tarvokan::engine
