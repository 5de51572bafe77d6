/*
 * Buffers ad events in a fixed ring and later raises each on the matching event of AdEvents. Push
 * and Deliver share the ring's start index and count, so handlers run inside Deliver, in the order
 * of queuing.
 */
#include "services/AdProvider.h"

namespace tarvokan {

bool AdEventQueue::Push(AdEventType type, const AdEventInfo& info) {
    if (count_ == kCapacity) {
        ++dropped_;
        return false;
    }
    // Wraps behind the newest entry: with first_ at 14 and 3 entries waiting, the slot is 17 % 16
    // = 1.
    ring_[(first_ + count_) % kCapacity] = Entry{type, info};
    ++count_;
    return true;
}

void AdEventQueue::Deliver(AdEvents& events) {
    for (std::size_t waiting = count_; waiting > 0; --waiting) {
        // Taken off the ring before it is raised: a handler may queue more behind it.
        const Entry entry = ring_[first_];
        first_ = (first_ + 1) % kCapacity;
        --count_;
        switch (entry.type) {
            case AdEventType::Hidden:
                events.onAdHidden.Raise(entry.info);
                break;
            case AdEventType::Loaded:
                events.onAdLoaded.Raise(entry.info);
                break;
            case AdEventType::LoadFailed:
                events.onAdLoadFailed.Raise(entry.info);
                break;
            case AdEventType::Displayed:
                events.onAdDisplayed.Raise(entry.info);
                break;
            case AdEventType::DisplayFailed:
                events.onAdDisplayFailed.Raise(entry.info);
                break;
        }
    }
}

}  // namespace tarvokan
