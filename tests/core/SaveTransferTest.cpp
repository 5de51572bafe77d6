/*
 * Writes saves out as text with FormatSaveTransfer, reads them back with ParseSaveTransfer, and
 * checks that good text returns the same rows and bad text is refused. The rows are built by hand,
 * or collected from a memory store in the export test. Refusals are provoked in two ways: by
 * damaging a finished export, or by exporting rows that break a rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/SaveTransfer.h"
#include "engine/MemorySaveStore.h"
#include "core/SaveKeys.h"

namespace tarvokan {
namespace {

using engine::SaveType;
using engine::SaveValue;

// Stands in for the current time when parsing. Saved times are judged against it, so the results
// don't depend on the machine's clock.
const engine::UtcTime kNow = *engine::ParseIso8601("2026-12-23T10:00:00.000Z");

// Real leaves the integer field 0 and Whole leaves the real field 0.0. The round trip compares
// both fields, so the unused one has to come back as zero too.
SaveRow Real(const char* key, SaveType type, double value) { return {key, SaveValue{type, 0, value}}; }
SaveRow Whole(const char* key, SaveType type, std::int64_t value) { return {key, SaveValue{type, value, 0.0}}; }

// Compares bytes because == would call -0.0 and 0.0 equal, and a lost sign would pass.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values whose shortest decimal is long or whose bits a careless writer would bend.
std::vector<SaveRow> AwkwardRows() {
    // For example, 0.1 + 0.2 is 0.30000000000000004 as a double and needs 17 digits to read back
    // unchanged, while denorm_min is the smallest positive double.
    return {
        Whole("savedDateTime", SaveType::DateTime, kNow.millis - 1234),
        Real("totalPlayTime", SaveType::Float, static_cast<double>(0.1f)),
        Real("goldStash", SaveType::Double, 0.1 + 0.2),
        Real("fossilStash", SaveType::Double, 1e300),
        Whole("numHealthPotions", SaveType::Int, 1'000'000'000),
        Whole("HealthgymLevel", SaveType::Int, 0),
        Real("BrachiosauruscurrentXP", SaveType::Double, std::numeric_limits<double>::denorm_min()),
        Real("BrachiosaurusmissingHealth", SaveType::Double, 1.0 / 3.0),
        Real("IguanodoncurrentXP", SaveType::Double, -0.0),
        Whole("BrachiosaurusisUnlocked", SaveType::Bool, 1),
        Whole("IguanodonisUnlocked", SaveType::Bool, 0),
        Whole("activeTutorialStep", SaveType::Enum, std::numeric_limits<std::int32_t>::min()),
    };
}

TEST(SaveTransfer, EveryValueReadsBackBitForBit) {
    const std::vector<SaveRow> rows = AwkwardRows();
    const std::string text = FormatSaveTransfer(rows, kSaveFormatVersion);
    const ParsedSaveTransfer parsed = ParseSaveTransfer(text, kNow);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.formatVersion, kSaveFormatVersion);
    ASSERT_EQ(parsed.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(parsed.rows[i].key, rows[i].key);
        EXPECT_EQ(parsed.rows[i].value.type, rows[i].value.type);
        EXPECT_EQ(parsed.rows[i].value.integer, rows[i].value.integer);
        EXPECT_TRUE(SameBits(parsed.rows[i].value.real, rows[i].value.real));
    }
    // Written again, the same bytes: nothing drifts through a round trip.
    EXPECT_EQ(FormatSaveTransfer(parsed.rows, parsed.formatVersion), text);
}

TEST(SaveTransfer, ExportsTheGameKeysAStoreHoldsAndNothingElse) {
    engine::MemorySaveStore store;
    store.SetDouble("goldStash", 12.5);
    store.SetInt("TRexTwocurrentLevel", 3);
    store.SetInt("notOneOfOurs", 7);
    const std::vector<SaveRow> rows = CollectSaveRows(store);
    ASSERT_EQ(rows.size(), 2u);
    // goldStash comes first although 'T' sorts before 'g' by byte, so the rows are not sorted by
    // key.
    EXPECT_EQ(rows[0].key, "goldStash");
    EXPECT_EQ(rows[1].key, "TRexTwocurrentLevel");
    const std::string text = FormatSaveTransfer(rows, kSaveFormatVersion);
    EXPECT_NE(text.find("\ngoldStash double 12.5\n"), std::string::npos);
    // Ends with its checksum: "sha256 ", 64 hex digits and the newline.
    EXPECT_EQ(text.substr(text.size() - 72, 7), "sha256 ");
}

// Swaps the first occurrence of `from` in the text for `to`: a file changed after it was written.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    // EXPECT_NE reports a fragment that isn't found but lets the function go on, and replace would
    // throw at npos, hence the second check.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The checksum is made from these very rows, so it matches, and the parser has to refuse the rows
// or the format for what they say.
std::string Signed(const std::vector<SaveRow>& rows, std::int32_t format = kSaveFormatVersion) {
    return FormatSaveTransfer(rows, format);
}

TEST(SaveTransfer, EachKindOfBadFileIsRefusedWithOneLineSayingWhy) {
    const std::string good = Signed(AwkwardRows());
    struct Case {
        const char* name;
        std::string text;
        const char* said;  // a fragment of the one line
    };
    // The edited layout line breaks the checksum as well, yet the version is what gets reported,
    // so the layout is judged first. The cut after a whole line ends on a newline past the middle
    // and so lacks its checksum line. Dropping the last 10 characters takes the final newline and
    // 9 of the 64 digits.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"not an export", "SQLite format 3\n", "not a Tarvokan save export"},
        {"a later layout", Edited(good, "tarvokan-save 1", "tarvokan-save 2"), "export version \"2\""},
        {"a changed value", Edited(good, "fossilStash double 1e+300", "fossilStash double 2e+300"), "checksum"},
        {"cut in a line", good.substr(0, good.size() / 2), "cut short"},
        {"cut after a whole line", good.substr(0, good.find('\n', good.size() / 2) + 1), "cut short"},
        {"cut in the checksum", good.substr(0, good.size() - 10), "cut short"},
        {"a newer save format", Signed(AwkwardRows(), kSaveFormatVersion + 1), "newer version"},
        {"a key of the wrong type", Signed({Whole("goldStash", SaveType::Int, 5)}), "goldStash is a double key"},
        {"a float key that is not single precision", Signed({Real("totalPlayTime", SaveType::Float, 0.1)}),
         "not a single-precision number"},
        {"below the range", Signed({Real("goldStash", SaveType::Double, -5.0)}), "goldStash: -5 is outside 0 to"},
        {"above the range", Signed({Whole("HealthgymLevel", SaveType::Int, 4001)}), "outside 0 to 4000"},
        {"a saved time too far ahead",
         Signed({Whole("savedDateTime", SaveType::DateTime, kNow.millis + 400LL * 86'400'000)}), "days past"},
        {"an unknown key", Signed({Whole("cheatMode", SaveType::Bool, 1)}), "unknown key \"cheatMode\""},
        {"a key twice", Signed({Whole("battlesWon", SaveType::Int, 1), Whole("battlesWon", SaveType::Int, 2)}),
         "comes twice"},
        {"a value that is not a number", Signed({Real("goldStash", SaveType::Double, NAN)}), "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedSaveTransfer parsed = ParseSaveTransfer(c.text, kNow);
        EXPECT_NE(parsed.error.find(c.said), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
        // A refused file hands back no rows at all, not even the good ones read before the fault.
        EXPECT_TRUE(parsed.rows.empty());
    }
}

}  // namespace
}  // namespace tarvokan
