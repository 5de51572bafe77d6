#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace tarvokan::engine {

class EventBase;

// Unsubscribes when destroyed. Move-only, so a component keeps exactly one per subscription.
class Subscription {
public:
    Subscription() = default;
    Subscription(EventBase* event, std::uint64_t id) : event_(event), id_(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset();
    bool IsActive() const { return event_ != nullptr; }

private:
    EventBase* event_ = nullptr;
    std::uint64_t id_ = 0;
};

class EventBase {
public:
    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    virtual ~EventBase() = default;

protected:
    friend class Subscription;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};

// An ordered list of callbacks. Raise calls the subscribers present when it started, in subscription
// order; a subscriber removed meanwhile is skipped, one added meanwhile hears the next raise.
// Subscribers live in a deque so that adding one during a raise never moves the callback being run.
template <class... Args>
class Event final : public EventBase {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++lastId_;
        handlers_.push_back(Entry{id, std::move(handler), true});
        ++liveCount_;
        return Subscription(this, id);
    }

    bool HasSubscribers() const { return liveCount_ > 0; }
    int SubscriberCount() const { return liveCount_; }

    void Raise(Args... args) {
        const std::size_t count = handlers_.size();
        ++raiseDepth_;
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].live) handlers_[i].handler(args...);
        }
        if (--raiseDepth_ == 0 && needsCompaction_) Compact();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool live;
    };

    void Unsubscribe(std::uint64_t id) override {
        for (Entry& entry : handlers_) {
            if (entry.id == id && entry.live) {
                entry.live = false;
                --liveCount_;
                needsCompaction_ = true;
                break;
            }
        }
        if (raiseDepth_ == 0 && needsCompaction_) Compact();
    }

    void Compact() {
        std::erase_if(handlers_, [](const Entry& entry) { return !entry.live; });
        needsCompaction_ = false;
    }

    std::deque<Entry> handlers_;
    std::uint64_t lastId_ = 0;
    int liveCount_ = 0;
    int raiseDepth_ = 0;
    bool needsCompaction_ = false;
};

inline Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        event_ = std::exchange(other.event_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

inline void Subscription::Reset() {
    if (event_ != nullptr) {
        std::exchange(event_, nullptr)->Unsubscribe(id_);
    }
}

}  // namespace tarvokan::engine
