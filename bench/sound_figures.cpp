// The sound's figures, re-runnable: holes in the music, the peak of the mix and each effect's level
// over the music, measured on the real sound path rendered through SDL's disk driver (or on a raw file
// the game wrote with SDL_AUDIODRIVER=disk). Not a benchmark: run it by hand, see --help.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "audio/DiskRender.h"
#include "audio/SoundMeter.h"
#include "audio/SoundSynth.h"
#include "content/GameContent.h"

namespace {

using namespace tarvokan;
using namespace tarvokan::app;

// Returns the exit code as well as printing, so a caller can end with "return Usage()".
int Usage() {
    std::fprintf(stderr,
                 "usage: sound_figures analyse FILE [--s16] [--from SECONDS] [--seconds N]\n"
                 "         holes (10 ms windows under -35 dBFS), peak and RMS of a raw stereo 44.1 kHz file\n"
                 "         (32-bit float unless --s16), from its first sound unless --from\n"
                 "       sound_figures loop PLAYLIST SECONDS [--clock-rate R] [--real-time]\n"
                 "         renders a playlist through the game's mixer and reports its holes\n"
                 "       sound_figures levels\n"
                 "         each effect's RMS at the volume the game plays it, against the music it plays over\n"
                 "       sound_figures battle\n"
                 "         the peak of battle music with every battle sound started at once, every second\n");
    return 2;
}

// The whole text has to be the number: "5s" is refused because end stops at the s, and an empty
// text because end never moves. On failure value keeps what it held, so callers can preset a
// default.
bool ParseNumber(const char* text, double low, double high, double& value) {
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // The range test is written as a negation so that NaN, which strtod accepts as "nan" and which
    // fails both comparisons, is refused too.
    if (end == text || *end != '\0' || !(parsed >= low && parsed <= high)) {
        std::fprintf(stderr, "sound_figures: %s is not a number from %g to %g\n", text, low, high);
        return false;
    }
    value = parsed;
    return true;
}

// The summary line counts every hole, but only the first 40 are listed; the 41st prints dots and
// ends the list.
void Report(const char* what, const SoundFigures& figures) {
    std::printf("%s: %.1f s, peak %.2f dBFS, RMS %.1f dBFS, %zu holes, largest %.0f ms\n", what, figures.seconds,
                figures.peakDb, figures.rmsDb, figures.holes.size(), figures.LargestHoleSeconds() * 1000.0);
    std::size_t shown = 0;
    for (const Hole& hole : figures.holes) {
        if (++shown > 40) {
            std::printf("  ...\n");
            break;
        }
        std::printf("  hole at %8.3f s: %4.0f ms\n", hole.startSeconds, hole.seconds * 1000.0);
    }
}

bool LoadContent(GameContent& content) {
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (!std::holds_alternative<GameContent>(loaded)) {
        std::fprintf(stderr, "sound_figures: %s\n", std::get<ContentError>(loaded).message.c_str());
        return false;
    }
    content = std::get<GameContent>(std::move(loaded));
    return true;
}

// The path is fixed for each name, so a later render under that name goes to the same file. The
// three music renders of the levels command share one in turn.
std::filesystem::path ScratchFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("sound_figures_") + name + ".raw");
}

int Analyse(int argc, char** argv) {
    if (argc < 3) return Usage();
    SampleFormat format = SampleFormat::F32;
    // Negative means not given. ParseNumber's lower bounds keep a user from entering such a value,
    // so an explicit "--from 0" still differs from no --from at all.
    double from = -1.0;
    double seconds = -1.0;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--s16") {
            format = SampleFormat::S16;
        } else if (arg == "--from" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 0, 1e6, from)) return 2;
        } else if (arg == "--seconds" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 0.01, 1e6, seconds)) return 2;
        } else {
            return Usage();
        }
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sound_figures: cannot read %s\n", argv[2]);
        return 2;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<float> samples = DecodeSamples(bytes, format);
    constexpr int kRate = 44100;
    // Positions are in frames, not single samples: --from 1.5 gives 1.5 * 44100 = 66150. Without
    // --from the start is the first frame above 0.001 of full scale, which is -60 dBFS.
    const std::size_t first = from >= 0.0 ? static_cast<std::size_t>(from * kRate) : FirstFrameAbove(samples, 2, 0.001f);
    std::printf("from %.3f s\n", static_cast<double>(first) / kRate);
    Report(argv[2], Measure(samples, 2, kRate, first, seconds > 0 ? static_cast<long>(seconds * kRate) : -1));
    return 0;
}

int Loop(int argc, char** argv) {
    if (argc < 4) return Usage();
    DiskRenderPlan plan;
    plan.playlist = argv[2];
    if (!ParseNumber(argv[3], 1, 3600, plan.seconds)) return 2;
    for (int i = 4; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--clock-rate" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 0.5, 2, plan.clockRate)) return 2;
        } else if (arg == "--real-time") {
            plan.diskDelayMs = -1;
        } else {
            return Usage();
        }
    }
    // Content is loaded only once the options have parsed, so a mistyped option is reported
    // without that work.
    GameContent content;
    if (!LoadContent(content)) return 2;
    plan.file = ScratchFile("loop");
    const DiskRender render = RenderThroughDisk(content.music, content.sounds, plan);
    if (!render.error.empty()) {
        std::fprintf(stderr, "sound_figures: %s\n%s", render.error.c_str(), render.log.c_str());
        return 1;
    }
    std::printf("%s", render.log.c_str());
    // Counting from songStartFrame leaves out whatever was captured before the song. The length
    // uses the render's own rate: 30 s at 44100 Hz is 1323000 frames.
    Report(plan.playlist.c_str(), Measure(render.samples, render.channels, render.rate, render.songStartFrame,
                                          static_cast<long>(plan.seconds * render.rate)));
    return 0;
}

// The music's RMS over one pass of its playlist's first song.
double MusicRmsDb(const GameContent& content, const char* playlist, double& songSeconds) {
    DiskRenderPlan plan;
    plan.playlist = playlist;
    // Also an output: the caller prints it. It stays 0 when no playlist has this name or the one
    // that does has no songs.
    songSeconds = 0.0;
    for (const engine::Playlist& list : content.music.playlists) {
        if (list.name == playlist && !list.songs.empty()) songSeconds = list.songs.front().lengthSeconds;
    }
    // The song's own length is both rendered and measured, so quiet and loud passages weigh in the
    // average as they do in one full pass.
    plan.seconds = songSeconds;
    plan.file = ScratchFile("levels");
    const DiskRender render = RenderThroughDisk(content.music, content.sounds, plan);
    // A failed render gives the -200 dB floor instead of stopping the command. Effects compared
    // with it then stand out: one at -20 dBFS shows as +180 dB over its music.
    if (!render.error.empty()) return -200.0;
    return Measure(render.samples, render.channels, render.rate, render.songStartFrame,
                   static_cast<long>(songSeconds * render.rate))
        .rmsDb;
}

// Owns none of its texts. The fixed rows point at literals, while the attack rows point into the
// labels and the loaded content, which must both outlive them.
struct Played {
    const char* label;
    const char* group;
    const char* variation;  // empty: every variation, averaged
    float volume;           // as the game plays it
    const char* music;      // the playlist playing at that moment
};

// Volumes and playlists are entered by hand, not read from the content. The music named in a row
// must also be in the list Levels measures, or the row is compared with -200 dB.
constexpr Played kPlayed[] = {
    {"special", "MiscUI", "Special", 1.0f, "Battle Music"},
    {"victory", "MiscUI", "Victory", 1.0f, "Battle Music"},
    {"level-up", "MiscUI", "LevelUp", 0.8f, "Game Music"},
    {"hatch", "Hatch", "", 1.0f, "Game Music"},
    {"guide's voice", "DialogueVoice", "", 1.0f, "Game Music"},
    {"guide's voice (intro)", "DialogueVoice", "", 1.0f, "Intro Music"},
    {"hatch (intro)", "Hatch", "", 1.0f, "Intro Music"},
    {"battle start", "MiscUI", "BattleStart", 1.0f, "Game Music"},
    {"potion", "MiscUI", "Potion", 1.0f, "Battle Music"},
    {"click", "MiscUI", "ClickPop", 1.0f, "Game Music"},
    {"click 2", "MiscUI", "ClickPop2", 1.0f, "Game Music"},
    {"popup", "MiscUI", "Popup", 1.0f, "Game Music"},
    {"gym-floor tap", "FloorTap", "", 1.0f, "Game Music"},
    {"arena hit", "ArenaHit", "", 1.0f, "Battle Music"},
};

int Levels() {
    GameContent content;
    if (!LoadContent(content)) return 2;
    struct Music {
        const char* playlist;
        double db = -200.0;
        double seconds = 0.0;
    };
    // Measured before any effect, since each row below subtracts one of these levels.
    Music musics[] = {{"Game Music"}, {"Battle Music"}, {"Intro Music"}};
    for (Music& music : musics) {
        music.db = MusicRmsDb(content, music.playlist, music.seconds);
        std::printf("music: %s %.1f dBFS RMS over %.2f s of its first song\n", music.playlist, music.db, music.seconds);
    }
    // Every dinosaur's attack, as the enemy plays it (0.3) and as the player's does (1).
    std::vector<Played> plays(std::begin(kPlayed), std::end(kPlayed));
    std::vector<std::string> labels;
    // Each new attack group adds two labels, so 64 places serve 32 groups. Beyond that the reserve
    // must grow, because a reallocation would leave earlier label pointers dangling.
    labels.reserve(64);  // the labels stay put: plays point into them
    for (const DinoInfo& info : content.dinosaurs.dinosaurs) {
        bool seen = false;
        // Dinosaurs sharing an attack sound get one pair of rows. The fixed rows count as seen
        // too, so an attack using a group from that table adds nothing.
        for (const Played& before : plays) seen = seen || info.basicAttackSoundGroup == before.group;
        if (seen) continue;
        for (const float volume : {0.3f, 1.0f}) {
            labels.push_back((volume < 1.0f ? "enemy " : "player ") + info.basicAttackSoundGroup);
            plays.push_back({labels.back().c_str(), info.basicAttackSoundGroup.c_str(), "", volume, "Battle Music"});
        }
    }
    for (const Played& played : plays) {
        const int index = content.sounds.IndexOf(played.group);
        if (index < 0) {
            std::printf("%-22s (no group %s)\n", played.label, played.group);
            continue;
        }
        const engine::SoundGroup& group = content.sounds.groups[static_cast<std::size_t>(index)];
        double sum = 0.0;
        double peak = 0.0;
        int count = 0;
        for (const engine::SoundVariation& variation : group.variations) {
            if (*played.variation != '\0' && variation.name != played.variation) continue;
            const std::vector<float> clip = RenderMono(variation, 44100, 1.0f);
            // This averages decibels, not power: variations at -20 and -30 dB give -25, where a
            // power average would give about -22.6. The peak below is the highest of all the
            // variations, taken before the volume is applied.
            sum += ClipRmsDb(clip, played.volume);
            for (float sample : clip) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
            ++count;
        }
        // No matching variation leaves count at 0; the floor value avoids dividing by it.
        const double db = count > 0 ? sum / count : -200.0;
        double musicDb = -200.0;
        for (const Music& music : musics) {
            // Compared as text, since equal literals need not share an address.
            if (std::string_view(played.music) == music.playlist) musicDb = music.db;
        }
        std::printf("%-22s %6.1f dBFS RMS, %+5.1f dB over %s (clip peak %.2f dBFS)\n", played.label, db, db - musicDb,
                    played.music, ToDecibels(peak * played.volume));
    }
    return 0;
}

int Battle() {
    GameContent content;
    if (!LoadContent(content)) return 2;
    DiskRenderPlan plan;
    plan.playlist = "Battle Music";
    plan.seconds = 20.0;
    plan.file = ScratchFile("battle");
    // One second before the start, so a first call at 0 s already sets off a burst.
    double lastBurst = -1.0;
    // Captures lastBurst by reference to carry it between calls. The next burst is timed from the
    // last actual one: after one at 1.02 s, none comes before 2.02 s.
    plan.along = [&](MixerAudio& mixer, engine::PlaylistController&, double heard) {
        if (heard - lastBurst < 1.0) return;
        lastBurst = heard;
        for (const char* variation : {"Special", "Victory", "Potion", "BattleStart", "LevelUp"}) {
            mixer.PlaySound("MiscUI", variation, variation == std::string_view("LevelUp") ? 0.8f : 1.0f, 1.0f);
        }
        // These names are a fixed list, unlike in Levels, so a new attack group has to be added
        // here by hand. With the loops around it, a burst makes 15 PlaySound calls.
        for (const char* group : {"Bite", "Roar", "Stomp", "Rumble", "Headbutt", "Thump", "ArenaHit"}) mixer.PlaySound(group, "", 1.0f, 1.0f);
        // The same three again at the enemy's volume, as if both sides struck at once.
        for (const char* group : {"Bite", "Roar", "Stomp"}) mixer.PlaySound(group, "", 0.3f, 1.0f);
    };
    const DiskRender render = RenderThroughDisk(content.music, content.sounds, plan);
    if (!render.error.empty()) {
        std::fprintf(stderr, "sound_figures: %s\n%s", render.error.c_str(), render.log.c_str());
        return 1;
    }
    Report("battle with everything at once", Measure(render.samples, render.channels, render.rate, render.songStartFrame,
                                                     static_cast<long>(plan.seconds * render.rate)));
    return 0;
}

}  // namespace

// Exits with 2 for bad arguments or input that cannot be loaded, and 1 when the render of loop or
// battle fails.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "analyse") return Analyse(argc, argv);
    if (command == "loop") return Loop(argc, argv);
    if (command == "levels") return Levels();
    if (command == "battle") return Battle();
    return Usage();
}
