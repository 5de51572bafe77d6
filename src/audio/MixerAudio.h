#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/MusicContent.h"
#include "engine/Audio.h"
#include "engine/DebugLog.h"
#include "engine/PlaylistController.h"
#include "audio/PeakLimiter.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace tarvokan::app {

// The desktop's sound: effects synthesised into sample buffers in the device's format and played on the
// mixer's channels; music as the authored notes turned into MIDI and played through the soundfont.
// Until Open succeeds (and always in a headless run, which never opens it) it is silent, and sounds
// still last their length, as SilentAudio's do.
//
// Threads: synthesis and song loading run on two threads of their own and hand their results over
// through an atomic flag and a mutex-guarded slot, picked up by Update on the main thread between
// frames. Nothing calls into the game from them or from the mixer's audio thread. One song is loaded
// at a time (a MIDI song with its soundfont costs about 16 MB of heap), and while it plays, the one that
// follows it by the game's clock (the intro's next song) so the switch need not wait for a load.
//
// The device mixes in 32-bit float, so a sum louder than full scale survives until the limiter after
// the mix brings it under -1 dBFS. A playlist of one looping song is looped by the mixer itself: the
// game's clock and the device's drift apart, and a restart by the frame clock left a hole each loop.
class MixerAudio final : public engine::AudioManager {
public:
    // Music volume while not muted, of the mixer's 0 to 128.
    static constexpr int kMusicVolume = 80;
    static constexpr int kChannels = 24;  // effects sounding at once; a play past them takes the oldest

    MixerAudio(const MusicContent& music, engine::DebugLog& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the device and makes the effects on a thread of its own (after the scene has handed over
    // its effects); an Update after that says in the log whether it opened. With no device everything
    // stays silent.
    void Open();
    // Whether the device is open, as the main thread has taken it over (in an Update).
    bool IsOpen() const { return open_; }
    // Between frames, on the main thread: takes over finished synthesis and loads, starts the song the
    // playlist controller names whenever a song begins there, and follows its mute.
    void Update(const engine::PlaylistController& music);
    bool EffectsReady() const { return effectsReady_.load(std::memory_order_acquire); }
    // How many times its threads have handed something over for an Update to take (the device opened
    // or failed, the effects made, a song loaded).
    int HandOvers() const;
    // For a driver without frames (a tool, a test): blocks until the count has passed `seen`, read
    // before the Update that went before, so a hand-over meanwhile is not missed; false at `deadline`.
    bool AwaitHandOver(int seen, std::chrono::steady_clock::time_point deadline) const;
    // The song whose MIDI is loaded (its id in the music content), or -1.
    int LoadedSong() const { return loaded_ ? loaded_->id : -1; }
    // The song loaded ahead to follow it, or -1.
    int PreloadedSong() const { return next_ ? next_->id : -1; }
    // Whether the mixer loops the playing song itself (a playlist of one looping song).
    bool MixerLoops() const { return mixerLoops_; }
    // How many times a song was started on the mixer.
    int MusicStarts() const { return musicStarts_; }
    // The device as opened (valid once IsOpen): samples a second, SDL's format, interleaved channels.
    int DeviceRate() const { return frequency_; }
    std::uint16_t DeviceFormat() const { return format_; }
    int DeviceChannels() const { return deviceChannels_; }
    // The mixer channel of the latest effect played, or -1.
    int LastChannel() const { return lastChannel_; }

    // A channel's volume for one play, of the mixer's 0 to 128: a muted bus is 0 whatever the play asks.
    static int ChannelVolume(bool muted, float volume);

    void UseEffects(const engine::SoundBank& bank) override;
    void PlaySound(std::string_view group, std::string_view variation, float volume, float pitch) override;
    bool IsPlaying(std::string_view group) const override { return timers_.IsPlaying(group); }
    void ToggleBusMute(std::string_view bus) override;
    bool IsBusMuted(std::string_view bus) const override { return bus == "SFX" && sfxMuted_; }
    void Advance(float seconds) override { timers_.Advance(seconds); }

private:
    struct Clip {
        std::vector<std::uint8_t> samples;  // the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct LoadedMusic {
        int id = -1;
        std::vector<std::uint8_t> midi;  // the file the music reads from
        _Mix_Music* music = nullptr;
        double loadMilliseconds = 0.0;
        long heapBytes = 0;  // the heap the load took, as malloc counts it
        std::string error;   // why music is null
    };

    void SignalHandOver();
    void OpenAndSynthesise();
    void Synthesise();
    void TakeOverDevice();
    void LoadSongs(std::stop_token stop);
    void RequestSong(int id);
    void Retire(std::unique_ptr<LoadedMusic> music);
    void StartLoaded(const engine::PlaylistController& music);
    void TakeResult(const engine::PlaylistController& music);
    void RequestNext(const engine::PlaylistController& music);
    static void PostMix(void* self, std::uint8_t* stream, int length);
    static void FreeMusic(std::unique_ptr<LoadedMusic>& music);

    const MusicContent& music_;
    engine::DebugLog& log_;
    engine::ClipTimers timers_;
    static constexpr int kDevicePending = 0;
    static constexpr int kDeviceOpen = 1;
    static constexpr int kDeviceFailed = 2;
    // Set by the opening thread last, after everything below up to synthError_ but the clips.
    std::atomic<int> deviceState_{kDevicePending};
    std::string openError_;
    double openMilliseconds_ = 0.0;
    bool opening_ = false;
    bool deviceReported_ = false;
    bool open_ = false;  // main thread: the device is open and taken over
    bool sfxMuted_ = false;
    bool musicAvailable_ = false;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int deviceChannels_ = 0;
    int lastChannel_ = -1;

    // Written by the synthesis thread before effectsReady_ turns true; read-only after.
    std::vector<Clip> clips_;
    std::vector<int> firstClip_;  // per group: its clip of variation 0, pitch step 0
    std::string synthError_;
    std::atomic<bool> effectsReady_{false};
    bool effectsReported_ = false;

    // Music: the song the controller wants, the one loaded and playing, the loader's slot.
    int seenStarts_ = -1;
    int seenChanges_ = -1;
    int wanted_ = -1;  // song id to play when it is loaded; -1: none
    int preloadAsked_ = -1;  // song id last asked of the loader ahead of its switch; -1: none
    bool mixerLoops_ = false;
    int musicStarts_ = 0;
    bool mutedApplied_ = false;
    std::unique_ptr<LoadedMusic> loaded_;
    std::unique_ptr<LoadedMusic> next_;  // loaded ahead: the song the clock starts next
    std::mutex slotMutex_;
    std::condition_variable_any wake_;
    int request_ = -1;                       // guarded: song id the loader is to load next
    std::unique_ptr<LoadedMusic> result_;    // guarded: a finished load
    std::vector<std::unique_ptr<LoadedMusic>> retired_;  // guarded: songs for the loader to free
    std::atomic<bool> resultReady_{false};

    mutable std::mutex handOverMutex_;
    mutable std::condition_variable handedOver_;
    int handOvers_ = 0;  // guarded by handOverMutex_: hand-overs so far, only ever counted up

    PeakLimiter limiter_;  // the audio thread's alone once the device is open

    std::jthread synthesis_;
    std::jthread loader_;
};

}  // namespace tarvokan::app
