/*
 * Draws and measures text with inline tags, placing it in canvas units but taking its glyphs from
 * atlases made for the output's real pixel size. Draw and MeasureWidth first pick up the output
 * scale, then fetch atlases, then have LayOut cut the text into byte ranges with pixel widths.
 * Draw walks those ranges a second time to build triangles, which it submits outlines first. Both
 * walks must treat tags, kerning and skipped characters alike, or the drawn lines no longer match
 * the widths they were aligned by. The line and vertex lists are members refilled by each use, so
 * their contents last only until the next one.
 */
#include "platform/TextRenderer.h"

#include <SDL_ttf.h>

#include "platform/FrameComposer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "content/GameContent.h"
#include "engine/Utf8.h"

namespace tarvokan::app {

namespace {

// The order matters: AtlasFor takes index 0 for FontFace::Bold and index 1 for any other face.
constexpr const char* kFontFiles[2] = {"DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf"};
constexpr const char* kSystemFontDirectory = "/usr/share/fonts/truetype/dejavu";
constexpr int kMaxColorDepth = 8;
constexpr std::size_t kMaxAtlases = 32;

// Channels outside 0 to 1 are clamped before the conversion, so the Uint8 cannot wrap; 0.5 gives
// 127.5 and rounds to 128.
SDL_Color ToSdl(engine::Color color) {
    const auto channel = [](float value) {
        return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a listed name in any letter case, #RRGGBB or #RRGGBBAA, optionally inside matching
// quotes. On failure `color` is left as it was, because it is assigned only once the whole value
// has been read.
bool ParseColor(std::string_view value, engine::Color& color) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    struct Named {
        std::string_view name;
        std::uint32_t rgb;
    };
    static constexpr Named kNamed[] = {{"white", 0xffffff},  {"black", 0x000000},  {"red", 0xff0000},
                                       {"green", 0x00ff00},  {"blue", 0x0000ff},   {"yellow", 0xffff00},
                                       {"orange", 0xffa500}, {"purple", 0xa020f0}, {"grey", 0x808080}};
    for (const Named& named : kNamed) {
        if (EqualsIgnoringCase(value, named.name)) {
            color = engine::Color::FromHex(named.rgb);
            return true;
        }
    }
    if (value.empty() || value.front() != '#') return false;
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return false;
    // Alpha starts at 255 for the six-digit form. With eight digits the loop overwrites it:
    // #ff800040 gives 255, 128, 0 and 64, an alpha of about 0.25.
    std::uint32_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const int high = HexDigit(value[i]);
        const int low = HexDigit(value[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i / 2] = static_cast<std::uint32_t>(high * 16 + low);
    }
    color = engine::Color{static_cast<float>(bytes[0]) / 255.0f, static_cast<float>(bytes[1]) / 255.0f,
                          static_cast<float>(bytes[2]) / 255.0f, static_cast<float>(bytes[3]) / 255.0f};
    return true;
}

struct Tag {
    enum class Kind { Skip, PushColor, PopColor, PushBold, PopBold };
    // 0 when the '<' opens no known tag and is printed as it is.
    std::size_t length = 0;
    // Skip marks a tag that is recognised and swallowed but changes nothing here, such as <i> or
    // <size=20>.
    Kind kind = Kind::Skip;
    // False also for an opening colour tag whose value could not be read; Draw then pushes the
    // current colour again, so that the closing tag still has an entry to pop.
    bool hasColor = false;
    engine::Color color{};
};

Tag ReadTag(std::string_view text, std::size_t index) {
    static constexpr std::string_view kKnown[] = {
        "b",      "i",           "u",         "s",         "size",      "color", "alpha",  "mark",
        "sup",    "sub",         "font",      "nobr",      "voffset",   "align", "cspace", "mspace",
        "indent", "line-height", "lowercase", "uppercase", "smallcaps", "width"};
    const std::size_t close = text.find('>', index + 1);
    // A '>' more than 64 bytes after the '<' does not close it, so a lone '<' in ordinary text is
    // printed rather than swallowing a long passage.
    if (close == std::string_view::npos || close - index > 64) return {};
    std::string_view body = text.substr(index + 1, close - index - 1);
    // Another '<' or a line break inside means that this '<' was plain text. In "a < <b>" the
    // first one is printed and the second still opens a tag.
    if (body.find_first_of("<\n") != std::string_view::npos) return {};
    const bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    // With neither '=' nor a space in the body find_first_of returns npos, which min turns into
    // the body's length: the whole body is then the name.
    const std::size_t nameEnd = std::min(body.find_first_of("= "), body.size());
    const std::string_view name = body.substr(0, nameEnd);
    const bool known = std::any_of(std::begin(kKnown), std::end(kKnown),
                                   [&](std::string_view candidate) { return EqualsIgnoringCase(name, candidate); });
    if (!known) return {};
    Tag tag;
    // Counts both brackets, so index + length is the first byte after the tag: for "<b>" at 5,
    // close is 7 and the length 3.
    tag.length = close - index + 1;
    if (EqualsIgnoringCase(name, "color")) {
        tag.kind = closing ? Tag::Kind::PopColor : Tag::Kind::PushColor;
        if (!closing && nameEnd < body.size() && body[nameEnd] == '=') {
            tag.hasColor = ParseColor(body.substr(nameEnd + 1), tag.color);
        }
    } else if (EqualsIgnoringCase(name, "b")) {
        tag.kind = closing ? Tag::Kind::PopBold : Tag::Kind::PushBold;
    }
    return tag;
}

// Lets BoldAtlasFor avoid building a second atlas for text that never turns bold. The search
// resumes one byte after each '<', so a tag that follows a literal '<' is still found.
bool HasBoldTag(std::string_view text) {
    for (std::size_t index = text.find('<'); index != std::string_view::npos; index = text.find('<', index + 1)) {
        if (ReadTag(text, index).kind == Tag::Kind::PushBold) return true;
    }
    return false;
}

// Nested <b> runs count; a stray </b> closes nothing.
void FollowBold(const Tag& tag, int& depth) {
    if (tag.kind == Tag::Kind::PushBold) ++depth;
    if (tag.kind == Tag::Kind::PopBold && depth > 0) --depth;
}

// Characters below the space draw nothing; a tab reads as a space.
char32_t Printable(char32_t character) { return character == U'\t' ? U' ' : character; }

// Null when the atlas has neither the character nor '?'; LayOut and Draw both skip the character
// then, without moving the pen.
const AtlasGlyph* GlyphOrFallback(const GlyphAtlas& atlas, char32_t character) {
    const AtlasGlyph* glyph = atlas.Find(character);
    return glyph != nullptr ? glyph : atlas.Find(U'?');
}

}  // namespace

// A failure leaves `ok_` false and the reason in `error`; the object still exists, but Draw then
// does nothing and MeasureWidth returns 0.
TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string& error) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    // Set before the fonts are looked for, so the destructor balances TTF_Init even when a font is
    // missing.
    ttfStarted_ = true;
    // The game's own asset folder first (installed, overridden or the source tree's), then the system's.
    const std::filesystem::path assetFonts = DefaultAssetDirectory() / "fonts";
    for (int face = 0; face < 2; ++face) {
        const std::filesystem::path candidates[2] = {assetFonts / kFontFiles[face],
                                                     std::filesystem::path(kSystemFontDirectory) / kFontFiles[face]};
        MappedFile& file = fontFiles_[static_cast<std::size_t>(face)];
        // The predicate does the opening: the search stops at the first path that opens, which
        // leaves `file` holding that font. The separate reasons are dropped because the message
        // below names both folders.
        const auto found =
            std::find_if(std::begin(candidates), std::end(candidates), [&](const std::filesystem::path& path) {
                std::string ignored;
                return file.Open(path, ignored);
            });
        if (found == std::end(candidates)) {
            error = std::string("font ") + kFontFiles[face] + " not found in " + assetFonts.string() + " or " +
                    kSystemFontDirectory + " (install fonts-dejavu-core and fonts-dejavu-extra)";
            return;
        }
        std::string atlasError;
        // A trial opening at size 12 reports a file that is not a font now, instead of at the
        // first text drawn.
        if (!GlyphAtlas::CanOpen(file.Bytes(), 12, atlasError)) {
            error = found->string() + " is not a usable font: " + atlasError;
            return;
        }
    }
    lines_.reserve(32);
    // The text's own outlines also take its fills when nothing is bold, so they are drawn in one call.
    outlineVertices_[0].reserve(6 * 512);
    outlineVertices_[1].reserve(6 * 256);
    // Six vertices make one glyph's quad, so this holds 256 glyphs before the vector has to grow.
    fillVertices_[0].reserve(6 * 256);
    fillVertices_[1].reserve(6 * 256);
    ok_ = true;
}

// The atlases go while SDL_ttf is still running and before the member destructors release the font
// files whose bytes they were created from.
TextRenderer::~TextRenderer() {
    atlases_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Must run before AtlasFor in each public call: a changed scale discards the atlases, and any
// atlas pointer fetched earlier would dangle.
void TextRenderer::FollowOutputScale() {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The smaller axis decides, and a scale of zero falls back to 1 so that later divisions by it
    // stay valid.
    const float scale = std::min(scaleX, scaleY) > 0.0f ? std::min(scaleX, scaleY) : 1.0f;
    if (std::fabs(scale - outputScale_) < 1e-4f) return;
    atlases_.clear();
    outputScale_ = scale;
}

// Finds or makes the atlas for a face, a whole pixel size and a whole outline width. Font size 33
// at output scale 1.5 is 49.5 and becomes 50 pixels; an outline thinner than half a pixel is still
// kept at 1. The pointer survives growth of the list, since the atlas is held by pointer, but not
// its eviction or a change of scale. Null means creation failed and was logged.
GlyphAtlas* TextRenderer::AtlasFor(engine::FontFace face, float fontSize, float outlineWidth) {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * outputScale_)));
    const int outlinePixels =
        outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * outputScale_))) : 0;
    ++uses_;
    for (KeptAtlas& kept : atlases_) {
        const GlyphAtlas& atlas = *kept.atlas;
        if (atlas.Face() == face && atlas.PixelSize() == pixelSize && atlas.OutlinePixels() == outlinePixels) {
            kept.lastUse = uses_;
            return kept.atlas.get();
        }
    }
    std::string error;
    auto atlas = GlyphAtlas::Create(renderer_, fontFiles_[face == engine::FontFace::Bold ? 0 : 1].Bytes(), face,
                                    pixelSize, outlinePixels, error);
    if (!atlas) {
        SDL_Log("%s", error.c_str());
        return nullptr;
    }
    // Authored sizes are few; a font size that is tweened would otherwise keep making atlases.
    if (atlases_.size() >= kMaxAtlases) {
        // Evicts the least recently used atlas. Draw holds the text's atlas while it asks for the
        // bold one; having just been stamped with the newest use, the first cannot be the one
        // evicted.
        atlases_.erase(std::min_element(atlases_.begin(), atlases_.end(),
                                        [](const KeptAtlas& a, const KeptAtlas& b) { return a.lastUse < b.lastUse; }));
    }
    atlases_.push_back(KeptAtlas{std::move(atlas), uses_});
    return atlases_.back().atlas.get();
}

// Null means that there is no second atlas: tags are off, the face is already bold, no <b> occurs,
// or creation failed. Bold runs then use the text's own atlas.
GlyphAtlas* TextRenderer::BoldAtlasFor(std::string_view text, bool richText, engine::FontFace face, float fontSize,
                                       float outlineWidth) {
    if (!richText || face == engine::FontFace::Bold || !HasBoldTag(text)) return nullptr;
    return AtlasFor(engine::FontFace::Bold, fontSize, outlineWidth);
}

// Fills `lines_` with byte ranges of `text` and their widths in atlas pixels, the unit
// `maxWidthPixels` is in too. There is at least one line, and a text ending in a line break gets
// an empty last one. Tags stay inside the ranges and add no width, so Draw has to read them again.
void TextRenderer::LayOut(std::string_view text, const GlyphAtlas& atlas, const GlyphAtlas* bold, bool richText,
                          bool wrap, float maxWidthPixels) {
    lines_.clear();
    const GlyphAtlas& boldAtlas = bold != nullptr ? *bold : atlas;
    std::size_t lineBegin = 0;
    std::size_t index = 0;
    int width = 0;
    char32_t previous = 0;
    std::size_t lastSpace = std::string_view::npos;
    int widthBeforeSpace = 0;
    int boldDepth = 0;
    // A wrap goes back to the last space: the tags after it are read again.
    int boldDepthAtSpace = 0;
    // Moves the reading position as well, so what followed the chosen break is measured afresh on
    // the new line. Bold depth is not reset, because a bold run may span lines.
    const auto startLine = [&](std::size_t begin) {
        lineBegin = begin;
        index = begin;
        width = 0;
        previous = 0;
        lastSpace = std::string_view::npos;
    };
    while (index < text.size()) {
        if (text[index] == '\n') {
            lines_.push_back(Line{lineBegin, index, index + 1, width});
            startLine(index + 1);
            continue;
        }
        if (richText && text[index] == '<') {
            const Tag tag = ReadTag(text, index);
            if (tag.length > 0) {
                index += tag.length;
                const bool wasBold = boldDepth > 0;
                FollowBold(tag, boldDepth);
                // No kerning across a change of atlas.
                if (bold != nullptr && wasBold != (boldDepth > 0)) previous = 0;
                continue;
            }
        }
        const GlyphAtlas& face = boldDepth > 0 ? boldAtlas : atlas;
        const std::size_t characterBegin = index;
        const char32_t character = Printable(engine::DecodeUtf8(text, index));
        if (character < U' ') continue;
        const AtlasGlyph* glyph = GlyphOrFallback(face, character);
        if (glyph == nullptr) continue;
        const int widened = width + (previous != 0 ? face.Kerning(previous, character) : 0) + glyph->advance;
        // A space never forces a break, and `width > 0` lets a first glyph stay on its line even
        // when it is wider than the limit; without that the loop would cut at the same character
        // forever.
        if (wrap && character != U' ' && width > 0 && static_cast<float>(widened) > maxWidthPixels) {
            if (lastSpace != std::string_view::npos) {
                // The line ends before the space, so a trailing space does not push centred text
                // aside. With a limit of 100, words 40 wide and spaces 10, the third word
                // overflows and the line closes after two words at 90, not 100.
                lines_.push_back(Line{lineBegin, lastSpace, lastSpace + 1, widthBeforeSpace});
                boldDepth = boldDepthAtSpace;
                startLine(lastSpace + 1);
            } else {
                // One word longer than the line: cut it.
                lines_.push_back(Line{lineBegin, characterBegin, characterBegin, width});
                startLine(characterBegin);
            }
            continue;
        }
        if (character == U' ') {
            // Tabs arrive here as spaces, so a line can break at one too; both are one byte long,
            // which makes lastSpace + 1 the next character.
            lastSpace = characterBegin;
            widthBeforeSpace = width;
            boldDepthAtSpace = boldDepth;
        }
        width = widened;
        previous = character;
    }
    lines_.push_back(Line{lineBegin, text.size(), text.size(), width});
}

// Adds two triangles for one glyph. `source` is in atlas pixels and becomes texture coordinates
// from 0 to 1: x 64 and width 32 in a 512-wide texture give 0.125 to 0.1875.
void TextRenderer::AppendQuad(std::vector<SDL_Vertex>& vertices, const SDL_Rect& source, float x, float y,
                              float unitsPerPixel, SDL_Color color, const GlyphAtlas& atlas) {
    const float width = static_cast<float>(source.w) * unitsPerPixel;
    const float height = static_cast<float>(source.h) * unitsPerPixel;
    const float textureWidth = static_cast<float>(atlas.TextureWidth());
    const float textureHeight = static_cast<float>(atlas.TextureHeight());
    const float u0 = static_cast<float>(source.x) / textureWidth;
    const float v0 = static_cast<float>(source.y) / textureHeight;
    const float u1 = static_cast<float>(source.x + source.w) / textureWidth;
    const float v1 = static_cast<float>(source.y + source.h) / textureHeight;
    const SDL_Vertex topLeft{{x, y}, color, {u0, v0}};
    const SDL_Vertex topRight{{x + width, y}, color, {u1, v0}};
    const SDL_Vertex bottomRight{{x + width, y + height}, color, {u1, v1}};
    const SDL_Vertex bottomLeft{{x, y + height}, color, {u0, v1}};
    vertices.insert(vertices.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

void TextRenderer::Draw(std::string_view text, engine::Rect rect, float fontSize, engine::FontFace face,
                        engine::TextAlign align, engine::Color color, float outlineWidth, engine::Color outlineColor,
                        bool richText, int maxVisible, float scale, bool shrinkToFit) {
    // Zero visible characters draw nothing, while a negative `maxVisible` means no limit.
    if (!ok_ || text.empty() || maxVisible == 0 || color.a <= 0.0f || fontSize <= 0.0f || scale <= 0.0f) return;
    FollowOutputScale();
    // A fully transparent outline counts as none, so such text shares the atlas of plain text.
    const bool outlined = outlineWidth > 0.0f && outlineColor.a > 0.0f;
    GlyphAtlas* atlas = AtlasFor(face, fontSize, outlined ? outlineWidth : 0.0f);
    if (atlas == nullptr) return;
    // Bold runs of a text in another face: the same pixel size and outline, so one scale serves both.
    const GlyphAtlas* bold = BoldAtlasFor(text, richText, face, fontSize, outlined ? outlineWidth : 0.0f);
    const GlyphAtlas* faces[2] = {atlas, bold != nullptr ? bold : atlas};

    // Divides by the rounded pixel size, so rounding does not alter the drawn size: font size 33
    // from a 50-pixel atlas gives 0.66 units a pixel. `scale` enters only here, so animating it
    // makes no new atlases.
    float unitsPerPixel = fontSize * scale / static_cast<float>(atlas->PixelSize());
    const float lineHeight = static_cast<float>(atlas->LineSkip()) * unitsPerPixel;
    // Wrapping needs room for nearly two lines: at a line height of 40 the rectangle must be at
    // least 76 high.
    const bool wrap = rect.w > 0.0f && rect.h >= 1.9f * lineHeight;
    LayOut(text, *atlas, bold, richText, wrap, rect.w / unitsPerPixel);
    if (shrinkToFit && !wrap && rect.w > 0.0f) {
        int widest = 0;
        for (const Line& line : lines_) widest = std::max(widest, line.width);
        const float width = static_cast<float>(widest) * unitsPerPixel;
        if (width > rect.w) unitsPerPixel *= std::max(engine::Text::kSmallestFit, rect.w / width);
    }

    // Full line steps between the lines plus one glyph height: three lines with a step of 24 and a
    // height of 22 make 70 pixels. The block is centred vertically in the rectangle.
    const float blockHeight =
        static_cast<float>((static_cast<int>(lines_.size()) - 1) * atlas->LineSkip() + atlas->Height()) * unitsPerPixel;
    const float top = rect.y + (rect.h - blockHeight) * 0.5f;
    // Rounds to whole output pixels and back to canvas units: at scale 1.5, 10.5 is 15.75 pixels,
    // becomes 16 and returns as about 10.67.
    const auto snap = [this](float value) { return std::round(value * outputScale_) / outputScale_; };

    const SDL_Color baseColor = ToSdl(color);
    // The outline's alpha is multiplied by the text's, so both fade together.
    const SDL_Color edgeColor = ToSdl(outlineColor.WithAlpha(outlineColor.a * color.a));
    SDL_Color colorStack[kMaxColorDepth];
    int colorDepth = 0;
    // Colour tags nested deeper than the stack are only counted, so that their closing tags do not
    // pop colours that belong to outer tags.
    int pushedBeyondStack = 0;
    // The layout used the whole text, so words revealed gradually do not jump between lines or
    // shift as the count grows.
    int visibleLeft = maxVisible < 0 ? INT_MAX : maxVisible;
    int boldDepth = 0;

    for (std::vector<SDL_Vertex>& list : outlineVertices_) list.clear();
    for (std::vector<SDL_Vertex>& list : fillVertices_) list.clear();
    for (std::size_t lineIndex = 0; lineIndex < lines_.size() && visibleLeft > 0; ++lineIndex) {
        const Line& line = lines_[lineIndex];
        const float lineWidth = static_cast<float>(line.width) * unitsPerPixel;
        float x = rect.x;
        if (align == engine::TextAlign::Center) x += (rect.w - lineWidth) * 0.5f;
        if (align == engine::TextAlign::Right) x += rect.w - lineWidth;
        x = snap(x);
        const float baseline =
            snap(top +
                 static_cast<float>(static_cast<int>(lineIndex) * atlas->LineSkip() + atlas->Ascent()) * unitsPerPixel);
        // Kept in whole atlas pixels, as in LayOut, so the pen ends at the width the line was
        // aligned by.
        int pen = 0;
        char32_t previous = 0;
        std::size_t index = line.begin;
        while (index < line.end && visibleLeft > 0) {
            if (richText && text[index] == '<') {
                const Tag tag = ReadTag(text, index);
                if (tag.length > 0) {
                    index += tag.length;
                    if (tag.kind == Tag::Kind::PushColor) {
                        const SDL_Color current = colorDepth > 0 ? colorStack[colorDepth - 1] : baseColor;
                        if (colorDepth < kMaxColorDepth) {
                            colorStack[colorDepth++] =
                                tag.hasColor ? ToSdl(tag.color.WithAlpha(tag.color.a * color.a)) : current;
                        } else {
                            ++pushedBeyondStack;
                        }
                    } else if (tag.kind == Tag::Kind::PopColor) {
                        if (pushedBeyondStack > 0) {
                            --pushedBeyondStack;
                        } else if (colorDepth > 0) {
                            --colorDepth;
                        }
                    } else {
                        const bool wasBold = boldDepth > 0;
                        FollowBold(tag, boldDepth);
                        if (bold != nullptr && wasBold != (boldDepth > 0)) previous = 0;
                    }
                    continue;
                }
            }
            const char32_t character = Printable(engine::DecodeUtf8(text, index));
            if (character < U' ') continue;
            // Counted before the glyph lookup, so a character without any glyph still uses up one;
            // tags and control characters do not.
            --visibleLeft;
            // Slot 1 holds the bold runs only when they use an atlas of their own.
            const std::size_t slot = boldDepth > 0 && bold != nullptr ? 1 : 0;
            const GlyphAtlas& glyphs = *faces[slot];
            const AtlasGlyph* glyph = GlyphOrFallback(glyphs, character);
            if (glyph == nullptr) continue;
            if (previous != 0) pen += glyphs.Kerning(previous, character);
            const float penX = x + static_cast<float>(pen) * unitsPerPixel;
            const SDL_Color fillColor = colorDepth > 0 ? colorStack[colorDepth - 1] : baseColor;
            // A glyph without a fill image adds no quad, but the pen still advances below. A
            // transparent fill leaves the outline in place.
            if (glyph->fill.w > 0 && fillColor.a > 0) {
                AppendQuad(fillVertices_[slot], glyph->fill, penX + static_cast<float>(glyph->fillLeft) * unitsPerPixel,
                           baseline + static_cast<float>(glyph->fillTop) * unitsPerPixel, unitsPerPixel, fillColor,
                           glyphs);
            }
            if (outlined && glyph->outline.w > 0) {
                AppendQuad(outlineVertices_[slot], glyph->outline,
                           penX + static_cast<float>(glyph->outlineLeft) * unitsPerPixel,
                           baseline + static_cast<float>(glyph->outlineTop) * unitsPerPixel, unitsPerPixel, edgeColor,
                           glyphs);
            }
            pen += glyph->advance;
            previous = character;
        }
        // The space or line break between two lines counts as a character too.
        if (line.next > line.end) --visibleLeft;
    }
    // Must come before the merge below, which appends the fills to the first outline list.
    if (probe_ != nullptr) probe_->TextLaidOut(fillVertices_, outlineVertices_);
    // Outlines first, so every letter lies on top of every outline: with one atlas that is one call.
    const auto submit = [this](const std::vector<SDL_Vertex>& vertices, const GlyphAtlas& from) {
        if (vertices.empty()) return;
        // With a recorder set, the triangles go to it instead of the renderer.
        if (recorder_ != nullptr) {
            recorder_->Geometry(from.Texture(), SDL_BLENDMODE_BLEND, vertices);
            return;
        }
        SDL_RenderGeometry(renderer_, from.Texture(), vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    };
    if (outlineVertices_[1].empty() && fillVertices_[1].empty()) {
        // Triangles within one call are drawn in order, so appending the fills keeps them above
        // the outlines.
        outlineVertices_[0].insert(outlineVertices_[0].end(), fillVertices_[0].begin(), fillVertices_[0].end());
        submit(outlineVertices_[0], *atlas);
        return;
    }
    // One call takes one texture, so two atlases need up to four calls; finishing both outline
    // lists first keeps a bold outline from covering a neighbouring plain letter.
    submit(outlineVertices_[0], *atlas);
    submit(outlineVertices_[1], *faces[1]);
    submit(fillVertices_[0], *atlas);
    submit(fillVertices_[1], *faces[1]);
}

// Width of the widest line in canvas units, without wrapping, outline or Draw's `scale`: 100
// pixels from a 50-pixel atlas at font size 33 measure 66. Tags are always read as tags here, so
// the result matches a Draw with `richText` on. It refills `lines_`, replacing the previous
// layout.
float TextRenderer::MeasureWidth(std::string_view text, float fontSize, engine::FontFace face) {
    if (!ok_ || text.empty() || fontSize <= 0.0f) return 0.0f;
    FollowOutputScale();
    const GlyphAtlas* atlas = AtlasFor(face, fontSize, 0.0f);
    if (atlas == nullptr) return 0.0f;
    LayOut(text, *atlas, BoldAtlasFor(text, true, face, fontSize, 0.0f), true, false, 0.0f);
    int widest = 0;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    return static_cast<float>(widest) * fontSize / static_cast<float>(atlas->PixelSize());
}

}  // namespace tarvokan::app
