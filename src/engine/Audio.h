#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SoundBank.h"

namespace tarvokan::engine {

// Which effect groups are sounding, in game time: a play lasts its clip's length (at the pitch played),
// so "is it playing" answers the same in a test, a headless run and on a device.
class ClipTimers {
public:
    struct Started {
        int group = -1;  // index in the bank; -1: no such group (nothing sounds)
        int variation = -1;
        int pitchStep = 0;
    };

    void UseBank(const SoundBank* bank);
    // An empty or unknown variation takes the group's variations in turn.
    Started Start(std::string_view group, std::string_view variation, float pitch);
    bool IsPlaying(std::string_view group) const;
    void Advance(float seconds);
    const SoundBank* Bank() const { return bank_; }

private:
    const SoundBank* bank_ = nullptr;
    std::vector<float> remaining_;  // seconds left of each group's latest play; <= 0: silent
    std::vector<int> nextVariation_;
};

// The audio manager the game talks to: named sound groups with variations, playlists and buses.
// The desktop plays through its own backend; tests and silent runs record what was asked.
class AudioManager {
public:
    virtual ~AudioManager() = default;
    // The effects the game plays (their lengths above all); the scene hands them over as it is built.
    virtual void UseEffects(const SoundBank& bank) = 0;
    // An empty variation lets the manager pick one of the group's variations. Volume 0 to 1 (a muted bus
    // plays at 0 whatever it says); pitch 1 is as authored, 2 an octave up and twice as fast.
    virtual void PlaySound(std::string_view group, std::string_view variation, float volume, float pitch = 1.0f) = 0;
    // Whether a sound of this group is still playing (voices that must not cut each other ask first).
    virtual bool IsPlaying(std::string_view group) const = 0;
    // Mutes or unmutes a bus (the effects play on "SFX"); a muted bus plays at volume 0 whatever a
    // call asks for.
    virtual void ToggleBusMute(std::string_view bus) = 0;
    virtual bool IsBusMuted(std::string_view bus) const = 0;
    // Game time passes: once a frame, with the unscaled step in seconds.
    virtual void Advance(float seconds) = 0;
};

// Plays nothing: a machine with no sound device, or a headless run. Sounds still last their length.
class SilentAudio final : public AudioManager {
public:
    void UseEffects(const SoundBank& bank) override { timers_.UseBank(&bank); }
    void PlaySound(std::string_view group, std::string_view variation, float, float pitch) override {
        timers_.Start(group, variation, pitch);
    }
    bool IsPlaying(std::string_view group) const override { return timers_.IsPlaying(group); }
    void ToggleBusMute(std::string_view bus) override {
        if (bus == "SFX") sfxMuted_ = !sfxMuted_;
    }
    bool IsBusMuted(std::string_view bus) const override { return bus == "SFX" && sfxMuted_; }
    void Advance(float seconds) override { timers_.Advance(seconds); }

private:
    ClipTimers timers_;
    bool sfxMuted_ = false;
};

class RecordingAudio final : public AudioManager {
public:
    struct Played {
        // Views of the recorder's own copies of the names: valid while the recorder lives.
        std::string_view group;
        std::string_view variation;  // as asked (empty: the manager's pick)
        float volume = 1.0f;
        float pitch = 1.0f;
    };

    // The latest plays in a ring of fixed size, oldest first: a week-long run keeps the last kCapacity.
    class PlayedRing {
    public:
        static constexpr std::size_t kCapacity = 4096;

        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Played;
            using difference_type = std::ptrdiff_t;
            using pointer = const Played*;
            using reference = const Played&;
            Iterator() = default;
            Iterator(const PlayedRing* ring, std::size_t index) : ring_(ring), index_(index) {}
            reference operator*() const { return (*ring_)[index_]; }
            pointer operator->() const { return &(*ring_)[index_]; }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++index_;
                return before;
            }
            Iterator operator+(difference_type offset) const {
                return Iterator(ring_, index_ + static_cast<std::size_t>(offset));
            }
            bool operator==(const Iterator& other) const { return index_ == other.index_; }

        private:
            const PlayedRing* ring_ = nullptr;
            std::size_t index_ = 0;
        };

        PlayedRing() : slots_(kCapacity) {}
        void push_back(const Played& played) {
            slots_[(first_ + count_) % kCapacity] = played;
            if (count_ < kCapacity) {
                ++count_;
            } else {
                first_ = (first_ + 1) % kCapacity;
            }
            ++total_;
        }
        // i = 0 is the oldest kept.
        const Played& operator[](std::size_t i) const { return slots_[(first_ + i) % kCapacity]; }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const Played& front() const { return (*this)[0]; }
        const Played& back() const { return (*this)[count_ - 1]; }
        void clear() {
            first_ = 0;
            count_ = 0;
        }
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, count_); }
        // Every play ever recorded, the ones the ring has let go of included.
        std::size_t Total() const { return total_; }

    private:
        std::vector<Played> slots_;
        std::size_t first_ = 0;  // slot of the oldest kept
        std::size_t count_ = 0;  // 0 to kCapacity
        std::size_t total_ = 0;
    };

    // Also keeps every name of the bank at once, so the first play of an effect allocates nothing.
    void UseEffects(const SoundBank& bank) override;
    void PlaySound(std::string_view group, std::string_view variation, float volume, float pitch) override;
    // Playing while a play of the group lasts, or while a test names the group in playingGroups.
    bool IsPlaying(std::string_view group) const override;
    void ToggleBusMute(std::string_view bus) override {
        if (bus == "SFX") sfxMuted = !sfxMuted;
    }
    bool IsBusMuted(std::string_view bus) const override { return bus == "SFX" && sfxMuted; }
    void Advance(float seconds) override { timers_.Advance(seconds); }

    PlayedRing played;
    bool sfxMuted = false;
    // The groups a test says are still playing, whatever was played.
    std::vector<std::string> playingGroups;

private:
    // Each name is kept once, so recording allocates only when a name is first heard: frames measured
    // for allocations stay the game's own.
    std::string_view Intern(std::string_view name);
    std::vector<std::unique_ptr<std::string>> names_;
    ClipTimers timers_;
};

}  // namespace tarvokan::engine
