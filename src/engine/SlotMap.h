#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace tarvokan::engine {

// Names a slot of a SlotMap without owning it. Generation 0 names nothing.
struct SlotKey {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// Values in numbered slots that are reused, each use under a new generation, so a key kept past its
// value's removal finds nothing instead of the slot's next occupant. Values live in a deque: a value
// stays in place while slots are added (a tween's own callback may start more tweens). A freed slot
// keeps its value as the last occupant left it, so whatever it holds (a sequence's steps) is reused
// rather than built again; Insert's caller sets every field it relies on.
template <class T>
class SlotMap {
public:
    // Builds free slots up to `count`, so that the first insertions after it do not allocate; the
    // lowest of them is taken first.
    void Reserve(int count) {
        const std::size_t firstNew = values_.size();
        while (values_.size() < static_cast<std::size_t>(std::max(count, 0))) AddSlot();
        free_.reserve(values_.size());
        for (std::size_t i = values_.size(); i-- > firstNew;) free_.push_back(static_cast<std::uint32_t>(i));
    }

    // Takes the most recently freed slot, or a new one.
    SlotKey Insert() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(values_.size());
            AddSlot();
            // Room for every slot in the free list, so that freeing never allocates once grown.
            if (free_.capacity() < values_.size()) free_.reserve(values_.size() * 2);
        }
        Slot& slot = slots_[index];
        slot.inUse = true;
        return SlotKey{index, slot.generation};
    }

    // Frees the slot: keys to it find nothing from now on, even before the slot is taken again.
    void Erase(std::uint32_t index) {
        Slot& slot = slots_[index];
        if (!slot.inUse) return;
        slot.inUse = false;
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        free_.push_back(index);
    }

    // The value the key names, or null once it has been erased.
    T* Find(SlotKey key) { return Holds(key) ? &values_[key.index] : nullptr; }
    const T* Find(SlotKey key) const { return Holds(key) ? &values_[key.index] : nullptr; }

    // The value in a slot, in use or not: for walks over indices kept by the owner.
    T& operator[](std::uint32_t index) { return values_[index]; }
    const T& operator[](std::uint32_t index) const { return values_[index]; }

    // Slots made so far, in use or free.
    std::size_t Size() const { return values_.size(); }

private:
    struct Slot {
        std::uint32_t generation = 1;  // of the slot's current occupant, or of its next one while free
        bool inUse = false;
    };

    bool Holds(SlotKey key) const {
        if (key.generation == 0 || key.index >= slots_.size()) return false;
        const Slot& slot = slots_[key.index];
        return slot.inUse && slot.generation == key.generation;
    }

    void AddSlot() {
        values_.emplace_back();
        slots_.emplace_back();
    }

    std::deque<T> values_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;  // slot indices, the next to take last
};

}  // namespace tarvokan::engine
