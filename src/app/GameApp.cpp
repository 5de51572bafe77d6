#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "app/BootFiles.h"
#include "platform/DesktopServices.h"
#include "app/FrameLoop.h"
#include "app/FrontEnd.h"
#include "platform/IconWriter.h"
#include "audio/MixerAudio.h"
#include "app/Say.h"
#include "app/ShowcaseApp.h"
#include "app/SessionTape.h"
#include "app/Signals.h"
#include "core/SaveKeys.h"
#include "engine/SqliteNotifications.h"
#include "engine/SqliteSaveStore.h"
#include "scene/SceneBuilder.h"
#include "scene/ShowcaseBuilder.h"
#include "services/DeviceId.h"
#include "services/HouseAdProvider.h"

namespace tarvokan::app {

namespace {

// The exit status when the game quit with progress that did not reach the save.
constexpr int kExitUnsaved = 3;

// Closes the save and says so when it did not take everything: the changes left, or a file left
// needing its write-ahead log. Returns the exit status to use.
int CloseSave(engine::SqliteSaveStore& store, int exitCode) {
    const std::size_t unsaved = store.DirtyCount();
    // The store logs its failures as it closes; the line below says them once, in the player's words.
    engine::DebugLog& log = store.Log();
    const bool echoes = log.Echoes();
    log.SetEcho(false);
    const bool closed = store.Close();
    log.SetEcho(echoes);
    if (closed) return exitCode;
    const std::string cause(store.SaveFailure());
    if (unsaved > 0) {
        Say("your progress was not saved: " + std::to_string(unsaved) + " changes could not be written to " +
            store.Path().string() + " (" + cause + ")");
    } else {
        Say("the save " + store.Path().string() + " was not closed cleanly (" + cause + ")");
    }
    return kExitUnsaved;
}

std::filesystem::path ResolveSavePath(const Options& options) {
    return options.save.empty() ? engine::DefaultSavePath() : options.save;
}

// The house ads' failure for trying the failure paths; a misspelt one is refused, not ignored.
std::optional<HouseAdFailure> ReadAdFailure() {
    const char* name = std::getenv("TARVOKAN_AD_FAIL");
    const std::optional<HouseAdFailure> failure = ParseHouseAdFailure(name != nullptr ? name : "");
    if (!failure) Say("TARVOKAN_AD_FAIL must be load or display (or unset)");
    return failure;
}

// The save the game runs on; null, its line said, when the game cannot run on it.
std::unique_ptr<engine::SqliteSaveStore> OpenSave(const std::filesystem::path& savePath, engine::DebugLog& log,
                                                  const engine::Clock& clock) {
    // The store keeps its one line in the log and hands it back: it is said here, once, echo or not.
    const bool echoes = log.Echoes();
    log.SetEcho(false);
    engine::SaveOpenResult opened = engine::SqliteSaveStore::Open(savePath, GameSaveSchema(), log, clock.UtcNow());
    log.SetEcho(echoes);
    if (!opened.message.empty()) Say(opened.message);
    switch (opened.status) {
    case engine::SaveOpenResult::Status::Ok:
    case engine::SaveOpenResult::Status::RecoveredFromDamage:
    case engine::SaveOpenResult::Status::Mended: return std::move(opened.store);
    case engine::SaveOpenResult::Status::Unwritable:
    case engine::SaveOpenResult::Status::Busy:
    case engine::SaveOpenResult::Status::Newer:
    case engine::SaveOpenResult::Status::NotASave: break;
    }
    return nullptr;
}

// The platform's services beside the save, opened once it is.
struct GameServices {
    GameServices(const Options& options, const GameContent& content, engine::SqliteSaveStore& store,
                 HouseAdFailure adFailure, const std::filesystem::path& savePath, engine::DebugLog& log)
        : notifications(store),
          analytics(savePath.parent_path() / "analytics.jsonl"),
          haptics(log),
          audio(content.music, log),
          ads(HouseAdSettings{options.ads, adFailure}, log) {
        if (!analytics.IsOpen()) Say("cannot write analytics.jsonl beside the save; analytics are not recorded");
        deviceId = ResolveDeviceId(SystemMachineId{}, savePath.parent_path() / "device-id", log);
    }

    engine::SqliteNotifications notifications;
    JsonLinesAnalyticsSink analytics;
    LoggingHaptics haptics;
    // Silent until the window opens the sound device; a headless run never opens one.
    MixerAudio audio;
    HouseAdProvider ads;
    std::string deviceId;
};

// What the game's run holds once its save is open.
struct OpenGame {
    const Options& options;
    engine::DebugLog& log;
    const std::filesystem::path& savePath;
    const GameContent& content;
    engine::Clock& clock;
    SessionTape& tape;
    engine::SqliteSaveStore& store;
    GameServices& services;
    HouseAdFailure adFailure;
    std::chrono::steady_clock::time_point launched;
};

// A window where the window stood last time (its file beside the save), or the headless canvas.
bool OpenGameFrontEnd(const OpenGame& game, FrontEnd& frontEnd) {
    FrontEndRequest request;
    request.headless = game.options.headless;
    if (!request.headless) {
        WindowPlaceRead read = ReadWindowPlace(WindowPlaceFile(game.savePath));
        if (!read.problem.empty()) game.log.Write(read.problem);
        request.saved = read.place;
    }
    std::string error;
    if (OpenFrontEnd(frontEnd, request, error)) return true;
    Say(error);
    return false;
}

// The window's place and size for the next run, when it had one worth keeping.
void KeepWindowPlace(const OpenGame& game, const FrontEnd& frontEnd) {
    if (frontEnd.headless || frontEnd.place.width < WindowPlace::kMinSide) return;
    WindowPlace place = frontEnd.place;
    place.fullscreen = IsFullscreen(frontEnd.window);
    const std::filesystem::path file = WindowPlaceFile(game.savePath);
    if (std::string why; !WriteWindowPlace(file, place, why)) game.log.Write("window: cannot write " + file.string() + ": " + why);
}

std::unique_ptr<Scene> BuildGameScene(const OpenGame& game) {
    GameServices& services = game.services;
    return BuildScene(SceneServices{game.store, game.clock, services.haptics, services.notifications,
                                    services.analytics, services.ads, game.log, services.audio, game.content,
                                    ServiceSettings::FromBuildAndEnvironment(), services.deviceId, game.options.seed});
}

// The game on its open save, from the script's check to the quit; returns the exit status, the save
// still open. The scene is left in `scene` for the caller to let go of before the save closes.
int PlayOnSave(const OpenGame& game, std::unique_ptr<Scene>& scene) {
    const Options& options = game.options;
    const double dt = options.dt > 0.0 ? options.dt : kDefaultStep;
    std::optional<Script> script = LoadScript(options, dt);
    if (!script) return 2;
    if (std::string error; !game.tape.Begin(game.store, game.clock, options.seed, game.content.dinosaurs.startup.skipTutorial,
                                            options.ads, game.adFailure, error)) {
        Say(error);
        return 2;
    }
    scene = BuildGameScene(game);
    if (options.demoCursor) BuildDemoCursor(*scene);
    ScriptPlayer player(std::move(*script), *scene);
    game.tape.Listen(*scene);
    FrontEnd frontEnd;
    if (!OpenGameFrontEnd(game, frontEnd)) return 2;
    Gamepads pads(game.log);
    SceneRun run(options, *scene, frontEnd, player, game.tape, pads, game.log);
    run.mixer = &game.services.audio;
    run.launched = game.launched;
    run.frameLimit = options.frames;
    run.fixedStep = options.dt > 0.0 || options.headless;
    run.dt = dt;
    if (!StartRun(run)) return 2;
    RunFrames(run);
    KeepWindowPlace(game, frontEnd);
    return FinishRun(run, 0);
}

}  // namespace

int PrintPendingNotifications(const Options& options) {
    const std::filesystem::path savePath = ResolveSavePath(options);
    std::string error;
    const std::vector<engine::ScheduledNotification> pending = engine::SqliteNotifications::ReadPending(savePath, error);
    if (!error.empty()) {
        Say(error);
        return 2;
    }
    if (pending.empty()) {
        std::printf("no pending notifications\n");
        return 0;
    }
    for (const engine::ScheduledNotification& notification : pending) {
        std::printf("%s  %s | %s | %s\n", engine::FormatIso8601(notification.due).c_str(),
                    notification.content.title.c_str(), notification.content.subtitle.c_str(),
                    notification.content.body.c_str());
    }
    return 0;
}

int RunGame(const Options& options, std::unique_ptr<Replayer> replayer) {
    const auto launched = std::chrono::steady_clock::now();
    // First of all: a stop asked for while the game starts is then answered by the frame loop's first
    // check, which quits the normal way and saves, rather than by the signal's default, which kills.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallStopHandlers();
    if (!options.writeIcon.empty()) return WriteIconFile(options.writeIcon);
    if (!options.showcase.empty()) return RunShowcase(options, launched);
    engine::DebugLog log(options.verbose);
    const std::filesystem::path savePath = ResolveSavePath(options);
    if (savePath.empty()) {
        Say("no save location: set XDG_DATA_HOME or HOME, or pass --save PATH");
        return 2;
    }
    const std::optional<HouseAdFailure> adFailure = ReadAdFailure();
    if (!adFailure) return 2;
    // A bad content file stops the start before the save is touched.
    std::optional<GameContent> content = LoadContent();
    if (!content) return 2;
    if (options.skipTutorial) content->dinosaurs.startup.skipTutorial = true;

    engine::Clock clock;
    if (options.now) clock.FixUtcStart(*options.now);
    SessionTape tape(options, std::move(replayer));
    tape.FixClock(clock);
    const std::unique_ptr<engine::SqliteSaveStore> store = OpenSave(savePath, log, clock);
    if (!store) return 2;
    GameServices services(options, *content, *store, *adFailure, savePath, log);
    std::unique_ptr<Scene> scene;
    const int exitCode = PlayOnSave(
        OpenGame{options, log, savePath, *content, clock, tape, *store, services, *adFailure, launched}, scene);
    // Every return once the save is open comes through here: the scene lets go of the store before it
    // closes, so nothing writes after the close and no exit leaves the write-ahead log behind. A save
    // that did not take everything outweighs any other failure: its exit status is 3.
    tape.StopListening();
    scene.reset();
    return CloseSave(*store, exitCode);
}

}  // namespace tarvokan::app
