#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "app/FramePacer.h"

namespace tarvokan::app {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;
using Duration = FramePacer::Duration;

Duration Seconds(double seconds) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

// A window loop on a fake clock: each frame works, presents (waiting for the display's next refresh
// when vsync is honoured) and sleeps what the pacer says. Returns the frames that ended within `run`.
struct FakeLoop {
    double refreshHz = 0.0;  // 0: no vsync, the present returns at once
    Duration work = 5ms;     // input, game and drawing of one frame

    int FramesIn(Duration run, int framesPerSecond) const {
        const Clock::time_point start{};
        Clock::time_point now = start;
        FramePacer pacer(start);
        int frames = 0;
        while (now - start < run) {
            now += work;
            if (refreshHz > 0.0) {
                const double at = std::chrono::duration<double>(now - start).count();
                const double refresh = 1.0 / refreshHz;
                now = start + Seconds(std::ceil(at / refresh) * refresh);
            }
            ++frames;
            now += pacer.WaitAfterFrame(now, FramePeriod(framesPerSecond));
        }
        return frames;
    }
};

TEST(FramePacer, KeepsTheRateWithOrWithoutVsync) {
    struct Case {
        const char* name;
        double refreshHz;
        Duration work;
        int framesPerSecond;
        double expectedPerSecond;
    };
    const Case cases[] = {
        {"vsync at 60 honoured, short frames", 60.0, 2ms, 60, 60.0},
        {"vsync at 60 honoured, long frames", 60.0, 15ms, 60, 60.0},
        {"a display a little slower than 60 is not halved", 59.94, 5ms, 60, 59.94},
        {"a fast display is paced down to 60", 144.0, 3ms, 60, 60.0},
        {"no vsync: the sleep replaces it", 0.0, 3ms, 60, 60.0},
        {"no vsync, idle rate", 0.0, 3ms, 30, 30.0},
        {"vsync at 60, idle rate takes every other refresh", 60.0, 3ms, 30, 30.0},
        {"frames longer than the period run as fast as they can", 0.0, 25ms, 60, 40.0},
    };
    for (const Case& c : cases) {
        const FakeLoop loop{c.refreshHz, c.work};
        const double perSecond = loop.FramesIn(10s, c.framesPerSecond) / 10.0;
        EXPECT_NEAR(perSecond, c.expectedPerSecond, 0.3) << c.name;
    }
}

TEST(FramePacer, AHitchMovesTheScheduleInsteadOfABurst) {
    const Clock::time_point start{};
    FramePacer pacer(start);
    const Duration period = FramePeriod(60);
    Clock::time_point now = start + 1ms;
    now += pacer.WaitAfterFrame(now, period);
    // One frame of half a second (a dragged window): the frames after it are paced from its end.
    now += 500ms;
    EXPECT_EQ(pacer.WaitAfterFrame(now, period), Duration::zero());
    now += 1ms;
    const Duration wait = pacer.WaitAfterFrame(now, period);
    EXPECT_GT(wait, period - 2ms);
    EXPECT_LE(wait, period);
}

TEST(FramePacer, ReturningToTheFullRateDoesNotWaitOutTheIdlePeriod) {
    const Clock::time_point start{};
    FramePacer pacer(start);
    Clock::time_point now = start + 1ms;
    now += pacer.WaitAfterFrame(now, FramePeriod(30));
    now += 1ms;
    EXPECT_LE(pacer.WaitAfterFrame(now, FramePeriod(60)), FramePeriod(60));
}

TEST(IdleRate, DropsAfterAQuietSpellUnlessBusy) {
    IdleRate rate(IdleRate::kDefaultIdleRate);
    const double frame = 1.0 / 60.0;
    EXPECT_EQ(rate.Next(frame, true, false), IdleRate::kFullRate);
    // Just under the quiet spell: still the full rate.
    EXPECT_EQ(rate.Next(IdleRate::kIdleAfter - 2 * frame, false, false), IdleRate::kFullRate);
    EXPECT_EQ(rate.Next(2 * frame, false, false), IdleRate::kDefaultIdleRate);
    // A battle or a revealing line keeps the full rate without resetting the quiet spell.
    EXPECT_EQ(rate.Next(frame, false, true), IdleRate::kFullRate);
    EXPECT_EQ(rate.Next(frame, false, false), IdleRate::kDefaultIdleRate);
    // Any input brings the full rate back at once.
    EXPECT_EQ(rate.Next(frame, true, false), IdleRate::kFullRate);
    EXPECT_EQ(rate.Next(1.0, false, false), IdleRate::kFullRate);
}

TEST(IdleRate, TheFullRateNeverDropsAndOutOfRangeRatesAreClamped) {
    struct Case {
        int asked;
        int idle;
    };
    const Case cases[] = {{60, 60}, {30, 30}, {10, 10}, {0, IdleRate::kMinIdleRate}, {1000, IdleRate::kMaxIdleRate}};
    for (const Case& c : cases) {
        IdleRate rate(c.asked);
        EXPECT_EQ(rate.Next(60.0, false, false), c.idle) << c.asked;
    }
}

}  // namespace
}  // namespace tarvokan::app
