#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"

namespace tarvokan::engine {

// The parameters of a screen's animation controller: named booleans and triggers that the screen's
// code sets and its widgets read (a switch's knob follows a boolean). Parameters are declared when
// the screen is built; setting an undeclared name changes nothing. A trigger counts its firings, so
// every reader sees each one once, whenever it looks next.
class AnimatorParameters final : public Component {
public:
    explicit AnimatorParameters(SceneObject& owner) : Component(owner) {}

    void AddBool(std::string name, bool initial);
    void AddTrigger(std::string name);

    // False when no boolean has this name.
    bool SetBool(std::string_view name, bool value);
    // Null when no boolean has this name.
    const bool* FindBool(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // False when no trigger has this name.
    bool SetTrigger(std::string_view name);
    // How many times the trigger has fired; wraps round, so readers compare for a change, not an order.
    std::uint32_t TriggerCount(std::string_view name) const;

private:
    struct Bool {
        std::string name;
        bool value = false;
    };
    struct Trigger {
        std::string name;
        std::uint32_t count = 0;
    };
    std::vector<Bool> bools_;
    std::vector<Trigger> triggers_;
};

}  // namespace tarvokan::engine
