#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Scene.h"
#include "engine/SaveStore.h"
#include "engine/UtcTime.h"
#include "services/HouseAdProvider.h"

namespace tarvokan::app {

// A session recording (`--record FILE`, `--replay FILE`) is a text file of lines:
//
//   tarvokan-recording 1
//   seed 1
//   start 2026-12-23T10:00:00.000Z
//   ads on                          (or off)
//   ad-failure none                 (or load, display: TARVOKAN_AD_FAIL)
//   skip-tutorial no                (or yes)
//   rows 2                          the save as the game found it, one row per key
//   row goldStash double 120.5
//   row savedDateTime datetime 1797933600000
//   frames
//   dt 0 0.016666668                from frame 0 on, frames step by this many seconds
//   in 12 540 1800 1 1 0 0 -        frame 12's input: mouse x y, buttons held, pressed, released (bit
//                                   masks), wheel notches, keys pressed ("G,F" or -)
//   life 30 focus-lost              (focus-gained, paused, resumed)
//   end 600                         the run lasted 600 frames (a life line may name frame 600: it came
//                                   after the last frame, before the quit)
//   final 2                         the save as the game left it, for the replay to compare
//   row ...
//
// Numbers are written exactly (shortest round-trip decimals), so a replay is bit for bit. Frames name
// only what differs from a quiet frame: no line, no input beyond what the last one held.
inline constexpr int kRecordingVersion = 1;
inline constexpr std::string_view kRecordingMagic = "tarvokan-recording";
// Bytes of one line without its end: far above any line the writer makes, and a hostile file cannot
// make a reader hold more.
inline constexpr std::size_t kMaxRecordingLine = 1024;
// Save rows of one table; the game has about eighty keys.
inline constexpr std::size_t kMaxRecordedRows = 4096;
inline constexpr std::size_t kMaxRecordedKeyBytes = 256;
// Focus and pause changes in one frame; a window sends two or three at most.
inline constexpr int kMaxLifecyclePerFrame = 16;
// Mouse coordinates and wheel notches beyond this are no input a window sends.
inline constexpr float kMaxRecordedCoordinate = 1e6f;

struct RecordedRow {
    std::string key;
    engine::SaveValue value;

    bool operator==(const RecordedRow& other) const {
        return key == other.key && value.type == other.value.type && value.integer == other.value.integer &&
               value.real == other.value.real;
    }
};

// Everything a run depends on besides the content files and its input.
struct RecordingHeader {
    std::uint64_t seed = 1;
    engine::UtcTime start{};
    bool adsOn = true;
    HouseAdFailure adFailure = HouseAdFailure::None;
    bool skipTutorial = false;
    std::vector<RecordedRow> rows;
};

// Every key of the game's table that the store holds, in the table's order.
std::vector<RecordedRow> ReadSaveRows(const engine::SaveStore& store);

// "goldStash double 120.5": the key with bytes outside printable ASCII, spaces and '%' as %HH.
std::string FormatRow(const RecordedRow& row);
// The inverse; nullopt and a reason for anything FormatRow would not write.
std::optional<RecordedRow> ParseRow(std::string_view text, std::string& error);

std::string_view LifecycleName(Scene::Lifecycle change);
std::optional<Scene::Lifecycle> LifecycleFromName(std::string_view name);
std::string_view AdFailureName(HouseAdFailure failure);

// Shortest text that reads back as the same number.
std::string ExactText(float value);
std::string ExactText(double value);

}  // namespace tarvokan::app
