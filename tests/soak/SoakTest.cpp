// Long headless play by a random player, checked as it goes: every saved value finite and inside its
// key's range, the heap in use not growing. TARVOKAN_SOAK_HOURS (simulated hours, default 1) and
// TARVOKAN_SOAK_SEED (default 1) set the run; scripts/soak runs days of it under the sanitizers.
#include <gtest/gtest.h>
#include <malloc.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC ships the sanitizer runtime but not this header of its interface: the one function, as declared there.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

#include "tools/HeadlessGame.h"
#include "app/Recording.h"
#include "core/SaveKeys.h"
#include "soak/RandomPlayer.h"

namespace tarvokan::soak {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr long kFramesPerMinute = 3600;
constexpr double kMaxSoakHours = 1000.0;
// Heap the game may gain after the first check: the pools, rings and caches fill in the first minutes;
// past that a run of days must stay within this.
constexpr long kHeapSlackBytes = 1L << 20;

const engine::UtcTime kStart = *engine::ParseIso8601("2026-12-23T10:00:00.000Z");

long HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}

GameContent ShippedContent() {
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (auto* error = std::get_if<ContentError>(&loaded)) throw std::runtime_error(error->message);
    GameContent content = std::get<GameContent>(std::move(loaded));
    // The tutorial is a script of its own with its own tests; the soak plays the game after it, from the first egg.
    content.dinosaurs.startup.skipTutorial = true;
    return content;
}

// The save's table as text, one row a line, in key order: what two runs must agree on byte for byte.
std::string TableText(const engine::MemorySaveStore& store) {
    std::string text;
    for (const auto& [key, value] : store.Values()) text += app::FormatRow({key, value}) + "\n";
    return text;
}

// Every saved value the game could not compute with, one line each.
std::vector<std::string> BadValues(const engine::MemorySaveStore& store) {
    std::vector<std::string> bad;
    for (const auto& [key, value] : store.Values()) {
        const std::string row = app::FormatRow({key, value});
        const SaveKeyInfo* info = FindSaveKey(key);
        if (info == nullptr) {
            bad.push_back("a key outside the table: " + row);
            continue;
        }
        if (value.type != info->type) {
            bad.push_back("stored with another type: " + row);
            continue;
        }
        double number = static_cast<double>(value.integer);
        if (value.type == engine::SaveType::Float || value.type == engine::SaveType::Double) number = value.real;
        if (!std::isfinite(number)) {
            bad.push_back("not finite: " + row);
        } else if (value.type != engine::SaveType::Bool && (number < info->min || number > info->max)) {
            bad.push_back("outside its range: " + row);
        }
    }
    return bad;
}

template <class Number>
Number FromEnvironment(const char* name, Number fallback, Number least, Number most) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    Number value{};
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || !(value >= least && value <= most)) {
        ADD_FAILURE() << name << " must be a number from " << least << " to " << most << ", found \"" << text << "\"";
        return fallback;
    }
    return value;
}

struct SoakRun {
    long frames = 0;
    int checks = 0;
    std::vector<std::string> bad;
    long firstHeap = 0;
    long highestHeap = 0;
    long lastHeap = 0;
    double wallSeconds = 0.0;
    std::string table;
};

// Plays `minutes` simulated minutes, checking every `checkMinutes`; the first check sets the heap baseline.
SoakRun PlaySoak(const GameContent& content, std::uint64_t seed, long minutes, long checkMinutes) {
    SoakRun run;
    const auto began = std::chrono::steady_clock::now();
    app::HeadlessGame game(content, seed, kStart, true);
    game.Start();
    RandomPlayer player(game, seed);
    player.RefreshWidgets();
    for (long minute = 1; minute <= minutes; ++minute) {
        for (long frame = 0; frame < kFramesPerMinute; ++frame) {
            player.Act();
            game.RunFrame(kStep);
        }
        run.frames += kFramesPerMinute;
        player.RefreshWidgets();
        if (minute % checkMinutes != 0 && minute != minutes) continue;
        ++run.checks;
        for (const std::string& line : BadValues(game.store())) {
            run.bad.push_back("minute " + std::to_string(minute) + ": " + line);
        }
        const long heap = HeapInUse();
        if (run.checks == 1) run.firstHeap = heap;
        run.highestHeap = std::max(run.highestHeap, heap);
        run.lastHeap = heap;
    }
    game.Quit();
    run.table = TableText(game.store());
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return run;
}

class Soak : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content = new GameContent(ShippedContent()); }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    static GameContent* content;
};

GameContent* Soak::content = nullptr;

TEST_F(Soak, RandomPlayKeepsEverySavedValueInRangeAndTheHeapFlat) {
    const double hours = FromEnvironment("TARVOKAN_SOAK_HOURS", 1.0, 0.05, kMaxSoakHours);
    const auto seed = FromEnvironment<std::uint64_t>("TARVOKAN_SOAK_SEED", 1, 0, UINT64_MAX);
    const long minutes = std::max(1L, std::lround(hours * 60.0));
    // Each simulated hour; a run of an hour or less checks six times so that growth can show.
    const long checkMinutes = std::max(1L, std::min(60L, minutes / 6));
    const SoakRun run = PlaySoak(*content, seed, minutes, checkMinutes);

    for (const std::string& line : run.bad) ADD_FAILURE() << line;
    EXPECT_GE(run.checks, 2);
    EXPECT_LE(run.highestHeap - run.firstHeap, kHeapSlackBytes)
        << "heap in use grew from " << run.firstHeap << " to " << run.highestHeap << " bytes";

    std::ostringstream summary;
    summary << "soak: " << minutes / 60.0 << " simulated hours (seed " << seed << ", " << run.frames << " frames) in "
            << run.wallSeconds << " s wall, " << run.wallSeconds / (minutes / 60.0) << " s per simulated hour; "
            << run.checks << " checks, " << run.bad.size() << " bad values; heap in use " << run.firstHeap / 1024
            << " KiB at the first check, at most " << run.highestHeap / 1024 << " KiB, " << run.lastHeap / 1024
            << " KiB at the end"
#if defined(__SANITIZE_ADDRESS__)
            << " (ASan's count)"
#else
            << " (malloc's count)"
#endif
            << "\n";
    std::printf("%s", summary.str().c_str());
    if (const char* folder = std::getenv("TARVOKAN_TEST_TMP")) {
        std::filesystem::create_directories(folder);
        std::ofstream(std::filesystem::path(folder) / "soak.summary") << summary.str();
    }
}

TEST_F(Soak, TheSameSeedAndStartGiveByteIdenticalSaveTables) {
    const SoakRun first = PlaySoak(*content, 7, 10, 10);
    const SoakRun second = PlaySoak(*content, 7, 10, 10);
    EXPECT_EQ(first.table, second.table);
    // The player's seed reaches the game: another one plays another game.
    const SoakRun other = PlaySoak(*content, 8, 10, 10);
    EXPECT_NE(first.table, other.table);
    EXPECT_NE(first.table.find("goldStash"), std::string::npos) << first.table;
}

}  // namespace
}  // namespace tarvokan::soak
