/*
 * Checks how ParseCommandLine turns argument lists into options or an exit code. The Parse helper
 * puts a program name in front of the listed arguments, and each test then looks at either the
 * options it gets back or the exit code that comes without them. Refused values sit in one table
 * and the accepted ends of their ranges in a later test, so a change of limit has to touch both.
 * ParseSaying adds the text written to stderr, which the test of clashing options searches for the
 * names of both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"

namespace tarvokan::app {
namespace {

// Takes the list by value, so putting the program name at index 0 leaves the caller's table
// untouched. The count includes that name, and no null pointer follows the last argument, so the
// count alone marks the end of the array.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tarvokan");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsTheRunOptions) {
    const CommandLine parsed = Parse({"--headless", "--frames", "120", "--dt", "0.02", "--screenshot", "a.png",
                                      "--seed", "7", "--list-widgets", "--script", "s.txt", "--save", "x.db", "--now",
                                      "2026-12-23T10:00:00.000Z"});
    // An ASSERT, not an EXPECT: the next line dereferences the optional, so the test has to stop
    // here when there are no options.
    ASSERT_TRUE(parsed.options);
    const Options& options = *parsed.options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_DOUBLE_EQ(options.dt, 0.02);
    EXPECT_EQ(options.screenshot, "a.png");
    EXPECT_EQ(options.seed, 7u);
    EXPECT_TRUE(options.listWidgets);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.save, "x.db");
    ASSERT_TRUE(options.now);
    // Formats the parsed time back to text, so the comparison covers the date, the time and the
    // milliseconds in one go.
    EXPECT_EQ(engine::FormatIso8601(*options.now), "2026-12-23T10:00:00.000Z");
}

TEST(CommandLine, BadInputExitsWithTwoAndHelpWithZero) {
    // Several rows sit just past a limit: 1000000001 frames is one over the largest accepted
    // count, 0.00009 is just under the smallest step of 0.0001, and 18446744073709551616 is 2^64,
    // one more than 64 unsigned bits hold. An empty value is refused like a malformed one.
    const std::vector<std::vector<const char*>> bad = {
        {"--no-such-option"},
        {"--frames", "many"},
        {"--frames", "-3"},
        {"--frames", ""},
        {"--frames", "1.5"},
        {"--frames", "1000000001"},
        {"--frames", "99999999999999999999"},
        {"--dt", "0"},
        {"--dt", "5"},
        {"--dt", "1e-300"},
        {"--dt", "0.00009"},
        {"--dt", "nan"},
        {"--dt", ""},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--seed", "seven"},
        {"--seed", ""},
        {"--now", "yesterday"},
        {"stray"},
        {"--save", ""},
        {"--script", ""},
        {"--script", "."},
        {"--screenshot", ""},
        {"--screenshot", "."},
        {"--screenshot", "/dev/full"},
        {"--screenshot", "/no-such-folder/shot.png"},
        {"--write-icon", ""},
        {"--fps-idle", "9"},
        {"--fps-idle", "61"},
        {"--fps-idle", "30.5"},
        {"--fps-idle", "thirty"},
        {"--fps-idle", ""},
    };
    for (const auto& args : bad) {
        // Names the failing row. The value is read only when there is one, as "--no-such-option"
        // and "stray" stand alone, and the quotes keep an empty value visible: --dt ''.
        const std::string shown = std::string(args[0]) + (args.size() > 1 ? std::string(" '") + args[1] + "'" : "");
        const CommandLine parsed = Parse(args);
        EXPECT_FALSE(parsed.options) << shown;
        EXPECT_EQ(parsed.exitCode, 2) << shown;
    }
    // Help and version also come back without options, so only the exit code tells them from bad
    // input: 0 here, 2 above.
    const CommandLine help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    const CommandLine version = Parse({"--version"});
    EXPECT_FALSE(version.options);
    EXPECT_EQ(version.exitCode, 0);
}

// Both ends of each range are runs the game can make.
TEST(CommandLine, TheEndsOfEachRangeAreAccepted) {
    // The seed is 2^64 - 1, the largest 64-bit unsigned value, so a parse through a signed type or
    // a double would not return it exactly.
    const CommandLine longest = Parse({"--frames", "1000000000", "--dt", "1", "--seed", "18446744073709551615"});
    ASSERT_TRUE(longest.options);
    EXPECT_EQ(longest.options->frames, 1'000'000'000);
    EXPECT_DOUBLE_EQ(longest.options->dt, 1.0);
    EXPECT_EQ(longest.options->seed, 18446744073709551615u);
    // Zero is valid for frames and seed, though not for the time step, whose lowest accepted value
    // is 0.0001.
    const CommandLine shortest = Parse({"--frames", "0", "--dt", "0.0001", "--seed", "0"});
    ASSERT_TRUE(shortest.options);
    EXPECT_EQ(shortest.options->frames, 0);
    EXPECT_DOUBLE_EQ(shortest.options->dt, 0.0001);
    EXPECT_EQ(shortest.options->seed, 0u);
    // The idle rate is a window's, stepped by the clock.
    for (const char* rate : {"10", "60"}) {
        // Given alone because --fps-idle is refused beside --headless or --dt. The neighbours 9
        // and 61 are in the table of bad input.
        const CommandLine idle = Parse({"--fps-idle", rate});
        ASSERT_TRUE(idle.options) << rate;
        EXPECT_EQ(idle.options->fpsIdle, std::stoi(rate));
    }
}

TEST(CommandLine, VerboseAsksForTheDebugLog) {
    const CommandLine quiet = Parse({"--headless"});
    ASSERT_TRUE(quiet.options);
    EXPECT_FALSE(quiet.options->verbose);
    // The idle drop is on unless asked off.
    EXPECT_EQ(quiet.options->fpsIdle, 30);
    const CommandLine verbose = Parse({"--headless", "--verbose"});
    ASSERT_TRUE(verbose.options);
    EXPECT_TRUE(verbose.options->verbose);
}

// What the parse said on stderr, and whether it gave options.
std::pair<bool, std::string> ParseSaying(std::vector<const char*> args) {
    ::testing::internal::CaptureStderr();
    // Has to run between the start of the capture and GetCapturedStderr, which ends it and returns
    // the text.
    const CommandLine parsed = Parse(std::move(args));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // A parse without options must carry exit code 2, so a refusal that exits with another code
    // fails here even if its message is right.
    EXPECT_TRUE(parsed.options || parsed.exitCode == 2) << said;
    return {parsed.options.has_value(), said};
}

// Options that would be dropped without a word, given with a command that does something else or with
// an option that leaves them without effect, are refused naming both.
TEST(CommandLine, OptionsThatCannotGoTogetherAreRefusedNamingBoth) {
    // The test looks for both names anywhere in the message, so which is first and which second
    // does not affect the result.
    struct Case {
        std::vector<const char*> args;
        const char* first;
        const char* second;
    };
    // The order typed varies on purpose: --export-save comes before --record in one row, while
    // --notifications comes before --import-save in another.
    const Case refused[] = {
        {{"--export-save", "x.txt", "--record", "r.txt"}, "--record", "--export-save"},
        {{"--import-save", "x.txt", "--frames", "3"}, "--frames", "--import-save"},
        {{"--import-save", "x.txt", "--screenshot", "a.png"}, "--screenshot", "--import-save"},
        {{"--notifications", "--import-save", "x.txt"}, "--notifications", "--import-save"},
        {{"--replay", "r.txt", "--import-save", "x.txt"}, "--import-save", "--replay"},
        {{"--export-save", "x.txt", "--import-save", "y.txt"}, "--export-save", "--import-save"},
        {{"--export-save", "x.txt", "--skip-tutorial"}, "--skip-tutorial", "--export-save"},
        {{"--notifications", "--headless"}, "--headless", "--notifications"},
        {{"--notifications", "--now", "2026-12-23T10:00:00.000Z"}, "--now", "--notifications"},
        {{"--write-icon", "i.png", "--save", "s.db"}, "--save", "--write-icon"},
        {{"--write-icon", "i.png", "--headless"}, "--headless", "--write-icon"},
        {{"--showcase", "fusion", "--save", "s.db"}, "--save", "--showcase"},
        {{"--showcase", "fusion", "--list-widgets"}, "--list-widgets", "--showcase"},
        {{"--showcase", "fusion", "--record", "r.txt"}, "--record", "--showcase"},
        {{"--replay", "r.txt", "--seed", "3"}, "--seed", "--replay"},
        {{"--replay", "r.txt", "--ads", "off"}, "--ads", "--replay"},
        {{"--headless", "--fps-idle", "20"}, "--fps-idle", "--headless"},
        {{"--dt", "0.02", "--fps-idle", "20"}, "--fps-idle", "--dt"},
        {{"--headless", "simulate", "--strategy", "idle"}, "--headless", "simulate"},
        {{"--save", "s.db", "simulate", "--strategy", "idle"}, "--save", "simulate"},
    };
    for (const Case& c : refused) {
        const auto [parsed, said] = ParseSaying(c.args);
        EXPECT_FALSE(parsed) << c.first << " with " << c.second;
        // Exactly one newline means one line of message: a second complaint or a usage text after
        // it would fail the count.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.first), std::string::npos) << said;
        EXPECT_NE(said.find(c.second), std::string::npos) << said;
    }
    // What each command does read still goes with it.
    const std::vector<std::vector<const char*>> accepted = {
        {"--export-save", "x.txt", "--save", "s.db", "--now", "2026-12-23T10:00:00.000Z", "--verbose"},
        {"--import-save", "x.txt", "--save", "s.db", "--now", "2026-12-23T10:00:00.000Z"},
        {"--notifications", "--save", "s.db"},
        {"--replay", "r.txt", "--headless", "--screenshot", "a.png", "--save", "copy.db", "--list-widgets"},
        {"--showcase", "fusion", "--headless", "--frames", "3", "--dt", "0.02", "--screenshot", "a.png", "--seed", "2"},
        {"--headless", "--frames", "3", "--dt", "0.02", "--record", "r.txt", "--script", "s.txt", "--ads", "off"},
        {"--fps-idle", "20", "--skip-tutorial"},
    };
    // The same option can be fine with one command and refused with another: --seed goes with
    // --showcase here but is refused with --replay above. A failure prints the row's first
    // argument and what the parser said.
    for (const auto& args : accepted) {
        const auto [parsed, said] = ParseSaying(args);
        EXPECT_TRUE(parsed) << args[0] << ": " << said;
    }
}

}  // namespace
}  // namespace tarvokan::app
