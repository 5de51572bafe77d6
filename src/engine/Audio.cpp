/*
 * Tracks in game time how long each sound group keeps sounding, and records requested plays.
 * UseBank sets up one countdown per group, Start raises it to cover the new clip and Advance runs
 * it down. The recorder passes each play to its log and to these timers.
 */
#include "engine/Audio.h"

#include <algorithm>

namespace tarvokan::engine {

void ClipTimers::UseBank(const SoundBank* bank) {
    bank_ = bank;
    const std::size_t groups = bank != nullptr ? bank->groups.size() : 0;
    // Both lists are indexed like the bank's groups, so a change of bank starts them afresh and
    // silences everything.
    remaining_.assign(groups, 0.0f);
    nextVariation_.assign(groups, 0);
}

ClipTimers::Started ClipTimers::Start(std::string_view group, std::string_view variation, float pitch) {
    Started started;
    if (bank_ == nullptr) return started;
    started.group = bank_->IndexOf(group);
    if (started.group < 0) return started;
    const std::size_t index = static_cast<std::size_t>(started.group);
    const SoundGroup& sounds = bank_->groups[index];
    if (sounds.variations.empty()) {
        started.group = -1;
        return started;
    }
    for (std::size_t i = 0; i < sounds.variations.size() && !variation.empty(); ++i) {
        if (sounds.variations[i].name == variation) started.variation = static_cast<int>(i);
    }
    if (started.variation < 0) {
        // With three variations the picks run 0, 1, 2, 0; a play that names a known variation
        // doesn't use up a turn.
        started.variation = nextVariation_[index];
        nextVariation_[index] = (nextVariation_[index] + 1) % static_cast<int>(sounds.variations.size());
    }
    started.pitchStep = NearestPitchStep(sounds, pitch);
    const float length = sounds.variations[static_cast<std::size_t>(started.variation)].Length() /
                         PitchOfStep(sounds, started.pitchStep);
    // A short play never cuts a longer one: with 1.5 seconds left, a new clip of 0.5 leaves 1.5.
    remaining_[index] = std::max(remaining_[index], length);
    return started;
}

bool ClipTimers::IsPlaying(std::string_view group) const {
    if (bank_ == nullptr) return false;
    const int index = bank_->IndexOf(group);
    return index >= 0 && remaining_[static_cast<std::size_t>(index)] > 0.0f;
}

void ClipTimers::Advance(float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0.0f)) return;
    for (float& left : remaining_) left = left > seconds ? left - seconds : 0.0f;
}

void RecordingAudio::UseEffects(const SoundBank& bank) {
    timers_.UseBank(&bank);
    Intern("");
    for (const SoundGroup& group : bank.groups) {
        Intern(group.name);
        for (const SoundVariation& variation : group.variations) Intern(variation.name);
    }
}

void RecordingAudio::PlaySound(std::string_view group, std::string_view variation, float volume, float pitch) {
    // Logged before the bank is consulted, so a play of an unknown group is recorded although it
    // starts no timer.
    played.push_back(Played{Intern(group), Intern(variation), volume, pitch});
    timers_.Start(group, variation, pitch);
}

bool RecordingAudio::IsPlaying(std::string_view group) const {
    for (const std::string& playing : playingGroups) {
        if (playing == group) return true;
    }
    return timers_.IsPlaying(group);
}

std::string_view RecordingAudio::Intern(std::string_view name) {
    for (const std::unique_ptr<std::string>& kept : names_) {
        if (*kept == name) return *kept;
    }
    // Each string has its own allocation, so views of it stay valid when the vector grows.
    names_.push_back(std::make_unique<std::string>(name));
    return *names_.back();
}

}  // namespace tarvokan::engine
