/*
 * Checks how script text becomes commands and how script files are read. ParseScript turns each
 * command's time into a frame number by the step it is given, and returns either a whole script or
 * an error that starts with the line's number and text. Pointer commands also get an end frame,
 * and the next one may not begin before that release. ReadScriptFile is tested apart from the
 * parser, on files made in a scratch directory: it returns the text or an error naming the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Script.h"
#include "engine/ScratchDirectory.h"

namespace tarvokan::app {
namespace {

// Sixty steps a second, so a time of 1.5 is frame 90.
constexpr double kDt = 1.0 / 60.0;

TEST(Script, CommandsMapToFramesAndPointerSpans) {
    const ScriptParse parse = ParseScript(
        "# a comment line\n"
        "at 1.5 tap 540 1800   # trailing comment\n"
        "\n"
        "at 2.0 tap incomeGymUI.gymButton\n"
        "at 2.5 hold incomeGymUI.gymButton 0.5\n"
        "at 2.5 hold 10 20 0\n",
        kDt);
    // The first hold lasts from frame 150 to 180 and the last line presses at 150 again. One bad
    // line is enough to leave no script at all.
    ASSERT_FALSE(parse.script) << "the zero hold overlaps the hold before it";

    const ScriptParse ok = ParseScript(
        "at 1.5 tap 540 1800\n"
        "at 2.0 tap incomeGymUI.gymButton\n"
        "at 2.5 hold incomeGymUI.gymButton 0.5\n"
        "at 3.0 key G\n"
        "at 3.0 key f12\n"
        "at 4.0 focus lost\n"
        "at 4.0 focus gained\n"
        "at 5 pause\nat 5 resume\nat 9.0 quit\n",
        kDt);
    ASSERT_TRUE(ok.script) << ok.error;
    const auto& commands = ok.script->commands;
    // The checks below index up to commands[9], so a wrong count must stop the test here.
    ASSERT_EQ(commands.size(), 10u);
    using Kind = ScriptCommand::Kind;
    EXPECT_EQ(commands[0].kind, Kind::Tap);
    EXPECT_EQ(commands[0].beginFrame, 90);
    // A tap takes one frame: pressed on 90, released on 91.
    EXPECT_EQ(commands[0].endFrame, 91);
    EXPECT_EQ(commands[0].point, glm::vec2(540.0f, 1800.0f));
    EXPECT_EQ(commands[1].widgetPath, "incomeGymUI.gymButton");
    EXPECT_EQ(commands[2].kind, Kind::Hold);
    EXPECT_EQ(commands[2].beginFrame, 150);
    // Half a second is 30 frames, and 150 + 30 = 180.
    EXPECT_EQ(commands[2].endFrame, 180);
    EXPECT_EQ(commands[3].key, engine::Key::G);
    // The script says f12 in lower case, so the case of a key name does not matter. It also shares
    // its time with the key before it, which is allowed for keys.
    EXPECT_EQ(commands[4].key, engine::Key::F12);
    EXPECT_EQ(commands[5].kind, Kind::FocusLost);
    EXPECT_EQ(commands[6].kind, Kind::FocusGained);
    EXPECT_EQ(commands[7].kind, Kind::Pause);
    EXPECT_EQ(commands[8].kind, Kind::Resume);
    EXPECT_EQ(commands[9].kind, Kind::Quit);
    EXPECT_EQ(commands[9].beginFrame, 540);
}

TEST(Script, AShortHoldStillReleasesOnALaterFrameAndTheStepChangesFrames) {
    // With a step of 0.5, second 1 is frame 2 and second 2 is frame 4. The hold of 0.001 is far
    // less than a step, yet its release still moves on to frame 3.
    const ScriptParse parse = ParseScript("at 1 hold 5 5 0.001\nat 2 tap 1 1\n", 0.5);
    ASSERT_TRUE(parse.script) << parse.error;
    EXPECT_EQ(parse.script->commands[0].beginFrame, 2);
    EXPECT_EQ(parse.script->commands[0].endFrame, 3);
    EXPECT_EQ(parse.script->commands[1].beginFrame, 4);
}

TEST(Script, ADragGoesFromAPointToAPointOrFromAWidgetByAnOffset) {
    struct Case {
        const char* line;
        // Empty when the drag starts from a point; only then is the from field compared.
        const char* widgetPath;
        glm::vec2 from;
        // For two points this is the end minus the start: from 540 1400 to 540 600 gives 0, -800.
        // After a widget path the script gives the offset itself.
        glm::vec2 offset;
        long beginFrame;
        long endFrame;
    };
    // The end frame is the begin frame plus the duration in frames: 1.25 seconds are 75 frames, so
    // the third drag runs from 60 to 135.
    const Case cases[] = {
        {"at 3 drag 540 1400 540 600 0.5", "", {540, 1400}, {0, -800}, 180, 210},
        {"at 3 drag dinoUI.dinoScrollRect 0 -800 0.5", "dinoUI.dinoScrollRect", {0, 0}, {0, -800}, 180, 210},
        {"at 1 drag 900 1000 100 1100 1.25", "", {900, 1000}, {-800, 100}, 60, 135},
        // However short, it is released on a later frame than it pressed.
        {"at 1 drag 10 10 20 20 0", "", {10, 10}, {10, 10}, 60, 61},
    };
    for (const Case& c : cases) {
        const ScriptParse parse = ParseScript(c.line, kDt);
        ASSERT_TRUE(parse.script) << parse.error;
        const ScriptCommand& drag = parse.script->commands.at(0);
        EXPECT_EQ(drag.kind, ScriptCommand::Kind::Drag) << c.line;
        EXPECT_TRUE(drag.IsPointer()) << c.line;
        EXPECT_EQ(drag.widgetPath, c.widgetPath) << c.line;
        if (drag.widgetPath.empty()) {
            EXPECT_EQ(drag.point, c.from) << c.line;
        }
        EXPECT_EQ(drag.dragOffset, c.offset) << c.line;
        EXPECT_EQ(drag.beginFrame, c.beginFrame) << c.line;
        EXPECT_EQ(drag.endFrame, c.endFrame) << c.line;
    }
    // A drag holds the pointer: the next pointer command waits for its release.
    EXPECT_FALSE(ParseScript("at 1 drag 1 1 500 500 1\nat 1.5 tap 3 3\n", kDt).script);
    // The drag is released on frame 120: a tap at 1.5 seconds falls on frame 90 and is refused,
    // one at 2.1 falls on 126 and fits.
    EXPECT_TRUE(ParseScript("at 1 drag 1 1 500 500 1\nat 2.1 tap 3 3\n", kDt).script);
}

TEST(Script, BadLinesNameTheirNumberAndText) {
    struct Case {
        const char* text;
        // Only the start of the message is compared, so the wording after it may change freely.
        const char* expectedStart;
    };
    // The overlaps follow from the frames. The hold of a.b lasts from 60 to 120 and the tap comes
    // at 90. The pad button is held from 60 to 90 and the tap comes at 72, so a held pad button
    // keeps the pointer waiting too.
    const Case cases[] = {
        {"at 1 tap 1 1\nwhen 2 tap 1 1\n", "script line 2: when 2 tap 1 1: "},
        {"at x tap 1 1\n", "script line 1: at x tap 1 1: "},
        {"at -1 key G\n", "script line 1: "},
        {"at 1 key NoSuchKey\n", "script line 1: at 1 key NoSuchKey: unknown key name"},
        {"at 2 key G\nat 1 key F\n", "script line 2: at 1 key F: times must not decrease"},
        {"at 1 tap 1 1\nat 1 tap 2 2\n", "script line 2: at 1 tap 2 2: overlaps"},
        {"at 1 hold a.b 1\nat 1.5 tap 3 3\n", "script line 2: "},
        {"at 1 tap 2000 10\n", "script line 1: at 1 tap 2000 10: the point is outside"},
        {"at 1 focus sideways\n", "script line 1: "},
        {"at 1 quit now\n", "script line 1: "},
        {"at 1 dance\n", "script line 1: at 1 dance: unknown command"},
        {"at 1 drag 10 10 2000 10 1\n", "script line 1: at 1 drag 10 10 2000 10 1: a point is outside"},
        {"at 1 drag a.b 0 -5\n", "script line 1: at 1 drag a.b 0 -5: expected 'drag X1 Y1 X2 Y2 SECONDS'"},
        {"at 1 drag a.b 0 -5 -1\n", "script line 1: at 1 drag a.b 0 -5 -1: the time held"},
        {"at 1 drag a.b up 5 1\n", "script line 1: at 1 drag a.b up 5 1: the offset must be"},
        {"at 1 drag 1 1 x 2 1\n", "script line 1: at 1 drag 1 1 x 2 1: the points must be"},
        {"at 1 pad x\n", "script line 1: at 1 pad x: expected 'pad up|down|left|right|b'"},
        {"at 1 pad lt\n", "script line 1: at 1 pad lt: expected 'pad lt|rt SECONDS'"},
        {"at 1 pad up 1\n", "script line 1: at 1 pad up 1: this button takes no time"},
        {"at 1 pad a -1\n", "script line 1: at 1 pad a -1: the time held"},
        {"at 1 pad a 0.5\nat 1.2 tap 1 1\n", "script line 2: at 1.2 tap 1 1: overlaps"},
    };
    for (const Case& c : cases) {
        const ScriptParse parse = ParseScript(c.text, kDt);
        EXPECT_FALSE(parse.script) << c.text;
        // Searching backwards from position 0 can match only there, so a result of 0 means that
        // the error starts with the expected text.
        EXPECT_EQ(parse.error.rfind(c.expectedStart, 0), 0u) << parse.error;
    }
}

TEST(Script, ATimeWhoseFrameWouldOverflowIsABadLine) {
    struct Case {
        const char* text;
        const char* expectedStart;
    };
    // At 60 frames a second, 1e18 seconds are 6e19 frames, more than a 64-bit long holds. 2e16
    // seconds are 1.2e18 frames, which would fit but are refused as well, so the last frame lies
    // below the type's own limit.
    const Case cases[] = {
        {"at 1e18 quit\n", "script line 1: at 1e18 quit: the time is after the last frame"},
        {"at 2e16 key G\n", "script line 1: at 2e16 key G: the time is after the last frame"},
        {"at 1 hold 5 5 1e18\n", "script line 1: at 1 hold 5 5 1e18: the release comes after the last frame"},
        {"at 1 drag 5 5 9 9 1e300\n", "script line 1: at 1 drag 5 5 9 9 1e300: the release comes after"},
    };
    for (const Case& c : cases) {
        const ScriptParse parse = ParseScript(c.text, kDt);
        EXPECT_FALSE(parse.script) << c.text;
        EXPECT_EQ(parse.error.rfind(c.expectedStart, 0), 0u) << parse.error;
    }
    // Far, but inside the frames a run can reach.
    const ScriptParse far = ParseScript("at 1e16 quit\n", kDt);
    ASSERT_TRUE(far.script) << far.error;
    // Compared exactly: 1e16 seconds times 60 frames.
    EXPECT_EQ(far.script->commands[0].beginFrame, 600'000'000'000'000'000L);
}

TEST(Script, AnEchoedLineHasItsControlCharactersEscapedAndIsCut) {
    struct Case {
        const char* name;
        std::string text;
        std::string expectedEcho;
    };
    // Both long words are 300 bytes. The echo keeps the 5 bytes of "at 1 ", 192 bytes of the word
    // and 3 dots, 200 in all.
    const std::string longWord(300, 'w');
    // Two-byte letters across the cut: it falls between them, never inside one.
    std::string letters;
    for (int i = 0; i < 150; ++i) letters += "\xC3\xA4";
    // A tab is written as \t, the other control characters as \x with two hex digits, 7f among
    // them. The newline that ends the line is not echoed.
    const Case cases[] = {
        {"control characters", "at 1 dance\x01now\x1b[2J\x7f\n", "at 1 dance\\x01now\\x1b[2J\\x7f"},
        {"a tab between words", "at 1\tdance\n", "at 1\\tdance"},
        {"a long line", "at 1 " + longWord + "\n", "at 1 " + longWord.substr(0, 192) + "..."},
        {"a long line of letters", "at 1 " + letters + "\n", "at 1 " + letters.substr(0, 192) + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptParse parse = ParseScript(c.text, kDt);
        ASSERT_FALSE(parse.script);
        const std::string expectedStart = "script line 1: " + c.expectedEcho + ": ";
        EXPECT_EQ(parse.error.rfind(expectedStart, 0), 0u) << parse.error;
        EXPECT_LE(c.expectedEcho.size(), kMaxEchoBytes);
    }
}

// Gives each test its own scratch directory, since googletest builds a new fixture object for
// every test.
class ScriptFile : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = scratch_.Path() / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test resizes or reads it.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    test::ScratchDirectory scratch_;
};

TEST_F(ScriptFile, IsReadWholeUpToTheBound) {
    const std::filesystem::path file = Write("ok.txt", "at 1 key G\n");
    const ScriptText small = ReadScriptFile(file);
    ASSERT_TRUE(small.text) << small.error;
    EXPECT_EQ(*small.text, "at 1 key G\n");
    // Exactly at the bound (a sparse file: nothing is written to the disk).
    std::filesystem::resize_file(file, kMaxScriptBytes);
    // The bytes added by the resize are zeros, and they must be counted like any others instead of
    // ending the text.
    const ScriptText full = ReadScriptFile(file);
    ASSERT_TRUE(full.text) << full.error;
    EXPECT_EQ(full.text->size(), kMaxScriptBytes);
}

TEST_F(ScriptFile, ThatIsNoPlainFileOrTooLargeIsRefusedNamingIt) {
    const std::filesystem::path big = Write("big.txt", "at 1 key G\n");
    // One byte more than the size that is still read in full.
    std::filesystem::resize_file(big, kMaxScriptBytes + 1);
    std::filesystem::create_directory(scratch_.Path() / "folder");
    const std::filesystem::path fifo = scratch_.Path() / "fifo";
    // Without the fifo its case below would test a missing file instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        std::string expected;
    };
    // /dev/zero never reaches an end, so it has to be refused by its kind and not by reading up to
    // the bound. A directory gets a message of its own.
    const Case cases[] = {
        {big, "the script " + big.string() + " is larger than 16777216 bytes"},
        {"/dev/zero", "the script /dev/zero is not a regular file"},
        // Nobody ever writes it: the open must not wait for a writer.
        {fifo, "the script " + fifo.string() + " is not a regular file"},
        {scratch_.Path() / "folder", "the script " + (scratch_.Path() / "folder").string() + " is a directory"},
        {scratch_.Path() / "missing.txt", "the script " + (scratch_.Path() / "missing.txt").string() + " cannot be opened"},
    };
    for (const Case& c : cases) {
        const ScriptText read = ReadScriptFile(c.file);
        EXPECT_FALSE(read.text) << c.file;
        EXPECT_EQ(read.error.rfind(c.expected, 0), 0u) << read.error;
    }
}

}  // namespace
}  // namespace tarvokan::app
