#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvokan::engine {

// The audio manager the game talks to: named sound groups with variations, playlists and buses.
// The desktop plays through its own backend; tests and silent runs record what was asked.
class AudioManager {
public:
    virtual ~AudioManager() = default;
    // An empty variation lets the manager pick one of the group's variations.
    virtual void PlaySound(std::string_view group, std::string_view variation, float volume, float pitch = 1.0f) = 0;
    // Whether a sound of this group is still playing (voices that must not cut each other ask first).
    virtual bool IsPlaying(std::string_view group) const = 0;
    // Mutes or unmutes a bus (the effects play on "SFX"); a muted bus plays at volume 0 whatever a
    // call asks for.
    virtual void ToggleBusMute(std::string_view bus) = 0;
    virtual bool IsBusMuted(std::string_view bus) const = 0;
};

// Plays nothing: a machine with no sound device.
class SilentAudio final : public AudioManager {
public:
    void PlaySound(std::string_view, std::string_view, float, float) override {}
    bool IsPlaying(std::string_view) const override { return false; }
    void ToggleBusMute(std::string_view bus) override {
        if (bus == "SFX") sfxMuted_ = !sfxMuted_;
    }
    bool IsBusMuted(std::string_view bus) const override { return bus == "SFX" && sfxMuted_; }

private:
    bool sfxMuted_ = false;
};

class RecordingAudio final : public AudioManager {
public:
    struct Played {
        // Views of the recorder's own copies of the names: valid while the recorder lives.
        std::string_view group;
        std::string_view variation;
        float volume = 1.0f;
        float pitch = 1.0f;
    };
    void PlaySound(std::string_view group, std::string_view variation, float volume, float pitch) override {
        played.push_back(Played{Intern(group), Intern(variation), volume, pitch});
    }
    bool IsPlaying(std::string_view group) const override {
        for (const std::string& playing : playingGroups) {
            if (playing == group) return true;
        }
        return false;
    }
    void ToggleBusMute(std::string_view bus) override {
        if (bus == "SFX") sfxMuted = !sfxMuted;
    }
    bool IsBusMuted(std::string_view bus) const override { return bus == "SFX" && sfxMuted; }
    std::vector<Played> played;
    bool sfxMuted = false;
    // The groups a test says are still playing; playing a sound does not add to it.
    std::vector<std::string> playingGroups;

private:
    // Each name is kept once, so recording allocates only when a name is first heard (and when `played`
    // outgrows its capacity): frames measured for allocations stay the game's own.
    std::string_view Intern(std::string_view name) {
        for (const std::unique_ptr<std::string>& kept : names_) {
            if (*kept == name) return *kept;
        }
        names_.push_back(std::make_unique<std::string>(name));
        return *names_.back();
    }
    std::vector<std::unique_ptr<std::string>> names_;
};

}  // namespace tarvokan::engine
