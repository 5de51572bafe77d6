#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/Widget.h"

namespace tarvokan::app {

// Where one glyph lies in the atlas texture and how it stands on the pen, in atlas pixels. `left` runs
// from the pen to the bitmap's left edge, `top` from the baseline to its top edge (negative is above).
struct AtlasGlyph {
    SDL_Rect fill{};
    int fillLeft = 0;
    int fillTop = 0;
    SDL_Rect outline{};
    int outlineLeft = 0;
    int outlineTop = 0;
    int advance = 0;
};

// Every glyph the game prints for one font face, pixel size and outline width, rendered once with
// SDL_ttf and packed into one texture. With an outline the atlas holds both the plain glyphs and their
// outlines, so an outlined string is still a single draw.
class GlyphAtlas {
public:
    // Printable ASCII and the few symbols the game uses.
    static std::span<const char32_t> Characters();

    // Whether a font file opens at this size, without building an atlas: the check at start-up, so a
    // bad font is named at once while the atlases wait for the first text drawn.
    static bool CanOpen(std::span<const unsigned char> fontFile, int pixelSize, std::string& error);
    // fontFile must outlive the call only; the atlas keeps no font open.
    static std::unique_ptr<GlyphAtlas> Create(SDL_Renderer* renderer, std::span<const unsigned char> fontFile,
                                              engine::FontFace face, int pixelSize, int outlinePixels,
                                              std::string& error);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // Null for a character the atlas does not hold (or the font lacks).
    const AtlasGlyph* Find(char32_t character) const;
    // Extra advance between two printable ASCII characters; 0 for any other pair.
    int Kerning(char32_t left, char32_t right) const;

    engine::FontFace Face() const { return face_; }
    int PixelSize() const { return pixelSize_; }
    int OutlinePixels() const { return outlinePixels_; }
    int Ascent() const { return ascent_; }
    int Height() const { return height_; }
    int LineSkip() const { return lineSkip_; }
    SDL_Texture* Texture() const { return texture_; }
    int TextureWidth() const { return textureWidth_; }
    int TextureHeight() const { return textureHeight_; }

private:
    static constexpr int kAsciiFirst = 32;
    static constexpr int kAsciiCount = 95;
    static constexpr int kMaxGlyphs = 104;

    GlyphAtlas() = default;
    static int IndexOf(char32_t character);

    engine::FontFace face_ = engine::FontFace::Bold;
    int pixelSize_ = 0;
    int outlinePixels_ = 0;
    int ascent_ = 0;
    int height_ = 0;
    int lineSkip_ = 0;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::array<AtlasGlyph, kMaxGlyphs> glyphs_{};
    std::array<bool, kMaxGlyphs> present_{};
    std::array<std::int8_t, kAsciiCount * kAsciiCount> kerning_{};
};

}  // namespace tarvokan::app
