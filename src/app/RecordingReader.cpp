/*
 * Reads a recording line by line through one open file and checks it strictly on the way. The
 * constructor reads the header, then each Next call hands out one event; the end event also brings
 * in the final rows and requires the file to stop there. ReadLine fills one shared line buffer,
 * which the parsers view without copying, so a line must be used up before the next is read. The
 * first failure is kept in `error_` and stops further reading until Rewind clears it. CheckWhole
 * runs through everything and rewinds, leaving the same reader ready to play.
 */
#include "app/RecordingReader.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include <unistd.h>

#include "app/CommandLine.h"
#include "engine/InputFile.h"

namespace tarvokan::app {

namespace {

// The longest event, an "in" line, has 9 words.
constexpr std::size_t kMaxWords = 12;

// The line's words, split at single spaces; more than kMaxWords leaves count past the array.
struct Words {
    // Views into the line that was split; they go stale when ReadLine overwrites its buffer.
    std::array<std::string_view, kMaxWords> word;
    std::size_t count = 0;
};

// Two spaces in a row, or one at the end, give an empty word, so stray spaces change the count and
// the event's exact word count refuses them. An empty line counts as one empty word.
Words SplitWords(std::string_view line) {
    Words words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? line.size() : space;
        // Words past the array are counted but not stored, which is how ParseEvent can tell that a
        // line had too many.
        if (words.count < kMaxWords) words.word[words.count] = line.substr(start, end - start);
        ++words.count;
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

// True only when the number fills the whole text. from_chars takes no leading space or plus sign,
// and reports a value too large for `Number` as an error.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

bool ParseFrame(std::string_view text, long& frame) {
    return ParseNumber(text, frame) && frame >= 0 && frame <= kMaxFrames;
}

// "inf" and "nan" parse as numbers, so the finite check has to follow.
bool ParseCoordinate(std::string_view text, float& value) {
    return ParseNumber(text, value) && std::isfinite(value) && std::fabs(value) <= kMaxRecordedCoordinate;
}

// Read as an int and range-checked before narrowing, so that 256 cannot wrap to 0. Bit n stands
// for button n: 5 is buttons 0 and 2.
bool ParseMask(std::string_view text, std::uint8_t& mask) {
    int value = 0;
    if (!ParseNumber(text, value) || value < 0 || value >= (1 << engine::Input::kMouseButtons)) return false;
    mask = static_cast<std::uint8_t>(value);
    return true;
}

bool ParseKeys(std::string_view text, std::bitset<engine::kKeyCount>& keys) {
    // The caller may pass the same event again, as CheckWhole does, so keys from an earlier line
    // must go first.
    keys.reset();
    if (text == "-") return true;
    std::size_t start = 0;
    // `<=` lets a trailing comma produce one last empty name, which goes to KeyFromName like the
    // others. A name given twice just sets its bit again.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        const std::optional<engine::Key> key = engine::KeyFromName(text.substr(start, end - start));
        if (!key) return false;
        keys.set(static_cast<std::size_t>(*key));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

// An input line's mouse, buttons, wheel and keys (words 2 to 8); what is wrong with them, or null.
const char* ParseInputWords(const Words& words, engine::WrittenInput& input) {
    // Relies on the caller having checked for 9 words. Fields are written as they pass, so `input`
    // is half filled when a later word fails.
    if (!ParseCoordinate(words.word[2], input.mousePosition.x) || !ParseCoordinate(words.word[3], input.mousePosition.y)) {
        return "the mouse position must be finite numbers within 1000000";
    }
    if (!ParseMask(words.word[4], input.held) || !ParseMask(words.word[5], input.down) ||
        !ParseMask(words.word[6], input.up)) {
        return "the buttons held, pressed and released are masks from 0 to 7";
    }
    if (!ParseCoordinate(words.word[7], input.scrollDelta)) return "the wheel must be a finite number within 1000000";
    if (!ParseKeys(words.word[8], input.keysDown)) return "keys are - or names like G,F12 joined by commas";
    return nullptr;
}

}  // namespace

// Does not report failure by itself: a file that cannot be opened or a bad header leaves its
// reason in `error_`, and Next then returns false.
RecordingReader::RecordingReader(const std::filesystem::path& file) : path_(file) {
    // A FIFO or a device is refused at once: the recording is read twice (checked whole, then played),
    // through this one descriptor, which only a regular file allows.
    std::string why;
    const int fd = engine::OpenInputFile(file, engine::InputRule{}, why);
    if (fd < 0) {
        error_ = "recording " + file.string() + " " + why;
        return;
    }
    // From here the stream owns the descriptor, and fclose closes both. If fdopen fails, ownership
    // stays here and the descriptor must be closed by hand.
    file_ = ::fdopen(fd, "rb");
    if (file_ == nullptr) {
        // errno is read before close, which may change it.
        error_ = "recording " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    ReadHeader();
}

// Starts over from the first line, header included. Every field that reading changes must be reset
// here, so a new one needs its line too.
bool RecordingReader::Rewind() {
    if (file_ == nullptr) return false;
    if (std::fseek(file_, 0, SEEK_SET) != 0) return Fail(std::string("cannot be read again: ") + std::strerror(errno));
    std::clearerr(file_);
    // Must come before ReadHeader, since ReadLine refuses to read while an error is set.
    error_.clear();
    lineLength_ = 0;
    lineNumber_ = 0;
    header_ = RecordingHeader{};
    finalRows_.clear();
    ended_ = false;
    // Left at 600 after a 600-frame run, this would make the replay's "dt 0" look out of order.
    lastFrame_ = 0;
    // -1 is no frame, so frame 0 does not count as a repeat.
    lastStepFrame_ = -1;
    lastInputFrame_ = -1;
    lifecycleInFrame_ = 0;
    anyStep_ = false;
    return ReadHeader();
}

// Returns an empty string for a sound recording, else the reason. On success the reader stands
// just after the header again, and the next call to Next gives the first event.
std::string RecordingReader::CheckWhole() {
    RecordedEvent event;
    while (Next(event)) {
        // Next has already read the final rows and tested for the end of the file by the time it
        // returns the end event.
        if (event.kind == RecordedEvent::Kind::End) break;
    }
    if (!Ok()) return error_;
    if (!ended_) return "recording " + path_.string() + ": the file ends before its end line";
    if (!Rewind()) return error_;
    return {};
}

RecordingReader::~RecordingReader() {
    if (file_ != nullptr) std::fclose(file_);
}

// Returns false so that callers can write `return Fail(...)`. Only the first reason is kept,
// because later ones tend to follow from it; the line number is left out while no line has been
// read.
bool RecordingReader::Fail(const std::string& what) {
    if (error_.empty()) {
        error_ = "recording " + path_.string() + (lineNumber_ > 0 ? " line " + std::to_string(lineNumber_) : "") +
                 ": " + what;
    }
    return false;
}

bool RecordingReader::ReadLine() {
    if (!error_.empty()) return false;
    lineLength_ = 0;
    // Counted before reading, so that an error names the line being read.
    ++lineNumber_;
    for (;;) {
        const int c = std::getc(file_);
        if (c == EOF) {
            if (std::ferror(file_) != 0) return Fail(std::string("cannot be read: ") + std::strerror(errno));
            // Running out of file is an error here, since callers ask for a line only where the
            // format requires one. A last line without a newline still counts.
            if (lineLength_ == 0) return Fail("the file ends before its end line");
            break;
        }
        if (c == '\n') break;
        // Tested before storing: 1024 bytes pass and the 1025th fails. `line_` needs one more
        // place for the terminator.
        if (lineLength_ >= kMaxRecordingLine) {
            return Fail("a line is longer than " + std::to_string(kMaxRecordingLine) + " bytes");
        }
        // This also refuses tabs and the carriage return of Windows line ends. Bytes from 0x80 up
        // pass, as getc returns them as positive values.
        if (c < 0x20 || c == 0x7f) return Fail("a control character in a line");
        line_[lineLength_++] = static_cast<char>(c);
    }
    line_[lineLength_] = '\0';
    return true;
}

// The first line: this game's recording mark and the version of its format.
bool RecordingReader::ReadMagicLine() {
    if (!ReadLine()) return false;
    const std::string_view line(line_, lineLength_);
    const std::string magic = std::string(kRecordingMagic) + " ";
    // The space at the end of `magic` keeps a longer word with the same beginning from matching. A
    // short line is no problem, because substr clips its length.
    if (line.substr(0, magic.size()) != magic) return Fail("not a recording of this game (no \"" + magic + "N\" line)");
    int version = 0;
    if (!ParseNumber(line.substr(magic.size()), version)) return Fail("the version is not a whole number");
    if (version != kRecordingVersion) {
        return Fail("version " + std::to_string(version) + " is not " + std::to_string(kRecordingVersion) +
                    ", the one this game reads");
    }
    return true;
}

bool RecordingReader::ReadHeader() {
    // Reads one line, requires `name` and a space, and hands the rest to `accept`: "seed 1" passes
    // on "1". Header lines have a fixed order and none may be left out.
    const auto expect = [this](std::string_view name, auto&& accept) {
        if (!ReadLine()) return false;
        const std::string_view line(line_, lineLength_);
        // The size test must stand before the index, or a line of just "seed" would be read past
        // its end.
        if (line.substr(0, name.size()) != name || line.size() <= name.size() || line[name.size()] != ' ') {
            return Fail("expected \"" + std::string(name) + " ...\"");
        }
        return accept(line.substr(name.size() + 1));
    };
    if (!ReadMagicLine()) return false;
    if (!expect("seed", [this](std::string_view value) {
            return ParseNumber(value, header_.seed) ? true : Fail("the seed must be 0 to 18446744073709551615");
        })) {
        return false;
    }
    if (!expect("start", [this](std::string_view value) {
            const std::optional<engine::UtcTime> start = engine::ParseIso8601(std::string(value));
            if (!start) return Fail("the start must look like 2026-12-23T10:00:00.000Z");
            header_.start = *start;
            return true;
        })) {
        return false;
    }
    if (!expect("ads", [this](std::string_view value) {
            if (value != "on" && value != "off") return Fail("ads must be on or off");
            header_.adsOn = value == "on";
            return true;
        })) {
        return false;
    }
    if (!expect("ad-failure", [this](std::string_view value) {
            for (const HouseAdFailure failure : {HouseAdFailure::None, HouseAdFailure::Load, HouseAdFailure::Display}) {
                // Compares with AdFailureName's spellings, so that the accepted words are those it
                // gives.
                if (AdFailureName(failure) == value) {
                    header_.adFailure = failure;
                    return true;
                }
            }
            return Fail("ad-failure must be none, load or display");
        })) {
        return false;
    }
    if (!expect("skip-tutorial", [this](std::string_view value) {
            if (value != "yes" && value != "no") return Fail("skip-tutorial must be yes or no");
            header_.skipTutorial = value == "yes";
            return true;
        })) {
        return false;
    }
    if (!ReadRows("rows", header_.rows)) return false;
    if (!ReadLine()) return false;
    if (std::string_view(line_, lineLength_) != "frames") return Fail("expected \"frames\"");
    return true;
}

// Reads the "rows" table of the header and the "final" table after the end event: a count line,
// then exactly that many rows.
bool RecordingReader::ReadRows(std::string_view section, std::vector<RecordedRow>& rows) {
    if (!ReadLine()) return false;
    const std::string_view line(line_, lineLength_);
    std::size_t count = 0;
    // The order matters: only a line that begins with the section and a space is long enough for
    // the second substr, which would throw on a shorter one. The count is bounded before reserve
    // uses it.
    if (line.substr(0, section.size() + 1) != std::string(section) + " " ||
        !ParseNumber(line.substr(section.size() + 1), count) || count > kMaxRecordedRows) {
        return Fail("expected \"" + std::string(section) + " N\" with N from 0 to " + std::to_string(kMaxRecordedRows));
    }
    std::set<std::string, std::less<>> seen;
    rows.clear();
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadLine()) return false;
        const std::string_view rowLine(line_, lineLength_);
        if (rowLine.substr(0, 4) != "row ") return Fail("expected \"row KEY TYPE VALUE\" (" + std::to_string(count) + " rows)");
        std::string why;
        std::optional<RecordedRow> row = ParseRow(rowLine.substr(4), why);
        if (!row) return Fail(why);
        // Keys are compared after decoding, so "a" and "%61" are the same key. The set takes its
        // copy before the row is moved away below.
        if (!seen.insert(row->key).second) return Fail("the key " + row->key + " comes twice");
        rows.push_back(std::move(*row));
    }
    return true;
}

// Checks the line against what came before it as well as its own form. `event` is only meaningful
// after true, as its frame is written early.
bool RecordingReader::ParseEvent(RecordedEvent& event) {
    const std::string_view line(line_, lineLength_);
    const Words words = SplitWords(line);
    const std::string_view kind = words.word[0];
    // Must precede any use of the words by position, since words past the array were dropped.
    if (words.count > kMaxWords) return Fail("too many words");
    if (words.count < 2 || !ParseFrame(words.word[1], event.frame)) {
        return Fail("expected dt, in, life or end, then a frame from 0 to " + std::to_string(kMaxFrames));
    }
    // Frames may repeat but not go back, so one frame can have a step, an input and several
    // changes.
    if (event.frame < lastFrame_) return Fail("frame " + std::to_string(event.frame) + " comes after frame " + std::to_string(lastFrame_));
    if (event.frame != lastFrame_) lifecycleInFrame_ = 0;
    lastFrame_ = event.frame;
    if (kind == "end") {
        if (words.count != 2) return Fail("expected \"end FRAMES\"");
        // A run of 0 frames needs no step; any longer one does.
        if (event.frame > 0 && !anyStep_) return Fail("frames ran without a step");
        event.kind = RecordedEvent::Kind::End;
        return true;
    }
    if (kind == "dt") {
        if (words.count != 3) return Fail("expected \"dt FRAME SECONDS\"");
        // Frames never go back, so comparing with the last step alone finds every repeat.
        if (event.frame == lastStepFrame_) return Fail("a second step for frame " + std::to_string(event.frame));
        // Ensures that every frame has a step length, as each step holds until the next one.
        if (!anyStep_ && event.frame != 0) return Fail("the first step must be frame 0's");
        // Written as a positive range test so that NaN, which fails every comparison, is refused.
        if (!ParseNumber(words.word[2], event.step) || !(event.step >= 0.0f && event.step <= kMaxDt)) {
            return Fail("a step is a number of seconds from 0 to 1");
        }
        lastStepFrame_ = event.frame;
        anyStep_ = true;
        event.kind = RecordedEvent::Kind::Step;
        return true;
    }
    if (kind == "in") {
        if (words.count != 9) return Fail("expected \"in FRAME X Y HELD DOWN UP SCROLL KEYS\"");
        if (event.frame == lastInputFrame_) return Fail("a second input for frame " + std::to_string(event.frame));
        if (!anyStep_) return Fail("an input before the first step (dt 0 ...)");
        if (const char* problem = ParseInputWords(words, event.input)) return Fail(problem);
        lastInputFrame_ = event.frame;
        event.kind = RecordedEvent::Kind::Input;
        return true;
    }
    if (kind == "life") {
        if (words.count != 3) return Fail("expected \"life FRAME CHANGE\"");
        const std::optional<Scene::Lifecycle> change = LifecycleFromName(words.word[2]);
        if (!change) return Fail("a change is focus-lost, focus-gained, paused or resumed");
        // Counts first, then compares: the 16th change of a frame passes and the 17th fails.
        if (++lifecycleInFrame_ > kMaxLifecyclePerFrame) {
            return Fail("more than " + std::to_string(kMaxLifecyclePerFrame) + " focus and pause changes in one frame");
        }
        event.lifecycle = *change;
        event.kind = RecordedEvent::Kind::Lifecycle;
        return true;
    }
    return Fail("expected dt, in, life or end");
}

// Returns false both on failure and after the end event has been given; `ended_` and `error_` tell
// the two apart.
bool RecordingReader::Next(RecordedEvent& event) {
    if (ended_ || !error_.empty() || file_ == nullptr) return false;
    if (!ReadLine()) return false;
    if (!ParseEvent(event)) return false;
    if (event.kind != RecordedEvent::Kind::End) {
        return true;
    }
    // The frames named so far must lie inside the run: a step or an input of frame N or later would
    // never be played.
    if (lastStepFrame_ >= event.frame || lastInputFrame_ >= event.frame) {
        return Fail("a step or an input of a frame the run did not reach");
    }
    if (!ReadRows("final", finalRows_)) return false;
    if (std::getc(file_) != EOF) {
        // The stray character belongs to the line after the last row, which ReadLine has not
        // counted.
        ++lineNumber_;
        return Fail("text after the final rows");
    }
    // Set last, so that it stands for a complete file with its final rows read.
    ended_ = true;
    return true;
}

// Uses a temporary reader, whose destructor closes the file. If opening failed, CheckWhole returns
// that reason.
std::string RecordingReader::Check(const std::filesystem::path& file) { return RecordingReader(file).CheckWhole(); }

}  // namespace tarvokan::app
