/*
 * Records a game session, or plays one back and checks how it ended. RunReplay checks the
 * recording, puts its rows into a new save and hands a Replayer to RunGame; Begin creates the
 * writer when a record path is given. Which of writer_ and replayer_ is set decides what the later
 * calls do. FixClock has to come before Begin, which stores the clock's time in the header.
 */
#include "app/SessionTape.h"

#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <system_error>

#include "app/Say.h"
#include "app/GameApp.h"
#include "core/SaveKeys.h"
#include "engine/SqliteSaveStore.h"

namespace tarvokan::app {

namespace {

// Writes the recorded rows into a new save at `path`; returns an error line or empty.
std::string WriteRecordedSave(const std::filesystem::path& path, const RecordingHeader& header) {
    engine::DebugLog log;
    engine::SaveOpenResult opened = engine::SqliteSaveStore::Open(path, GameSaveSchema(), log, header.start);
    // The store's own message is preferred; the general one covers an open that failed without
    // giving any.
    if (!opened.store) return opened.message.empty() ? "cannot make the replay's save " + path.string() : opened.message;
    for (const RecordedRow& row : header.rows) opened.store->Write(row.key, row.value);
    opened.store->Flush();
    // The save counts as written only once Close succeeds, and it is closed before RunGame is
    // given its path.
    if (!opened.store->Close()) return "cannot write the replay's save " + path.string();
    return {};
}

}  // namespace

SessionTape::SessionTape(const Options& options, std::unique_ptr<Replayer> replayer)
    : recordFile_(options.record), replayer_(std::move(replayer)) {}

void SessionTape::FixClock(engine::Clock& clock) const {
    // A start that is already fixed is kept; otherwise the system's time at this call becomes the
    // start.
    if (!recordFile_.empty() && !clock.IsUtcFixed()) clock.FixUtcStart(engine::Clock::SystemUtcNow());
}

bool SessionTape::Begin(const engine::SaveStore& store, const engine::Clock& clock, std::uint64_t seed,
                        bool skipTutorial, bool adsOn, HouseAdFailure adFailure, std::string& error) {
    if (replayer_ && !replayer_->Error().empty()) {
        error = replayer_->Error();
        return false;
    }
    // Leaves writer_ null, which is what turns Listen, StopListening and the recording half of
    // Step and End into no-ops.
    if (recordFile_.empty()) return true;
    RecordingHeader header;
    header.seed = seed;
    header.start = clock.UtcNow();
    header.adsOn = adsOn;
    header.adFailure = adFailure;
    header.skipTutorial = skipTutorial;
    header.rows = ReadSaveRows(store);
    writer_ = std::make_unique<RecordingWriter>(recordFile_, header);
    if (!writer_->Ok()) {
        error = writer_->Error();
        return false;
    }
    return true;
}

void SessionTape::Listen(Scene& scene) {
    if (writer_) writer_->Listen(scene);
}

void SessionTape::StopListening() {
    // Finish with no rows would end the file; only the subscription must go before the scene.
    if (writer_) writer_->StopListening();
}

// Without a replayer this is false as well, so false means the end of a recording only when
// IsReplay() holds.
bool SessionTape::ApplyFrame(long frame, Scene& scene) { return replayer_ && replayer_->ApplyFrame(frame, scene); }

float SessionTape::Step(long frame, float step, const engine::Input& input) {
    if (replayer_) return replayer_->Step();
    if (writer_) writer_->RecordFrame(frame, step, input.Written());
    return step;
}

// A failed recording or a differing save changes only an exitCode of 0, so an earlier failure such
// as 3 is passed on. A replayer's error gives 2 whatever came before, and it is checked first, so
// no comparison is made after it.
int SessionTape::End(const engine::SaveStore& store, int exitCode) {
    if (writer_) {
        if (!writer_->Finish(ReadSaveRows(store))) {
            Say(writer_->Error());
            return exitCode == 0 ? 2 : exitCode;
        }
        Say("session recorded in " + recordFile_.string());
    }
    if (replayer_) {
        if (!replayer_->Error().empty()) {
            Say(replayer_->Error());
            return 2;
        }
        if (const std::string difference = replayer_->CompareFinal(ReadSaveRows(store)); !difference.empty()) {
            Say(difference);
            return exitCode == 0 ? 1 : exitCode;
        }
        Say("replay: the save matches the recording's, key for key");
    }
    return exitCode;
}

bool DrainWindowEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        // Keeps polling after a quit, so the queue is emptied before the answer is returned.
        if (event.type == SDL_QUIT) open = false;
    }
    return open;
}

int RunReplay(const Options& options) {
    // Opened once: checked whole, then played from the same descriptor.
    auto reader = std::make_unique<RecordingReader>(options.replay);
    if (const std::string problem = reader->CheckWhole(); !problem.empty()) {
        Say(problem);
        return 2;
    }
    // A copy, since the reader itself is moved into the Replayer below.
    const RecordingHeader header = reader->Header();

    // Only what the recording fixes is replaced; the other options stay as given on the command
    // line.
    Options replay = options;
    replay.seed = header.seed;
    replay.now = header.start;
    replay.skipTutorial = header.skipTutorial;
    replay.ads = header.adsOn;
    // The ad failure reaches the game the way a player sets it.
    if (header.adFailure == HouseAdFailure::None) {
        ::unsetenv("TARVOKAN_AD_FAIL");
    } else {
        ::setenv("TARVOKAN_AD_FAIL", std::string(AdFailureName(header.adFailure)).c_str(), 1);
    }

    // Never over a file: the player's save (or any other) is not the replay's to change.
    std::filesystem::path folder;
    if (!options.save.empty()) {
        std::error_code ignored;
        // symlink_status does not follow a link, so even a link whose target is gone counts as
        // existing and is refused.
        if (std::filesystem::exists(std::filesystem::symlink_status(options.save, ignored))) {
            Say("--save " + options.save.string() + " exists: a replay writes a new save of its own");
            return 2;
        }
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvokan-replay-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X's in place, so pattern
        // holds the path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            Say("cannot make a folder for the replay's save in " + std::filesystem::temp_directory_path().string());
            return 2;
        }
        folder = pattern;
        replay.save = folder / "save.db";
    }
    // Starts as a failure, so that a save that cannot be written still passes through the cleanup
    // below.
    int exitCode = 2;
    if (const std::string problem = WriteRecordedSave(replay.save, header); !problem.empty()) {
        Say(problem);
    } else {
        exitCode = RunGame(replay, std::make_unique<Replayer>(std::move(reader)));
    }
    // folder is set only for a temporary save; one named with --save is left in place. A failed
    // removal does not change the exit status.
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return exitCode;
}

}  // namespace tarvokan::app
