#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace tarvokan::app {
namespace {

CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tarvokan");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsTheRunOptions) {
    const CommandLine parsed = Parse({"--headless", "--frames", "120", "--dt", "0.02", "--screenshot", "a.png",
                                      "--seed", "7", "--list-widgets", "--script", "s.txt", "--save", "x.db", "--now",
                                      "2026-12-23T10:00:00.000Z"});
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
    EXPECT_EQ(engine::FormatIso8601(*options.now), "2026-12-23T10:00:00.000Z");
}

TEST(CommandLine, BadInputExitsWithTwoAndHelpWithZero) {
    const std::vector<std::vector<const char*>> bad = {
        {"--no-such-option"}, {"--frames", "many"}, {"--frames", "-3"}, {"--dt", "0"},
        {"--dt", "5"},        {"--now", "yesterday"}, {"stray"},
    };
    for (const auto& args : bad) {
        const CommandLine parsed = Parse(args);
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_EQ(parsed.exitCode, 2) << args[0];
    }
    const CommandLine help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
}

}  // namespace
}  // namespace tarvokan::app
