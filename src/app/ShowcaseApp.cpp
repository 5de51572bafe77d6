#include "app/ShowcaseApp.h"

#include <memory>

#include "app/BootFiles.h"
#include "platform/DesktopServices.h"
#include "app/FrameLoop.h"
#include "app/FrontEnd.h"
#include "app/Say.h"
#include "engine/MemorySaveStore.h"
#include "scene/ShowcaseBuilder.h"
#include "services/HouseAdProvider.h"

namespace tarvokan::app {

namespace {

// Headless without --frames: ten seconds, time for a whole fusion.
constexpr long kHeadlessFrames = 600;

// A showcase keeps nothing: its store, notifications and analytics live in memory.
struct ShowcaseServices {
    explicit ShowcaseServices(engine::DebugLog& log) : haptics(log), ads(HouseAdSettings{false, HouseAdFailure::None}, log) {}

    engine::MemorySaveStore store;
    engine::MemoryNotifications notifications;
    RecordingAnalyticsSink analytics;
    LoggingHaptics haptics;
    engine::SilentAudio audio;
    HouseAdProvider ads;
};

}  // namespace

int RunShowcase(const Options& options, std::chrono::steady_clock::time_point launched) {
    engine::DebugLog log(options.verbose);
    const std::optional<GameContent> content = LoadContent();
    if (!content) return 2;
    const double dt = options.dt > 0.0 ? options.dt : kDefaultStep;
    std::optional<Script> script = LoadScript(options, dt);
    if (!script) return 2;

    engine::Clock clock;
    if (options.now) clock.FixUtcStart(*options.now);
    ShowcaseServices services(log);
    std::unique_ptr<Scene> scene =
        BuildFusionShowcase(SceneServices{services.store, clock, services.haptics, services.notifications, services.analytics,
                                          services.ads, log, services.audio, *content, ServiceSettings{}, {}, options.seed});
    if (options.demoCursor) BuildDemoCursor(*scene);
    ScriptPlayer player(std::move(*script), *scene);

    FrontEnd frontEnd;
    if (std::string error; !OpenFrontEnd(frontEnd, FrontEndRequest{options.headless, "Tarvokan: fusion showcase", {}}, error)) {
        Say(error);
        return 2;
    }
    // Neither records nor replays: the command line lets a showcase take neither option.
    SessionTape tape(options, nullptr);
    Gamepads pads(log);
    SceneRun run(options, *scene, frontEnd, player, tape, pads, log);
    run.launched = launched;
    run.frameLimit = options.frames > 0 ? options.frames : frontEnd.headless ? kHeadlessFrames : 0;
    // Every frame steps by dt, in a window too: the fusion's timing is the same on screen as headless.
    run.fixedStep = true;
    run.dt = dt;
    if (!StartRun(run)) return 2;
    RunFrames(run);
    return FinishRun(run, 0);
}

}  // namespace tarvokan::app
