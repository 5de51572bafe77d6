#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvokan::engine {

// Names a slot of a SlotMap without owning it. Generation 0 names nothing.
struct SlotKey {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// Values in numbered slots that are reused, each use under a new generation, so a key kept past its
// value's removal finds nothing instead of the slot's next occupant. Slots are made in blocks of
// kBlockSlots that never move: a value stays in place while slots are added (a tween's own callback may
// start more tweens), and a value sits beside its slot's generation, so a look-up reads one place. A
// freed slot keeps its value as the last occupant left it, so whatever it holds (a sequence's steps) is
// reused rather than built again; Insert's caller sets every field it relies on.
template <class T>
class SlotMap {
public:
    static constexpr std::uint32_t kBlockSlots = 32;

    // Builds free slots up to `count`, so that the first insertions after it do not allocate; the
    // lowest of them is taken first.
    void Reserve(int count) {
        const std::uint32_t firstNew = size_;
        while (size_ < static_cast<std::uint32_t>(std::max(count, 0))) AddSlot();
        free_.reserve(size_);
        for (std::uint32_t i = size_; i-- > firstNew;) free_.push_back(i);
    }

    // Takes the most recently freed slot, or a new one.
    SlotKey Insert() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = size_;
            AddSlot();
            // Room for every slot in the free list, so that freeing never allocates once grown.
            if (free_.capacity() < size_) free_.reserve(static_cast<std::size_t>(size_) * 2);
        }
        Slot& slot = At(index);
        slot.inUse = true;
        return SlotKey{index, slot.generation};
    }

    // Frees the slot: keys to it find nothing from now on, even before the slot is taken again.
    void Erase(std::uint32_t index) {
        Slot& slot = At(index);
        if (!slot.inUse) return;
        slot.inUse = false;
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        free_.push_back(index);
    }

    // The value the key names, or null once it has been erased.
    T* Find(SlotKey key) {
        if (key.generation == 0 || key.index >= size_) return nullptr;
        Slot& slot = At(key.index);
        return slot.inUse && slot.generation == key.generation ? &slot.value : nullptr;
    }
    const T* Find(SlotKey key) const {
        if (key.generation == 0 || key.index >= size_) return nullptr;
        const Slot& slot = At(key.index);
        return slot.inUse && slot.generation == key.generation ? &slot.value : nullptr;
    }

    // The value in a slot, in use or not: for walks over indices kept by the owner.
    T& operator[](std::uint32_t index) { return At(index).value; }
    const T& operator[](std::uint32_t index) const { return At(index).value; }

    // Slots made so far, in use or free.
    std::size_t Size() const { return size_; }

private:
    struct Slot {
        std::uint32_t generation = 1;  // of the slot's current occupant, or of its next one while free
        bool inUse = false;
        T value{};
    };

    Slot& At(std::uint32_t index) { return blocks_[index / kBlockSlots][index % kBlockSlots]; }
    const Slot& At(std::uint32_t index) const { return blocks_[index / kBlockSlots][index % kBlockSlots]; }

    void AddSlot() {
        if (size_ % kBlockSlots == 0) blocks_.push_back(std::make_unique<Slot[]>(kBlockSlots));
        ++size_;
    }

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::uint32_t size_ = 0;           // slots made, in blocks_ from the first
    std::vector<std::uint32_t> free_;  // slot indices, the next to take last
};

}  // namespace tarvokan::engine
