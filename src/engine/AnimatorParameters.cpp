/*
 * Holds named booleans and trigger counters in two lists that readers poll. Firing a trigger only
 * raises its counter and nothing here lowers it, so a reader has to remember the last count it
 * saw.
 */
#include "engine/AnimatorParameters.h"

namespace tarvokan::engine {

void AnimatorParameters::AddBool(std::string name, bool initial) {
    for (Bool& existing : bools_) {
        if (existing.name == name) {
            // Declaring a boolean again resets it to the given value.
            existing.value = initial;
            return;
        }
    }
    bools_.push_back(Bool{std::move(name), initial});
}

void AnimatorParameters::AddTrigger(std::string name) {
    for (const Trigger& existing : triggers_) {
        // The count is kept, since a return to 0 would look like a firing to a reader that
        // remembers another number.
        if (existing.name == name) return;
    }
    triggers_.push_back(Trigger{std::move(name), 0});
}

bool AnimatorParameters::SetBool(std::string_view name, bool value) {
    for (Bool& parameter : bools_) {
        if (parameter.name == name) {
            parameter.value = value;
            return true;
        }
    }
    return false;
}

const bool* AnimatorParameters::FindBool(std::string_view name) const {
    for (const Bool& parameter : bools_) {
        // The pointer leads into the vector, so a later AddBool may invalidate it.
        if (parameter.name == name) return &parameter.value;
    }
    return nullptr;
}

bool AnimatorParameters::GetBool(std::string_view name) const {
    const bool* value = FindBool(name);
    return value != nullptr && *value;
}

bool AnimatorParameters::SetTrigger(std::string_view name) {
    for (Trigger& trigger : triggers_) {
        if (trigger.name == name) {
            ++trigger.count;
            return true;
        }
    }
    return false;
}

std::uint32_t AnimatorParameters::TriggerCount(std::string_view name) const {
    for (const Trigger& trigger : triggers_) {
        if (trigger.name == name) return trigger.count;
    }
    return 0;
}

}  // namespace tarvokan::engine
