#include "audio/MixerAudio.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/MidiFile.h"
#include "audio/SoundSynth.h"

namespace tarvokan::app {

namespace {

// Debian's General MIDI soundfont (timgm6mb-soundfont), used unless SDL_SOUNDFONTS names another.
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string FormatMilliseconds(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", milliseconds);
    return text;
}

}  // namespace

MixerAudio::MixerAudio(const MusicContent& music, engine::DebugLog& log) : music_(music), log_(log) {}

MixerAudio::~MixerAudio() {
    // The threads end first: nothing of theirs may outlive the device.
    if (synthesis_.joinable()) synthesis_.join();
    loader_.request_stop();
    wake_.notify_all();
    if (loader_.joinable()) loader_.join();
    if (deviceState_.load(std::memory_order_acquire) != kDeviceOpen) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Clip& clip : clips_) {
        if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
    }
    FreeMusic(loaded_);
    FreeMusic(next_);
    FreeMusic(result_);
    for (std::unique_ptr<LoadedMusic>& retired : retired_) FreeMusic(retired);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::ChannelVolume(bool muted, float volume) {
    if (muted || !(volume > 0.0f)) return 0;
    return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void MixerAudio::UseEffects(const engine::SoundBank& bank) {
    // Once synthesis has begun, its clips follow the bank it began with.
    if (opening_) return;
    timers_.UseBank(&bank);
}

void MixerAudio::Open() {
    if (opening_) return;
    opening_ = true;
    // The device opens, and the effects are made in its own format, off this thread: the first frames
    // go without, and a sound asked for meanwhile is skipped.
    // SDL keeps per-thread storage for a thread it did not create until told to let it go.
    synthesis_ = std::jthread([this] {
        OpenAndSynthesise();
        SDL_TLSCleanup();
    });
}

void MixerAudio::SignalHandOver() {
    {
        std::lock_guard lock(handOverMutex_);
        ++handOvers_;
    }
    handedOver_.notify_all();
}

int MixerAudio::HandOvers() const {
    std::lock_guard lock(handOverMutex_);
    return handOvers_;
}

bool MixerAudio::AwaitHandOver(int seen, std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(handOverMutex_);
    return handedOver_.wait_until(lock, deadline, [&] { return handOvers_ != seen; });
}

void MixerAudio::OpenAndSynthesise() {
    const auto start = std::chrono::steady_clock::now();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError_ = SDL_GetError();
        deviceState_.store(kDeviceFailed, std::memory_order_release);
        SignalHandOver();
        return;
    }
    // Float, so the sum of loud effects and music is not clipped before the limiter sees it.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, 1024) != 0) {
        openError_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceState_.store(kDeviceFailed, std::memory_order_release);
        SignalHandOver();
        return;
    }
    int channels = 0;
    Mix_QuerySpec(&frequency_, &format_, &channels);
    deviceChannels_ = channels;
    Mix_AllocateChannels(kChannels);
    if (format_ == AUDIO_F32SYS) {
        limiter_.SetRate(frequency_);
        Mix_SetPostMix(&MixerAudio::PostMix, this);
    }
    if (std::getenv("SDL_SOUNDFONTS") == nullptr) {
        std::error_code ignored;
        if (std::filesystem::exists(kSoundFont, ignored)) Mix_SetSoundFonts(kSoundFont);
    }
    Mix_Init(MIX_INIT_MID);
    musicAvailable_ = Mix_HasMusicDecoder("MIDI") != 0;
    if (musicAvailable_) Mix_VolumeMusic(kMusicVolume);
    openMilliseconds_ = MillisecondsSince(start);
    deviceState_.store(kDeviceOpen, std::memory_order_release);
    SignalHandOver();
    Synthesise();
}

void MixerAudio::TakeOverDevice() {
    const int state = deviceState_.load(std::memory_order_acquire);
    if (state == kDevicePending || deviceReported_) return;
    deviceReported_ = true;
    if (state == kDeviceFailed) {
        log_.Write("audio: no sound device (" + openError_ + "): playing silently");
        return;
    }
    open_ = true;
    char format[8];
    std::snprintf(format, sizeof format, "%04x", static_cast<unsigned>(format_));
    log_.Write("audio: device open at " + std::to_string(frequency_) + " Hz, " + std::to_string(deviceChannels_) +
               " channels, format 0x" + format + ", in " + FormatMilliseconds(openMilliseconds_) + " off the main thread");
    if (sfxMuted_) Mix_Volume(-1, 0);
    if (!musicAvailable_) {
        log_.Write("audio: no MIDI player (is timgm6mb-soundfont installed?): the music is silent");
        return;
    }
    loader_ = std::jthread([this](std::stop_token stop) {
        LoadSongs(stop);
        SDL_TLSCleanup();
    });
}

void MixerAudio::Synthesise() {
    const engine::SoundBank* bank = timers_.Bank();
    if (bank == nullptr) {
        synthError_ = "no effects were handed over";
        effectsReady_.store(true, std::memory_order_release);
        SignalHandOver();
        return;
    }
    for (const engine::SoundGroup& group : bank->groups) {
        firstClip_.push_back(static_cast<int>(clips_.size()));
        for (const engine::SoundVariation& variation : group.variations) {
            for (int step = 0; step < std::max(1, group.pitchSteps); ++step) {
                Clip clip;
                const std::vector<float> mono = RenderMono(variation, frequency_, engine::PitchOfStep(group, step));
                std::string error;
                clip.samples = ToDeviceFormat(mono, frequency_, format_, deviceChannels_, error);
                if (!error.empty() && synthError_.empty()) synthError_ = group.name + "/" + variation.name + ": " + error;
                if (!clip.samples.empty()) {
                    clip.chunk = Mix_QuickLoad_RAW(clip.samples.data(), static_cast<Uint32>(clip.samples.size()));
                }
                clips_.push_back(std::move(clip));
            }
        }
    }
    effectsReady_.store(true, std::memory_order_release);
    SignalHandOver();
}

void MixerAudio::PlaySound(std::string_view group, std::string_view variation, float volume, float pitch) {
    const engine::ClipTimers::Started started = timers_.Start(group, variation, pitch);
    // A sound asked for before its clip exists is skipped: start-up does not wait for synthesis.
    if (!open_ || started.group < 0 || !EffectsReady()) return;
    const engine::SoundGroup& sounds = timers_.Bank()->groups[static_cast<std::size_t>(started.group)];
    const std::size_t index = static_cast<std::size_t>(firstClip_[static_cast<std::size_t>(started.group)] +
                                                       started.variation * std::max(1, sounds.pitchSteps) +
                                                       started.pitchStep);
    if (index >= clips_.size() || clips_[index].chunk == nullptr) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    // Set before the play, every play: a loud call never outweighs the mute, nor a quiet one linger.
    Mix_Volume(channel, ChannelVolume(sfxMuted_, volume));
    lastChannel_ = Mix_PlayChannel(channel, clips_[index].chunk, 0);
}

void MixerAudio::ToggleBusMute(std::string_view bus) {
    if (bus != "SFX") return;
    sfxMuted_ = !sfxMuted_;
    // What sounds now falls silent too; the next play sets its own channel again.
    if (open_ && sfxMuted_) Mix_Volume(-1, 0);
}

void MixerAudio::Update(const engine::PlaylistController& music) {
    if (!deviceReported_) TakeOverDevice();
    if (!open_) return;
    if (EffectsReady() && !effectsReported_) {
        effectsReported_ = true;
        log_.Write(synthError_.empty() ? "audio: " + std::to_string(clips_.size()) + " effect clips ready"
                                       : "audio: some effects are silent (" + synthError_ + ")");
    }
    if (!musicAvailable_) return;
    if (music.IsMuted() != mutedApplied_) {
        mutedApplied_ = music.IsMuted();
        // Muted through the volume: halting would end the song early and lose its place in the flow.
        Mix_VolumeMusic(mutedApplied_ ? 0 : kMusicVolume);
    }
    if (music.SongStarts() != seenStarts_ || music.ChangeCount() != seenChanges_) {
        const bool switched = music.ChangeCount() != seenChanges_;
        seenStarts_ = music.SongStarts();
        seenChanges_ = music.ChangeCount();
        const engine::Song* song = music.CurrentSong();
        if (song == nullptr) {
            // A playlist that has played out lets its last song ring out (below, one the mixer loops).
        } else if (!switched && mixerLoops_ && loaded_ && loaded_->id == song->id && Mix_PlayingMusic() != 0) {
            // The game's clock has come round the loop the mixer is already playing.
        } else {
            wanted_ = song->id;
            if (next_ && next_->id != wanted_) Retire(std::move(next_));  // a switch overtook it
            if (loaded_ && loaded_->id == wanted_) {
                StartLoaded(music);
            } else if (next_) {
                std::unique_ptr<LoadedMusic> previous = std::move(loaded_);
                loaded_ = std::move(next_);
                StartLoaded(music);
                if (previous) Retire(std::move(previous));
            } else {
                RequestSong(wanted_);
            }
        }
    }
    if (mixerLoops_ && music.CurrentSong() == nullptr) {
        // Looping was turned off and the clock has played the song out: the mixer would loop it forever.
        Mix_HaltMusic();
        mixerLoops_ = false;
    }
    if (resultReady_.load(std::memory_order_acquire)) TakeResult(music);
    RequestNext(music);
}

void MixerAudio::TakeResult(const engine::PlaylistController& music) {
    std::unique_ptr<LoadedMusic> done;
    {
        std::lock_guard lock(slotMutex_);
        done = std::move(result_);
        resultReady_.store(false, std::memory_order_relaxed);
    }
    wake_.notify_one();  // a request made meanwhile may start loading now
    if (!done) return;
    if (done->music == nullptr) {
        log_.Write("audio: the song " + music_.songs[static_cast<std::size_t>(done->id)].name + " cannot be played (" +
                   done->error + "): the music is silent until the next");
        Retire(std::move(done));
        return;
    }
    const bool playNow = done->id == wanted_ && !(loaded_ && loaded_->id == wanted_);
    const engine::Song* next = music.NextSong();
    const bool ahead = !playNow && next != nullptr && done->id == next->id && done->id != LoadedSong();
    if (playNow || ahead) {
        log_.Write("audio: song " + music_.songs[static_cast<std::size_t>(done->id)].name + " loaded" +
                   (ahead ? " ahead" : "") + " in " + FormatMilliseconds(done->loadMilliseconds) + ", heap " +
                   std::to_string(done->heapBytes / 1024) + " KiB");
    }
    if (playNow) {
        std::unique_ptr<LoadedMusic> previous = std::move(loaded_);
        loaded_ = std::move(done);
        StartLoaded(music);
        // Freed by the loader once the new song has taken over: freeing a song costs time.
        if (previous) Retire(std::move(previous));
    } else if (ahead) {
        if (next_) Retire(std::move(next_));
        next_ = std::move(done);
    } else {
        Retire(std::move(done));  // overtaken by a later switch
    }
}

void MixerAudio::RequestNext(const engine::PlaylistController& music) {
    // Only once the song wanted now plays, and one ahead at most: the loader does one load at a time.
    if (!loaded_ || loaded_->id != wanted_) return;
    const engine::Song* next = music.NextSong();
    if (next == nullptr || next->id == loaded_->id || (next_ && next_->id == next->id) || preloadAsked_ == next->id) return;
    preloadAsked_ = next->id;
    RequestSong(next->id);
}

void MixerAudio::StartLoaded(const engine::PlaylistController& music) {
    // A playlist of one looping song loops in the mixer, seamlessly; any other song plays once and the
    // game's clock starts the next. Over the playing song, never a halt first: the mixer reports a halt
    // as the song's end.
    const bool loops = music.IsLooping() && music.SongCount() == 1;
    mixerLoops_ = false;
    if (Mix_PlayMusic(loaded_->music, loops ? -1 : 1) != 0) {
        log_.Write(std::string("audio: the song cannot start (") + Mix_GetError() + ")");
        return;
    }
    mixerLoops_ = loops;
    ++musicStarts_;
    preloadAsked_ = -1;  // the song after this one is asked for afresh
    if (mutedApplied_) Mix_VolumeMusic(0);
    // Through a buffer on the stack: a loop's restart is a steady frame and allocates nothing.
    const std::string& name = music_.songs[static_cast<std::size_t>(loaded_->id)].name;
    char line[96];
    const int length = std::snprintf(line, sizeof line, "audio: playing song %.*s",
                                     static_cast<int>(std::min<std::size_t>(name.size(), 64)), name.c_str());
    log_.Write(std::string_view(line, static_cast<std::size_t>(std::max(0, length))));
}

void MixerAudio::PostMix(void* self, std::uint8_t* stream, int length) {
    // Only installed on a float device; the stream is whole frames of the device's channels.
    auto& audio = *static_cast<MixerAudio*>(self);
    const int channels = std::max(1, audio.deviceChannels_);
    const std::size_t frames = static_cast<std::size_t>(std::max(0, length)) / (sizeof(float) * static_cast<std::size_t>(channels));
    audio.limiter_.Process(reinterpret_cast<float*>(stream), frames, channels);
}

void MixerAudio::RequestSong(int id) {
    {
        std::lock_guard lock(slotMutex_);
        request_ = id;
    }
    wake_.notify_one();
}

void MixerAudio::Retire(std::unique_ptr<LoadedMusic> music) {
    {
        std::lock_guard lock(slotMutex_);
        retired_.push_back(std::move(music));
    }
    wake_.notify_one();
}

void MixerAudio::FreeMusic(std::unique_ptr<LoadedMusic>& music) {
    if (music && music->music != nullptr) Mix_FreeMusic(music->music);
    music.reset();
}

void MixerAudio::LoadSongs(std::stop_token stop) {
    for (;;) {
        int id = -1;
        std::vector<std::unique_ptr<LoadedMusic>> toFree;
        {
            std::unique_lock lock(slotMutex_);
            // A finished load not yet taken waits for the main thread before the next begins.
            wake_.wait(lock, stop, [this] {
                return (request_ >= 0 && !resultReady_.load(std::memory_order_relaxed)) || !retired_.empty();
            });
            if (stop.stop_requested()) return;
            toFree.swap(retired_);
            if (!resultReady_.load(std::memory_order_relaxed)) std::swap(id, request_);
        }
        // The old song goes before the new one comes: one loaded at a time, but for the moment of a switch.
        for (std::unique_ptr<LoadedMusic>& music : toFree) FreeMusic(music);
        if (id < 0 || id >= static_cast<int>(music_.songs.size())) continue;

        auto loaded = std::make_unique<LoadedMusic>();
        loaded->id = id;
        const auto start = std::chrono::steady_clock::now();
        const long heapBefore = static_cast<long>(mallinfo2().uordblks);
        loaded->midi = WriteMidiFile(music_.songs[static_cast<std::size_t>(id)]);
        SDL_RWops* stream = SDL_RWFromConstMem(loaded->midi.data(), static_cast<int>(loaded->midi.size()));
        loaded->music = stream != nullptr ? Mix_LoadMUS_RW(stream, 1) : nullptr;
        if (loaded->music == nullptr) loaded->error = Mix_GetError();
        loaded->heapBytes = static_cast<long>(mallinfo2().uordblks) - heapBefore;
        loaded->loadMilliseconds = MillisecondsSince(start);
        {
            std::lock_guard lock(slotMutex_);
            result_ = std::move(loaded);
            resultReady_.store(true, std::memory_order_release);
        }
        SignalHandOver();
    }
}

}  // namespace tarvokan::app
