/*
 * Draws text through TextRenderer onto a HeadlessCanvas and judges the result by its pixels: the
 * bounding box of a colour, the number of lit pixels, or a whole frame compared with another. Most
 * tests repeat one cycle: clear the canvas, draw, call ReadBack, then look with Find, Count or
 * Frame. Clearing matters because drawings add up on the canvas, and ReadBack comes before looking
 * because the pixel queries follow it. Expected positions come from MeasureWidth, which one test
 * ties to SDL_ttf's own measurements. Tolerances of a few pixels leave room for blended edges and
 * for the blank space beside a glyph.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessCanvas.h"
#include "platform/GlyphAtlas.h"
#include "platform/TextRenderer.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using engine::FontFace;
using engine::Rect;
using engine::TextAlign;
using testing::HeadlessCanvas;
using testing::Rgb;

const Color kWhite = Color::FromHex(0xffffff);
const Color kNoOutline = Color::FromHex(0x000000, 0.0f);

// Pixel bounds with both edges inclusive. The start values are inverted, so the first pixel found
// sets all four edges through min and max, and a box that met no pixel stays Empty because -1 is
// less than 1 << 30.
struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left; }
    // Inclusive edges need the extra one: columns 10 to 12 are 3 wide. On an empty box the result
    // is a large negative number, so check Empty first where that would mislead.
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// GoogleTest builds a new fixture for each test, so each starts with its own canvas and no atlas
// count carries over from the test before.
class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test draws on a canvas
        // that did not start.
        ASSERT_TRUE(canvas_.Ready()) << canvas_.Error();
        canvas_.Paint().Clear(Color::FromHex(0x000000));
    }

    // Draws in the bold face and leaves clearing and ReadBack to the caller. A second Draw without
    // a Clear between lands on top of the first.
    void Draw(std::string_view text, Rect rect, float size, TextAlign align = TextAlign::Left, bool rich = false,
              int maxVisible = -1, float outlineWidth = 0.0f, Color outline = kNoOutline, float scale = 1.0f) {
        canvas_.Text().Draw(text, rect, size, FontFace::Bold, align, kWhite, outlineWidth, outline, rich, maxVisible,
                            scale);
    }

    // Rich text is always on here, and the scale is left to the renderer's default.
    void DrawIn(FontFace face, std::string_view text, Rect rect, float size, int maxVisible = -1,
                float outlineWidth = 0.0f, Color outline = kNoOutline, TextAlign align = TextAlign::Left) {
        canvas_.Text().Draw(text, rect, size, face, align, kWhite, outlineWidth, outline, true, maxVisible);
    }
    // Draws on a cleared frame and reads it back.
    void DrawAlone(FontFace face, std::string_view text, Rect rect, float size, int maxVisible = -1,
                   float outlineWidth = 0.0f, Color outline = kNoOutline, TextAlign align = TextAlign::Left) {
        canvas_.Paint().Clear(Color::FromHex(0x000000));
        DrawIn(face, text, rect, size, maxVisible, outlineWidth, outline, align);
        canvas_.ReadBack();
    }
    // Copies the frame row by row, so that it survives the next drawing and two results can be
    // compared pixel for pixel.
    std::vector<Rgb> Frame() const {
        std::vector<Rgb> pixels;
        pixels.reserve(static_cast<std::size_t>(RenderTarget::kCanvasWidth) * RenderTarget::kCanvasHeight);
        for (int y = 0; y < RenderTarget::kCanvasHeight; ++y) {
            for (int x = 0; x < RenderTarget::kCanvasWidth; ++x) pixels.push_back(canvas_.At(x, y));
        }
        return pixels;
    }

    // The bounding box of the pixels for which `test` holds.
    template <class Test>
    Box Find(Test test) const {
        // Scans the whole canvas rather than the text's rect, so ink that spills out of the rect
        // is found too.
        Box box;
        for (int y = 0; y < RenderTarget::kCanvasHeight; ++y) {
            for (int x = 0; x < RenderTarget::kCanvasWidth; ++x) {
                if (!test(canvas_.At(x, y))) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
    // Bright takes the solid inside of white letters and leaves out their blended edges: a grey
    // edge of 128 per channel fails here but passes Lit, whose sum of 384 is well over 60.
    static bool Bright(Rgb pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; }
    static bool Lit(Rgb pixel) { return pixel.r + pixel.g + pixel.b > 60; }
    // The low limits on green and blue keep white letters out, so red and white runs in one line
    // can be boxed apart.
    static bool Reddish(Rgb pixel) { return pixel.r > 150 && pixel.g < 80 && pixel.b < 80; }

    HeadlessCanvas canvas_;
};

TEST_F(TextRendererTest, AlignmentPlacesTheLineInItsRect) {
    // Spans x from 200 to 800 and y from 800 to 900, which gives the centre 500 and the middle 850
    // expected below.
    const Rect rect{200.0f, 800.0f, 600.0f, 100.0f};
    struct Case {
        TextAlign align;
        float expectedCenter;
    };
    const float width = canvas_.Text().MeasureWidth("1.2k", 64.0f, FontFace::Bold);
    // A left-aligned line has its centre half its width in from 200, a right-aligned one half its
    // width back from 800. The tolerance of 6 is there because the ink does not fill the measured
    // width exactly.
    for (const Case& c : {Case{TextAlign::Left, 200.0f + width / 2}, Case{TextAlign::Center, 500.0f},
                          Case{TextAlign::Right, 800.0f - width / 2}}) {
        canvas_.Paint().Clear(Color::FromHex(0x000000));
        Draw("1.2k", rect, 64.0f, c.align);
        canvas_.ReadBack();
        const Box box = Find(Lit);
        ASSERT_FALSE(box.Empty());
        EXPECT_NEAR((box.left + box.right) / 2.0f, c.expectedCenter, 6.0f) << static_cast<int>(c.align);
        // Vertically centred: the glyphs sit around the rect's middle.
        EXPECT_NEAR((box.top + box.bottom) / 2.0f, 850.0f, 8.0f);
        EXPECT_GE(box.left, 200);
        EXPECT_LE(box.right, 800);
    }
}

TEST_F(TextRendererTest, MeasureWidthAgreesWithSdlTtfAndSkipsTags) {
    // The reference is the same bold face opened directly at the same size. A machine without this
    // file skips the whole test, including the tag checks below.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 48);
    if (font == nullptr) GTEST_SKIP() << "system font missing: " << TTF_GetError();
    for (const char* text : {"1.2k", "DINOSAURS", "Lvl 3", "+12 xp"}) {
        int width = 0;
        int height = 0;
        TTF_SizeUTF8(font, text, &width, &height);
        EXPECT_NEAR(canvas_.Text().MeasureWidth(text, 48.0f, FontFace::Bold), static_cast<float>(width), 3.0f) << text;
    }
    TTF_CloseFont(font);
    // Both sides are set in bold already, so the bold tag cannot change the width and any
    // difference would come from tag characters being measured.
    EXPECT_FLOAT_EQ(canvas_.Text().MeasureWidth("<color=#ff4d4d>120</color> <b>x</b>", 48.0f, FontFace::Bold),
                    canvas_.Text().MeasureWidth("120 x", 48.0f, FontFace::Bold));
    // The width of a text with line breaks is that of its widest line, not the sum of its lines.
    EXPECT_FLOAT_EQ(canvas_.Text().MeasureWidth("ab\nabcd", 48.0f, FontFace::Bold),
                    canvas_.Text().MeasureWidth("abcd", 48.0f, FontFace::Bold));
    // Unknown characters take the place of a question mark; a lone '<' is text.
    EXPECT_FLOAT_EQ(canvas_.Text().MeasureWidth("\xc3\xa9", 48.0f, FontFace::Bold),
                    canvas_.Text().MeasureWidth("?", 48.0f, FontFace::Bold));
    EXPECT_GT(canvas_.Text().MeasureWidth("<3", 48.0f, FontFace::Bold),
              canvas_.Text().MeasureWidth("3", 48.0f, FontFace::Bold));
}

TEST_F(TextRendererTest, ColourTagsColourTheirRunOnlyWhenRichTextIsOn) {
    const Rect rect{100.0f, 100.0f, 800.0f, 120.0f};
    Draw("<color=#ff0000>MM</color>MM", rect, 80.0f, TextAlign::Left, true);
    canvas_.ReadBack();
    const Box red = Find(Reddish);
    const Box white = Find(Bright);
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(white.Empty());
    EXPECT_LT(red.right, white.left + 4) << "the coloured run comes first";

    canvas_.Paint().Clear(Color::FromHex(0x000000));
    Draw("<color=#ff0000>MM</color>MM", rect, 80.0f, TextAlign::Left, false);
    canvas_.ReadBack();
    EXPECT_TRUE(Find(Reddish).Empty());
    // The two tags add 15 and 8 printed characters to the four letters, so the line must grow far
    // beyond the width it had with rich text on.
    EXPECT_GT(Find(Bright).Width(), white.right - red.left + 100) << "without rich text the tags are printed";
}

TEST_F(TextRendererTest, MaxVisibleCountsCharactersNotTags) {
    const Rect rect{100.0f, 100.0f, 800.0f, 120.0f};
    const float three = canvas_.Text().MeasureWidth("888", 80.0f, FontFace::Bold);
    // Two red characters and one white one fit the limit of 3. Were tags counted, the limit would
    // be used up inside the opening tag and no red would appear.
    Draw("<color=#ff0000>88</color>88", rect, 80.0f, TextAlign::Left, true, 3);
    canvas_.ReadBack();
    EXPECT_FALSE(Find(Reddish).Empty());
    const Box all = Find(Lit);
    EXPECT_NEAR(static_cast<float>(all.right), 100.0f + three, 8.0f) << "three characters, no fourth";

    canvas_.Paint().Clear(Color::FromHex(0x000000));
    // A limit of 0 hides everything, unlike -1, which shows the whole text.
    Draw("8888", rect, 80.0f, TextAlign::Left, false, 0);
    canvas_.ReadBack();
    EXPECT_TRUE(Find(Lit).Empty());
}

TEST_F(TextRendererTest, RevealKeepsTheLayoutOfTheWholeText) {
    // Centred text revealed letter by letter must not slide: the first letter stays put.
    const Rect rect{100.0f, 100.0f, 800.0f, 120.0f};
    // Were only the visible part centred, the lone H would sit around x 500 instead of at the
    // start of the whole line.
    Draw("Hello there", rect, 60.0f, TextAlign::Center, false, 1);
    canvas_.ReadBack();
    const Box first = Find(Lit);
    canvas_.Paint().Clear(Color::FromHex(0x000000));
    Draw("Hello there", rect, 60.0f, TextAlign::Center, false, -1);
    canvas_.ReadBack();
    const Box whole = Find(Lit);
    ASSERT_FALSE(first.Empty());
    EXPECT_EQ(first.left, whole.left);
}

TEST_F(TextRendererTest, OutlineLiesAroundAndUnderTheLetters) {
    const Rect rect{100.0f, 100.0f, 600.0f, 150.0f};
    Draw("Hi", rect, 96.0f);
    canvas_.ReadBack();
    // The letters' weight without an outline, kept for the comparison at the end.
    const int plainLetters = canvas_.Count(0, 0, 1080, 400, Bright);

    canvas_.Paint().Clear(Color::FromHex(0x000000));
    Draw("Hi", rect, 96.0f, TextAlign::Left, false, -1, 4.0f, Color::FromHex(0xff0000));
    canvas_.ReadBack();
    const Box letters = Find(Bright);
    const Box outline = Find(Reddish);
    ASSERT_FALSE(letters.Empty());
    ASSERT_FALSE(outline.Empty());
    // The outline is 4 wide, but only 2 pixels are asked for on each side, because blended pixels
    // at its edges may count as neither red nor bright.
    EXPECT_GE(letters.left - outline.left, 2);
    EXPECT_GE(outline.right - letters.right, 2);
    EXPECT_GE(letters.top - outline.top, 2);
    EXPECT_GE(outline.bottom - letters.bottom, 2);
    // The letters keep their full weight: the outline is under them, not over their edges.
    EXPECT_NEAR(canvas_.Count(0, 0, 1080, 400, Bright), plainLetters, plainLetters / 20);
}

TEST_F(TextRendererTest, WrapsAtSpacesOnlyWhereTheRectHoldsSeveralLines) {
    const std::string sentence = "Tap the floor to train twice as fast";
    Draw(sentence, {100.0f, 100.0f, 400.0f, 400.0f}, 40.0f);
    canvas_.ReadBack();
    const Box wrapped = Find(Lit);
    EXPECT_LE(wrapped.right, 502);
    EXPECT_GT(wrapped.Height(), 100) << "several lines";

    canvas_.Paint().Clear(Color::FromHex(0x000000));
    // At size 40 a height of 50 has no room for a second line, so the sentence stays whole and
    // runs past the rect's right edge at 500.
    Draw(sentence, {100.0f, 100.0f, 400.0f, 50.0f}, 40.0f);
    canvas_.ReadBack();
    const Box single = Find(Lit);
    EXPECT_GT(single.right, 600) << "one line spilling out";
    EXPECT_LT(single.Height(), 60);

    canvas_.Paint().Clear(Color::FromHex(0x000000));
    // The same low rect as above, so the second line can come only from the explicit break.
    Draw("one\ntwo", {100.0f, 100.0f, 400.0f, 50.0f}, 40.0f);
    canvas_.ReadBack();
    EXPECT_GT(Find(Lit).Height(), 70) << "a line break always breaks";
}

TEST_F(TextRendererTest, AtlasesAreMadeOncePerSizeAndOutline) {
    char digits[16];
    for (int i = 0; i < 200; ++i) {
        std::snprintf(digits, sizeof digits, "%d", i * 37);
        // The numbers run from 0 to 7363 and the scale from 1.0 to about 1.4, while size and
        // outline stay fixed. Only the atlas count is checked, so nothing is cleared or read back.
        Draw(digits, {100.0f, 100.0f, 400.0f, 100.0f}, 64.0f, TextAlign::Left, false, -1, 0.0f, kNoOutline,
             1.0f + 0.002f * static_cast<float>(i));
    }
    EXPECT_EQ(canvas_.Text().AtlasCount(), 1) << "counting numbers and scale punches reuse the atlas";
    // A new size adds one atlas and an outline at that size adds another: 1 + 1 + 1 = 3.
    Draw("1", {100.0f, 100.0f, 400.0f, 100.0f}, 48.0f);
    Draw("1", {100.0f, 100.0f, 400.0f, 100.0f}, 48.0f, TextAlign::Left, false, -1, 3.0f, Color::FromHex(0x10201a));
    EXPECT_EQ(canvas_.Text().AtlasCount(), 3);
    // A font size that keeps changing does not keep every atlas it ever made.
    for (int size = 10; size < 60; ++size) Draw("1", {100.0f, 100.0f, 400.0f, 100.0f}, static_cast<float>(size));
    EXPECT_LE(canvas_.Text().AtlasCount(), 32);
}

TEST_F(TextRendererTest, BoldTagsSetTheirRunInTheBoldFace) {
    const Rect rect{100.0f, 100.0f, 900.0f, 80.0f};
    const float size = 48.0f;
    TextRenderer& text = canvas_.Text();
    // Measured in the bold face inside the tags, with no kerning across the change of face.
    EXPECT_NEAR(text.MeasureWidth("Tap <b>TRAIN</b> now", size, FontFace::Condensed),
                text.MeasureWidth("Tap ", size, FontFace::Condensed) +
                    text.MeasureWidth("TRAIN", size, FontFace::Bold) +
                    text.MeasureWidth(" now", size, FontFace::Condensed),
                0.01f);
    EXPECT_GT(text.MeasureWidth("Tap <b>TRAIN</b> now", size, FontFace::Condensed),
              text.MeasureWidth("Tap TRAIN now", size, FontFace::Condensed) + 10.0f);

    DrawAlone(FontFace::Condensed, "Tap TRAIN now", rect, size);
    const Box plain = Find(Lit);
    const int plainLit = canvas_.Count(0, 0, 1080, 400, Lit);
    DrawAlone(FontFace::Condensed, "Tap <b>TRAIN</b> now", rect, size);
    const Box bold = Find(Lit);
    EXPECT_GT(bold.Width(), plain.Width() + 10) << "the bold run is wider";
    EXPECT_EQ(bold.left, plain.left) << "the run before it is unchanged";
    EXPECT_GT(canvas_.Count(0, 0, 1080, 400, Lit), plainLit + plainLit / 10) << "and heavier";

    // A bold run alone draws what the bold face draws.
    DrawAlone(FontFace::Condensed, "<b>TRAIN</b>", rect, size);
    // Must be copied before the next DrawAlone, which clears the canvas and reads it back again.
    const std::vector<Rgb> tagged = Frame();
    DrawAlone(FontFace::Bold, "TRAIN", rect, size);
    EXPECT_TRUE(tagged == Frame());
    // A bold text is unchanged by the tags.
    DrawAlone(FontFace::Bold, "Tap <b>TRAIN</b> now", rect, size);
    const std::vector<Rgb> boldTagged = Frame();
    DrawAlone(FontFace::Bold, "Tap TRAIN now", rect, size);
    EXPECT_TRUE(boldTagged == Frame());
    EXPECT_EQ(text.MeasureWidth("Tap <b>TRAIN</b> now", size, FontFace::Bold),
              text.MeasureWidth("Tap TRAIN now", size, FontFace::Bold));
}

TEST_F(TextRendererTest, ColourNestsInsideBoldAndBoldOutlinesLieUnderEveryLetter) {
    const Rect rect{100.0f, 100.0f, 900.0f, 120.0f};
    const float size = 80.0f;
    DrawAlone(FontFace::Bold, "MM", rect, size);
    const int boldInk = Find(Lit).Width();
    DrawAlone(FontFace::Condensed, "MM", rect, size);
    const int condensedInk = Find(Lit).Width();
    // The two faces must differ by more than 4 pixels here, or the check within 2 pixels below
    // could not tell a bold run from a condensed one.
    ASSERT_GT(boldInk, condensedInk + 4);

    DrawAlone(FontFace::Condensed, "<b>MM<color=#ff0000>MM</color></b>MM", rect, size);
    const Box red = Find(Reddish);
    // This box spans the first and the last white pair together, so only its right edge says
    // anything about the last one.
    const Box white = Find(Bright);
    ASSERT_FALSE(red.Empty());
    EXPECT_NEAR(red.Width(), boldInk, 2) << "the red run is bold";
    const float boldPair = canvas_.Text().MeasureWidth("MM", size, FontFace::Bold);
    EXPECT_NEAR(static_cast<float>(red.left), 100.0f + boldPair, 10.0f) << "after a bold pair";
    EXPECT_GT(white.right, red.right + condensedInk - 4) << "then a white pair";

    // Outlined: every outline of both faces lies under every letter, so the letters keep their weight.
    DrawAlone(FontFace::Condensed, "<b>Hi</b>Hi", rect, size);
    const int plainLetters = canvas_.Count(0, 0, 1080, 400, Bright);
    DrawAlone(FontFace::Condensed, "<b>Hi</b>Hi", rect, size, -1, 4.0f, Color::FromHex(0xff0000));
    EXPECT_NEAR(canvas_.Count(0, 0, 1080, 400, Bright), plainLetters, plainLetters / 20);
    const Box outline = Find(Reddish);
    const Box letters = Find(Bright);
    EXPECT_GE(letters.left - outline.left, 2);
    EXPECT_GE(outline.right - letters.right, 2);
}

TEST_F(TextRendererTest, BoldTagsDoNotCountAsCharactersNorReflowAReveal) {
    const Rect rect{100.0f, 100.0f, 800.0f, 120.0f};
    const float size = 80.0f;
    // Three visible characters are two bold and one condensed, each measured in its own face.
    const float expected = canvas_.Text().MeasureWidth("88", size, FontFace::Bold) +
                           canvas_.Text().MeasureWidth("8", size, FontFace::Condensed);
    DrawAlone(FontFace::Condensed, "<b>88</b>88", rect, size, 3);
    EXPECT_NEAR(static_cast<float>(Find(Lit).right), 100.0f + expected, 8.0f) << "three characters, no fourth";

    // Wrapped and centred with bold words: the lines are decided on the whole text, in both faces.
    const Rect box{100.0f, 300.0f, 420.0f, 400.0f};
    const std::string sentence = "Tap the <b>big red button</b> to train <b>twice</b> as fast";
    DrawAlone(FontFace::Condensed, sentence, box, 40.0f, -1, 0.0f, kNoOutline, TextAlign::Center);
    const Box whole = Find(Lit);
    EXPECT_GE(whole.left, 98);
    EXPECT_LE(whole.right, 522) << "bold words are wrapped at their own width";
    EXPECT_GT(whole.Height(), 100) << "several lines";
    DrawAlone(FontFace::Condensed, sentence, box, 40.0f, 1, 0.0f, kNoOutline, TextAlign::Center);
    const Box first = Find(Lit);
    DrawAlone(FontFace::Condensed, "Tap the big red button to train twice as fast", box, 40.0f, 1, 0.0f, kNoOutline,
              TextAlign::Center);
    // Only the T is drawn in both cases. If the layout ignored the bold face, both would start at
    // the same place.
    EXPECT_NE(Find(Lit).left, first.left) << "the bold words widen the first line, so it starts further left";
    DrawAlone(FontFace::Condensed, sentence, box, 40.0f, 30, 0.0f, kNoOutline, TextAlign::Center);
    // Find returns the leftmost pixel of all revealed lines, so this also needs no later line to
    // start left of the first.
    EXPECT_EQ(Find(Lit).left, first.left) << "revealing more keeps the first letter in place";

    // The line breaks before a bold word, so the layout reads that word's tags again: the run after it
    // is still measured in its own face, and the right-aligned second line ends where it ends alone.
    const float width = canvas_.Text().MeasureWidth("<b>TRAIN</b> now", 80.0f, FontFace::Condensed) + 4.0f;
    // Just wide enough for the bold word and the word after it, so putting more words in front
    // forces a break before the bold word.
    const Rect narrow{100.0f, 800.0f, width, 200.0f};
    DrawAlone(FontFace::Condensed, "<b>TRAIN</b> now", narrow, 80.0f, -1, 0.0f, kNoOutline, TextAlign::Right);
    const int alone = Find(Lit).right;
    DrawAlone(FontFace::Condensed, "Tap it <b>TRAIN</b> now", narrow, 80.0f, -1, 0.0f, kNoOutline, TextAlign::Right);
    const Box lines = Find(Lit);
    ASSERT_GT(lines.Height(), 120) << "two lines";
    // Only the right edge is filled in, so the box's other members mean nothing here. If no pixel
    // is lit it stays -1 and the last check fails.
    Box lower;
    // Starts 10 pixels below the middle to keep the first line out: with lines from 800 to 950 the
    // scan begins at 885.
    for (int y = (lines.top + lines.bottom) / 2 + 10; y <= lines.bottom; ++y) {
        for (int x = 0; x < RenderTarget::kCanvasWidth; ++x) {
            if (Lit(canvas_.At(x, y))) lower.right = std::max(lower.right, x);
        }
    }
    EXPECT_NEAR(lower.right, alone, 1);
}

// The start-up check of a font opens it without building an atlas: the shipped fonts pass it (the
// canvas's renderer starts), a file that is no font is refused with the reason, so a bad font is still
// named at once.
TEST(TextRendererStart, TheShippedFontsPassTheStartUpCheckAndAFileThatIsNoFontIsRefused) {
    HeadlessCanvas canvas;
    ASSERT_TRUE(canvas.Ready()) << canvas.Error();
    const unsigned char notAFont[] = "this is not a font file, only some bytes";
    std::string error;
    // The reason comes back through the last argument, so a refusal that left it empty would still
    // fail the next check.
    EXPECT_FALSE(GlyphAtlas::CanOpen(notAFont, 12, error));
    EXPECT_NE(error.find("cannot open font"), std::string::npos) << error;
}

}  // namespace
}  // namespace tarvokan::app
