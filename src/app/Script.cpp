/*
 * Turns the text of an input script into a list of timed commands. ParseScript cuts the text into
 * lines, and ParseLine reads the time and the verb and passes lines with more complex arguments on
 * to a parser for that verb. They all fill in the same ScriptCommand and return an empty string,
 * or the reason for refusing the line. Times become frame numbers through the step dt, which must
 * be above zero, so a script lands on other frames at another step. ParseScript itself checks what
 * takes more than one line to see: the order of times and overlapping pointer commands. The first
 * refusal ends the parse without a script.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/CanvasSize.h"
#include "engine/InputFile.h"

namespace tarvokan::app {

namespace {

// The words are views into the line, valid only as long as the script's text; whatever a command
// keeps is copied into a string. Counting \r as a space lets files with Windows line ends through.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> ParseNumber(std::string_view word) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up, so "1.5s" is refused rather than read as 1.5. from_chars
    // also accepts "inf" and "nan", which isfinite turns away.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Rounds to the nearest frame because the division is inexact: 0.3 / 0.1 gives slightly less than
// 3, which truncation would turn into frame 2. Test FrameFits before calling this, as llround has
// no defined result for a value too large for long.
long FrameOf(double seconds, double dt) { return std::llround(seconds / dt); }

// Whether the frame of `seconds` lies within the frames a command may fire on.
bool FrameFits(double seconds, double dt) { return seconds / dt <= kLastScriptFrame; }

std::string LastTimeText(double dt) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", kLastScriptFrame * dt);
    return text;
}

// Control characters as \t or \xHH, cut to kMaxEchoBytes (never inside a character or an escape), so
// that a message quoting the line stays one readable line.
std::string EchoOf(std::string_view line) {
    constexpr std::string_view kCut = "...";
    std::string echo;
    // Where the echo may end with the cut mark after it: the last boundary with room for the mark.
    std::size_t cutAt = 0;
    for (const char c : line) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters in the test against 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes are 10xxxxxx; any other byte starts a character.
        if ((byte & 0xc0) != 0x80 && echo.size() + kCut.size() <= kMaxEchoBytes) cutAt = echo.size();
        if (c == '\t') {
            echo += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Room for the backslash, the x, two hex digits and the terminating zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            echo += escaped;
        } else {
            echo += c;
        }
        // The cut is made only once the limit is passed, so text that just fits is shown whole.
        // With a limit of 10, eleven plain letters would become the first seven and the mark, 10
        // bytes again.
        if (echo.size() > kMaxEchoBytes) {
            echo.resize(cutAt);
            return echo + std::string(kCut);
        }
    }
    return echo;
}

bool InsideCanvas(double x, double y) {
    // The edges count as inside, so x may equal the full width.
    return x >= 0 && x <= engine::kCanvasWidth && y >= 0 && y <= engine::kCanvasHeight;
}

// The pointer stays down for `seconds` and is released on a later frame than it pressed.
std::string ParsePointerSeconds(std::string_view word, double dt, ScriptCommand& command) {
    const auto seconds = ParseNumber(word);
    if (!seconds || *seconds < 0.0) return "the time held must be a number of seconds, 0 or more";
    // It is the release that has to fit, not just the press, whose time the caller has already
    // checked.
    if (!FrameFits(command.time + *seconds, dt)) {
        return "the release comes after the last frame a script reaches (" + LastTimeText(dt) + " s at this step)";
    }
    command.holdSeconds = *seconds;
    // The end time is rounded as a whole, not added up from two rounded parts: at a step of 0.1, a
    // press at 0.14 held for 0.14 ends at 0.28, frame 3, where the parts would give 1 + 1. The max
    // covers short holds: 0 seconds from frame 10 still releases on frame 11.
    command.endFrame = std::max(FrameOf(command.time + *seconds, dt), command.beginFrame + 1);
    return {};
}

// "drag X1 Y1 X2 Y2 SECONDS" or "drag WIDGET.PATH DX DY SECONDS": from a point to a point, or from a
// widget's centre by an offset.
std::string ParseDrag(const std::vector<std::string_view>& words, double dt, ScriptCommand& command) {
    constexpr const char* kUsage = "expected 'drag X1 Y1 X2 Y2 SECONDS' or 'drag WIDGET.PATH DX DY SECONDS'";
    command.kind = ScriptCommand::Kind::Drag;
    // Cannot wrap below zero, since ParseLine refuses lines of fewer than three words before any
    // verb is looked at.
    const std::size_t argc = words.size() - 3;
    // The number of arguments alone tells the two forms apart: four coordinates and a time, or a
    // widget, two offsets and a time.
    if (argc == 5) {
        const auto x1 = ParseNumber(words[3]);
        const auto y1 = ParseNumber(words[4]);
        const auto x2 = ParseNumber(words[5]);
        const auto y2 = ParseNumber(words[6]);
        if (!x1 || !y1 || !x2 || !y2) return "the points must be numbers: canvas x and y of each end";
        if (!InsideCanvas(*x1, *y1) || !InsideCanvas(*x2, *y2)) return "a point is outside the 1080 x 1920 canvas";
        command.point = glm::vec2(static_cast<float>(*x1), static_cast<float>(*y1));
        // The end is stored relative to the start, as in the widget form: a drag from 100 200 to
        // 300 150 has the offset (200, -50).
        command.dragOffset = glm::vec2(static_cast<float>(*x2), static_cast<float>(*y2)) - command.point;
    } else if (argc == 4) {
        const auto dx = ParseNumber(words[4]);
        const auto dy = ParseNumber(words[5]);
        if (!dx || !dy) return "the offset must be two numbers: canvas units across and down";
        command.widgetPath = std::string(words[3]);
        command.dragOffset = glm::vec2(static_cast<float>(*dx), static_cast<float>(*dy));
    } else {
        return kUsage;
    }
    return ParsePointerSeconds(words.back(), dt, command);
}

// "pad up|down|left|right|b", "pad a [SECONDS]" (held that long, else released on the next frame) and
// "pad lt|rt SECONDS" (a trigger held down fully).
std::string ParsePad(const std::vector<std::string_view>& words, double dt, ScriptCommand& command) {
    using Button = ScriptCommand::PadButton;
    constexpr const char* kUsage = "expected 'pad up|down|left|right|b', 'pad a [SECONDS]' or 'pad lt|rt SECONDS'";
    struct Name {
        std::string_view word;
        Button button;
    };
    static constexpr Name kNames[] = {{"up", Button::Up},     {"down", Button::Down}, {"left", Button::Left},
                                      {"right", Button::Right}, {"a", Button::A},       {"b", Button::B},
                                      {"lt", Button::LeftTrigger}, {"rt", Button::RightTrigger}};
    const std::size_t argc = words.size() - 3;
    // This has to come before the name lookup, which reads words[3].
    if (argc < 1 || argc > 2) return kUsage;
    const Name* name = nullptr;
    for (const Name& candidate : kNames) {
        if (candidate.word == words[3]) name = &candidate;
    }
    if (name == nullptr) return kUsage;
    command.kind = ScriptCommand::Kind::Pad;
    command.padButton = name->button;
    const bool trigger = name->button == Button::LeftTrigger || name->button == Button::RightTrigger;
    // A trigger must have a time, "a" may have one and the other buttons must not. Past these two
    // tests, a second argument can only be a valid button's time.
    if (trigger && argc != 2) return "expected 'pad lt|rt SECONDS'";
    if (!trigger && name->button != Button::A && argc != 1) return "this button takes no time";
    if (argc == 2) return ParsePointerSeconds(words[4], dt, command);
    // Without a time, the press lasts one frame.
    command.endFrame = command.beginFrame + 1;
    return {};
}

// `tap` or `hold` with its point or widget (and a hold's seconds) into `command`; the reason it cannot, or empty.
std::string ParseTapOrHold(const std::vector<std::string_view>& words, double dt, ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    const std::size_t argc = words.size() - 3;
    const bool hold = words[2] == "hold";
    command.kind = hold ? Kind::Hold : Kind::Tap;
    // A hold's last word is its time, so it is not counted: "hold 540 960 1.5" and "tap 540 960"
    // both leave 2, a point, while "hold Menu.Play 1.5" leaves 1, a widget. For a bare "hold" the
    // subtraction wraps to a huge number, but the next test returns before it is used.
    const std::size_t targetWords = argc - (hold ? 1 : 0);
    if (hold && argc < 2) return "expected 'hold X Y SECONDS' or 'hold WIDGET.PATH SECONDS'";
    if (targetWords == 2) {
        const auto x = ParseNumber(words[3]);
        const auto y = ParseNumber(words[4]);
        if (!x || !y) return "the point must be two numbers: canvas x and y";
        if (!InsideCanvas(*x, *y)) return "the point is outside the 1080 x 1920 canvas";
        command.point = glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
    } else if (targetWords == 1) {
        command.widgetPath = std::string(words[3]);
    } else {
        return hold ? "expected 'hold X Y SECONDS' or 'hold WIDGET.PATH SECONDS'"
                    : "expected 'tap X Y' or 'tap WIDGET.PATH'";
    }
    if (hold) return ParsePointerSeconds(words.back(), dt, command);
    command.endFrame = command.beginFrame + 1;
    return {};
}

// Parses one non-empty line into `command`; returns the reason it cannot.
std::string ParseLine(const std::vector<std::string_view>& words, double dt, ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    if (words.size() < 3 || words[0] != "at") return "expected 'at SECONDS COMMAND ...'";
    const std::optional<double> time = ParseNumber(words[1]);
    if (!time || *time < 0.0) return "the time must be a number of seconds, 0 or more";
    // Tested before FrameOf, which relies on the quotient being in range.
    if (!FrameFits(*time, dt)) {
        return "the time is after the last frame a script reaches (" + LastTimeText(dt) + " s at this step)";
    }
    command.time = *time;
    command.beginFrame = FrameOf(*time, dt);
    // Stays equal to beginFrame for commands that happen at one moment; the tap, hold, drag and
    // pad parsers put in a later frame.
    command.endFrame = command.beginFrame;
    const std::string_view verb = words[2];
    const std::size_t argc = words.size() - 3;

    if (verb == "tap" || verb == "hold") return ParseTapOrHold(words, dt, command);
    if (verb == "drag") return ParseDrag(words, dt, command);
    if (verb == "key") {
        if (argc != 1) return "expected 'key NAME'";
        const auto key = engine::KeyFromName(words[3]);
        if (!key) return "unknown key name";
        command.kind = Kind::Key;
        command.key = *key;
        return {};
    }
    if (verb == "pad") return ParsePad(words, dt, command);
    if (verb == "focus") {
        if (argc != 1 || (words[3] != "lost" && words[3] != "gained")) return "expected 'focus lost' or 'focus gained'";
        command.kind = words[3] == "lost" ? Kind::FocusLost : Kind::FocusGained;
        return {};
    }
    // The verbs left all stand alone, so one test covers them.
    if (argc != 0) return "this command takes no arguments";
    if (verb == "pause") {
        command.kind = Kind::Pause;
    } else if (verb == "resume") {
        command.kind = Kind::Resume;
    } else if (verb == "quit") {
        command.kind = Kind::Quit;
    } else {
        return "unknown command (tap, hold, drag, key, pad, focus, pause, resume, quit)";
    }
    return {};
}

}  // namespace

ScriptText ReadScriptFile(const std::filesystem::path& file) {
    engine::InputText text = engine::ReadInputFile(file, engine::InputRule{kMaxScriptBytes});
    // The reason follows the file's name directly, so the two read as one sentence.
    if (!text.text) return ScriptText{std::nullopt, "the script " + file.string() + " " + text.why};
    return ScriptText{std::move(*text.text), {}};
}

ScriptParse ParseScript(std::string_view text, double dt) {
    Script script;
    double lastTime = 0.0;
    // Below frame 0, so that a pointer command may start on the very first frame.
    long pointerBusyUntil = -1;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <=, empty text and the empty piece after a final newline still get a pass, which finds
    // no words and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view rawLine = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Only the parsed part loses its comment; the echo in messages is made from the raw line.
        // Without a '#', find gives npos and substr keeps the whole line.
        const std::string_view line = rawLine.substr(0, rawLine.find('#'));
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        command.text = EchoOf(Trimmed(rawLine));
        std::string reason = ParseLine(words, dt, command);
        // Equal times are allowed, and such commands keep the order of their lines.
        if (reason.empty() && command.time < lastTime) reason = "times must not decrease";
        if (reason.empty() && command.IsPointer()) {
            // The release frame counts as busy too: a tap pressed on frame 10 is released on 11,
            // so the next pointer command can start on frame 12 at the earliest.
            if (command.beginFrame <= pointerBusyUntil) reason = "overlaps the tap, hold or drag before it";
            pointerBusyUntil = command.endFrame;
        }
        if (!reason.empty()) {
            return ScriptParse{std::nullopt, "script line " + std::to_string(lineNumber) + ": " + command.text + ": " + reason};
        }
        lastTime = command.time;
        script.commands.push_back(std::move(command));
        if (end == text.size()) break;
    }
    return ScriptParse{std::move(script), {}};
}

}  // namespace tarvokan::app
