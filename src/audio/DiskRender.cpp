/*
 * Plays music and effects through the real mixer on SDL's disk driver, then reads the written file
 * back as samples. The driver is chosen through environment variables, which have to be set before
 * the mixer opens its device and are put back on return. Song time comes from the growing size of
 * the file, not from a wall clock: each poll turns new bytes into seconds and advances the
 * playlist controller by them. A wall-clock deadline bounds the waiting.
 */
#include "audio/DiskRender.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <SDL.h>

#include "engine/DebugLog.h"

namespace tarvokan::app {

namespace {

// A file that does not exist yet counts as empty, so it can be polled before the driver has
// created it.
std::uintmax_t FileBytes(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    return error ? 0 : bytes;
}

// The SDL settings of the render for the time it runs, and back as they were after.
class DriverSettings {
public:
    DriverSettings(const std::filesystem::path& file, int delayMs) {
        Set("SDL_AUDIODRIVER", "disk");
        Set("SDL_DISKAUDIOFILE", file.string());
        // A negative delay leaves the variable alone, so a value set outside still holds.
        if (delayMs >= 0) Set("SDL_DISKAUDIODELAY", std::to_string(delayMs));
    }
    ~DriverSettings() {
        for (const auto& [name, value] : saved_) {
            if (value.has_value) {
                ::setenv(name.c_str(), value.text.c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // A copy would put the variables back a second time, possibly while the render still needs
    // them.
    DriverSettings(const DriverSettings&) = delete;
    DriverSettings& operator=(const DriverSettings&) = delete;

private:
    // Tells a variable that was unset from one set to empty text, so the first is unset again.
    struct Saved {
        bool has_value = false;
        std::string text;
    };
    void Set(const std::string& name, const std::string& value) {
        const char* before = std::getenv(name.c_str());
        // The old text is copied before the change, which may invalidate the pointer from getenv.
        saved_.emplace_back(name, Saved{before != nullptr, before != nullptr ? before : ""});
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, Saved>> saved_;
};

}  // namespace

DiskRender RenderThroughDisk(const MusicContent& music, const engine::SoundBank& sounds, const DiskRenderPlan& plan) {
    DiskRender render;
    std::error_code ignored;
    // Bytes left from an earlier render would count as sound already written.
    std::filesystem::remove(plan.file, ignored);
    // Declared before the mixer, as is the log, so on each return the mixer is destroyed first and
    // the settings go back only after its device has closed.
    const DriverSettings settings(plan.file, plan.diskDelayMs);
    engine::DebugLog log;
    engine::PlaylistController controller;
    controller.SetPlaylists(music.playlists);
    auto mixer = std::make_unique<MixerAudio>(music, log);
    mixer->UseEffects(sounds);
    mixer->Open();

    using Clock = std::chrono::steady_clock;
    // Half a minute plus four wall seconds per second of sound: 10 seconds of sound allow 70.
    const auto deadline = Clock::now() + std::chrono::seconds(30) + std::chrono::milliseconds(static_cast<long>(plan.seconds * 4000.0));
    const engine::PlaylistController idle;
    // The device opens on the mixer's thread; each of its hand-overs is taken by an Update.
    for (bool waiting = true; waiting;) {
        // Read before the Update, so a hand-over that arrives during it ends the wait at once
        // instead of being missed.
        const int seen = mixer->HandOvers();
        mixer->Update(idle);
        waiting = !mixer->IsOpen() && !log.Contains("audio: no sound device") && mixer->AwaitHandOver(seen, deadline);
    }
    if (!mixer->IsOpen()) {
        render.error = "the disk audio device did not open";
        for (const std::string& line : log.Lines()) render.log += line + "\n";
        return render;
    }
    render.rate = mixer->DeviceRate();
    render.channels = mixer->DeviceChannels();
    const std::size_t sampleBytes = mixer->DeviceFormat() == AUDIO_F32SYS ? 4 : 2;
    // At 44100 Hz, stereo and 4 bytes a sample, this is 352800.
    const double bytesPerSecond = static_cast<double>(render.rate) * render.channels * static_cast<double>(sampleBytes);
    // Effects asked for before their clips exist are skipped, so the song waits for them.
    for (int seen = mixer->HandOvers(); !mixer->EffectsReady() && mixer->AwaitHandOver(seen, deadline);) {
        seen = mixer->HandOvers();
    }

    controller.ChangePlaylist(plan.playlist);
    mixer->Update(controller);
    // The clock starts with the sound: from the bytes written when the first song took the mixer.
    double startSeconds = -1.0;
    double clockSeconds = 0.0;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double written = static_cast<double>(FileBytes(plan.file)) / bytesPerSecond;
        // Until the mixer has started the song the controller stands still, so loading time takes
        // nothing from the song.
        if (startSeconds < 0.0) {
            mixer->Update(controller);
            if (mixer->MusicStarts() > 0) startSeconds = written;
            continue;
        }
        const double heard = written - startSeconds;
        // The extra half second leaves room for a song whose first sound comes after its start.
        if (heard >= plan.seconds + 0.5) break;
        const double clock = heard * plan.clockRate;
        // Only the difference is advanced: 2 seconds heard at a rate of 1.01 put the clock at
        // 2.02. Polls that find no new bytes add nothing.
        if (clock > clockSeconds) {
            controller.Advance(static_cast<float>(clock - clockSeconds));
            clockSeconds = clock;
        }
        mixer->Update(controller);
        if (plan.along) plan.along(*mixer, controller, heard);
    }
    mixer.reset();  // closes the device: the file is whole
    for (const std::string& line : log.Lines()) render.log += line + "\n";
    if (startSeconds < 0.0) {
        render.error = "no song started";
        return render;
    }
    std::ifstream in(plan.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    render.samples = DecodeSamples(bytes, sampleBytes == 4 ? SampleFormat::F32 : SampleFormat::S16);
    // The song is heard a little after the mixer took it: from its first sound past -60 dBFS.
    const std::size_t from = static_cast<std::size_t>(startSeconds * render.rate);
    const std::size_t total = render.samples.size() / static_cast<std::size_t>(std::max(1, render.channels));
    // If no sample passes the threshold, the search ends at the total, one past the last frame.
    std::size_t frame = std::min(from, total);
    const std::size_t width = static_cast<std::size_t>(std::max(1, render.channels));
    while (frame < total) {
        bool audible = false;
        for (std::size_t c = 0; c < width; ++c) audible = audible || std::abs(render.samples[frame * width + c]) > 0.001f;
        if (audible) break;
        ++frame;
    }
    render.songStartFrame = frame;
    return render;
}

}  // namespace tarvokan::app
