/*
 * Renders a fixed list of characters from one font, trims each bitmap to its covered pixels and
 * packs them into a single texture that later lookups point into. A character's position in that
 * list is also its slot in the atlas's arrays, so the list, the index lookup and the building loop
 * must agree on one order. Building goes in steps that feed each other: render and measure, read
 * kerning, choose places, then copy the pixels and upload them. A failure to open a font or to
 * make the sheet or texture gives back null with a message; a single glyph that fails is just left
 * out.
 */
#include "platform/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tarvokan::app {

namespace {

// × for multipliers, … for cut names, and a few marks for labels.
constexpr char32_t kSymbols[] = {U'\u00D7', U'\u2026', U'\u2022', U'\u2192', U'\u2713', U'\u2605', U'\u00B0'};

// The order here is the one IndexOf counts in: the 95 ASCII characters from the space on, then the
// symbols in the order of kSymbols. Changing one without the other would make Find return another
// character's glyph.
constexpr std::array<char32_t, 95 + std::size(kSymbols)> MakeCharacters() {
    std::array<char32_t, 95 + std::size(kSymbols)> characters{};
    for (int i = 0; i < 95; ++i) characters[static_cast<std::size_t>(i)] = static_cast<char32_t>(32 + i);
    for (std::size_t i = 0; i < std::size(kSymbols); ++i) characters[95 + i] = kSymbols[i];
    return characters;
}

constexpr auto kCharacters = MakeCharacters();

// Padding between packed glyphs keeps linear filtering from sampling a neighbour.
constexpr int kPadding = 2;

// Handles must be gone before SDL_ttf is shut down, since closing a font needs the library still
// running.
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceFreer>;

// The font reads from the caller's bytes for as long as it is open, so they must outlive the
// handle. Passing 1 hands the stream to SDL_ttf, which closes it with the font and also when
// opening fails, so nothing is left to free here.
FontHandle OpenFont(std::span<const unsigned char> file, int pixelSize) {
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (stream == nullptr) return nullptr;
    FontHandle font(TTF_OpenFontRW(stream, 1, pixelSize));
    if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return font;
}

// The smallest rectangle holding every pixel with some coverage; empty for a blank glyph.
SDL_Rect CoveredArea(SDL_Surface* surface) {
    // The edges start inside out, left at the width and right at -1, so a bitmap without coverage
    // leaves right below left and is told apart at the end.
    int left = surface->w;
    int top = surface->h;
    int right = -1;
    int bottom = -1;
    SDL_LockSurface(surface);
    const Uint32 alphaMask = surface->format->Amask;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows. Reading whole
        // Uint32 pixels needs a 32-bit surface, which SDL_ttf's blended rendering gives.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & alphaMask) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    SDL_UnlockSurface(surface);
    if (right < left) return SDL_Rect{0, 0, 0, 0};
    // Both edges are inclusive, hence the + 1: columns 3 to 7 make a width of 5.
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// One bitmap waiting to be packed: the rendered glyph and the part of it to keep.
struct Pending {
    SurfaceHandle surface;
    SDL_Rect area{};
    // Points at a rectangle inside the atlas's own glyph array. The atlas sits on the heap and the
    // array never resizes, so the pointer holds until packing writes the position through it.
    SDL_Rect* placed = nullptr;
};

}  // namespace

std::span<const char32_t> GlyphAtlas::Characters() { return kCharacters; }

// 'A' is 65 and gives 33; the first symbol gives 95. Anything else gives -1, which callers must
// test before indexing.
int GlyphAtlas::IndexOf(char32_t character) {
    if (character >= kAsciiFirst && character < static_cast<char32_t>(kAsciiFirst + kAsciiCount)) {
        return static_cast<int>(character) - kAsciiFirst;
    }
    for (std::size_t i = 0; i < std::size(kSymbols); ++i) {
        if (kSymbols[i] == character) return kAsciiCount + static_cast<int>(i);
    }
    return -1;
}

const AtlasGlyph* GlyphAtlas::Find(char32_t character) const {
    const int index = IndexOf(character);
    // A listed character can still be missing, when the font lacks it or its rendering failed;
    // present_ records that.
    if (index < 0 || !present_[static_cast<std::size_t>(index)]) return nullptr;
    return &glyphs_[static_cast<std::size_t>(index)];
}

int GlyphAtlas::Kerning(char32_t left, char32_t right) const {
    const int a = IndexOf(left);
    const int b = IndexOf(right);
    if (a < 0 || b < 0 || a >= kAsciiCount || b >= kAsciiCount) return 0;
    // The left character picks the row: 'A' then 'V' is 33 * 95 + 54 = 3189.
    return kerning_[static_cast<std::size_t>(a * kAsciiCount + b)];
}

GlyphAtlas::~GlyphAtlas() {
    // The texture belongs to its renderer, so the atlas has to be destroyed first. It is null when
    // Create gave up before the upload.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool GlyphAtlas::CanOpen(std::span<const unsigned char> fontFile, int pixelSize, std::string& error) {
    // The font is closed again as soon as the test is done, and error is written only on failure.
    if (OpenFont(fontFile, pixelSize)) return true;
    error = std::string("cannot open font at size ") + std::to_string(pixelSize) + ": " + TTF_GetError();
    return false;
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::Create(SDL_Renderer* renderer, std::span<const unsigned char> fontFile,
                                               engine::FontFace face, int pixelSize, int outlinePixels,
                                               std::string& error) {
    static_assert(kCharacters.size() <= kMaxGlyphs);
    FontHandle font = OpenFont(fontFile, pixelSize);
    // The outline is a setting of the whole font, so a second handle carries it and the first
    // keeps giving plain bitmaps, metrics and kerning.
    FontHandle outlineFont = outlinePixels > 0 ? OpenFont(fontFile, pixelSize) : nullptr;
    if (!font || (outlinePixels > 0 && !outlineFont)) {
        error = std::string("cannot open font at size ") + std::to_string(pixelSize) + ": " + TTF_GetError();
        return nullptr;
    }
    if (outlineFont) TTF_SetFontOutline(outlineFont.get(), outlinePixels);

    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->face_ = face;
    atlas->pixelSize_ = pixelSize;
    atlas->outlinePixels_ = outlinePixels;
    atlas->ascent_ = TTF_FontAscent(font.get());
    atlas->height_ = TTF_FontHeight(font.get());
    atlas->lineSkip_ = TTF_FontLineSkip(font.get());

    // SDL_ttf draws a glyph with its pen at x = max(0, -minx) and its baseline at the font's ascent; an
    // outlined glyph comes out shifted by the outline width, which the offsets take back.
    const SDL_Color white{255, 255, 255, 255};
    std::vector<Pending> pending;
    pending.reserve(kCharacters.size() * 2);
    for (std::size_t i = 0; i < kCharacters.size(); ++i) {
        const char32_t character = kCharacters[i];
        // Without this test a missing character would be drawn as the font's placeholder shape and
        // count as present.
        if (!TTF_GlyphIsProvided32(font.get(), character)) continue;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font.get(), character, &minX, &maxX, &minY, &maxY, &advance) != 0) continue;
        SurfaceHandle plain(TTF_RenderGlyph32_Blended(font.get(), character, white));
        if (!plain) continue;
        AtlasGlyph& glyph = atlas->glyphs_[i];
        atlas->present_[i] = true;
        glyph.advance = advance;
        const SDL_Rect plainArea = CoveredArea(plain.get());
        // With minX = -2 the pen stands at column 2 of the bitmap; ink from column 0 then gives 0
        // - 2 = -2, two pixels left of the pen.
        glyph.fillLeft = plainArea.x - std::max(0, -minX);
        glyph.fillTop = plainArea.y - atlas->ascent_;
        glyph.fill = SDL_Rect{0, 0, plainArea.w, plainArea.h};
        // A space has no ink: it stays present with its advance but takes no room in the texture.
        // The area is measured before the surface is moved away.
        if (plainArea.w > 0) pending.push_back(Pending{std::move(plain), plainArea, &glyph.fill});
        if (!outlineFont) continue;
        SurfaceHandle outlined(TTF_RenderGlyph32_Blended(outlineFont.get(), character, white));
        // The plain glyph stays usable here, with an empty outline rectangle.
        if (!outlined) continue;
        int outlineMinX = 0;
        // Only the left bearing is wanted. The advance already stored came from the plain font, so
        // overwriting the local does not widen outlined text.
        TTF_GlyphMetrics32(outlineFont.get(), character, &outlineMinX, &maxX, &minY, &maxY, &advance);
        const SDL_Rect outlineArea = CoveredArea(outlined.get());
        glyph.outlineLeft = outlineArea.x - std::max(0, -outlineMinX) - outlinePixels;
        glyph.outlineTop = outlineArea.y - atlas->ascent_ - outlinePixels;
        glyph.outline = SDL_Rect{0, 0, outlineArea.w, outlineArea.h};
        if (outlineArea.w > 0) pending.push_back(Pending{std::move(outlined), outlineArea, &glyph.outline});
    }

    for (int a = 0; a < kAsciiCount; ++a) {
        for (int b = 0; b < kAsciiCount; ++b) {
            const int kerning = TTF_GetFontKerningSizeGlyphs32(font.get(), static_cast<Uint32>(kAsciiFirst + a),
                                                               static_cast<Uint32>(kAsciiFirst + b));
            // Clamped to fit the signed byte each pair is stored in.
            atlas->kerning_[static_cast<std::size_t>(a * kAsciiCount + b)] =
                static_cast<std::int8_t>(std::clamp(kerning, -127, 127));
        }
    }

    // Shelf packing, tallest first, into the narrowest power-of-two width that keeps the atlas squarish.
    std::vector<std::size_t> order(pending.size());
    // Indices are sorted instead of the items, so the surfaces stay where they are.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return pending[x].area.h > pending[y].area.h; });
    long long area = 0;
    for (const Pending& item : pending)
        area += static_cast<long long>(item.area.w + kPadding) * (item.area.h + kPadding);
    // Padded areas adding up to 100000 pass 128 and 256 (65536) and stop at 512. The height is not
    // fixed yet, so space wasted on the shelves only makes the sheet taller.
    int width = 128;
    while (static_cast<long long>(width) * width < area && width < 4096) width *= 2;
    int x = kPadding;
    int y = kPadding;
    int shelfHeight = 0;
    for (const std::size_t index : order) {
        Pending& item = pending[index];
        // At width 128, a 30 pixel glyph at x = 100 would need 132, so it opens a new shelf below
        // the tallest glyph of the last one.
        if (x + item.area.w + kPadding > width) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        item.placed->x = x;
        item.placed->y = y;
        x += item.area.w + kPadding;
        shelfHeight = std::max(shelfHeight, item.area.h);
    }
    // With nothing to pack this is 2 + 0 + 2 = 4, still a valid surface size.
    const int height = std::max(y + shelfHeight + kPadding, 1);

    SurfaceHandle sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sheet) {
        error = std::string("cannot create glyph atlas surface: ") + SDL_GetError();
        return nullptr;
    }
    // Transparent white, so filtered edges do not darken towards black.
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 0));
    for (Pending& item : pending) {
        // Copies colour and alpha as they are instead of blending them with the sheet.
        SDL_SetSurfaceBlendMode(item.surface.get(), SDL_BLENDMODE_NONE);
        // SDL_BlitSurface may write the clipped rectangle back, so it gets a copy and the glyph's
        // own rectangle stays intact.
        SDL_Rect target = *item.placed;
        SDL_BlitSurface(item.surface.get(), &item.area, sheet.get(), &target);
    }
    // The upload copies the pixels, so the sheet can be freed on return.
    atlas->texture_ = SDL_CreateTextureFromSurface(renderer, sheet.get());
    if (atlas->texture_ == nullptr) {
        error = std::string("cannot create glyph atlas texture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(atlas->texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas->texture_, SDL_ScaleModeLinear);
    atlas->textureWidth_ = width;
    atlas->textureHeight_ = height;
    return atlas;
}

}  // namespace tarvokan::app
