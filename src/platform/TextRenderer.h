#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GlyphAtlas.h"
#include "platform/MappedFile.h"
#include "engine/Color.h"
#include "engine/Widget.h"

namespace tarvokan::app {

class FrameComposer;

// Told of each text's glyph quads (six vertices each, in canvas units, the letter's colour) just before
// they are drawn, so the layout check can read what lies behind them. Slot 0 is the text's own face,
// slot 1 its bold runs when they come from another atlas.
class TextProbe {
public:
    virtual void TextLaidOut(std::span<const std::vector<SDL_Vertex>> fills,
                             std::span<const std::vector<SDL_Vertex>> outlines) = 0;

protected:
    ~TextProbe() = default;
};

// Draws strings from glyph atlases as textured quads out of one reused vertex buffer: counting numbers
// and letter-by-letter reveals change their strings every frame, so no string ever gets a texture of
// its own. Atlases are made on the first use of a (face, pixel size, outline) and kept (up to a few
// dozen, after which the one unused longest goes); their pixel size follows the output scale so text
// stays crisp in any window, and a change of scale (a resize) starts them afresh.
class TextRenderer {
public:
    // Loads both faces; on failure `error` names the missing font and where it was looked for.
    TextRenderer(SDL_Renderer* renderer, std::string& error);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    // Destroy before the renderer: the atlases are its textures.
    ~TextRenderer();

    bool Ok() const { return ok_; }

    // Draws `text` inside `rect` with the alignment, the block of lines centred vertically, the outline
    // (when outlineWidth > 0) under the letters. With richText, <color=#rrggbb[aa]> ... </color> colours
    // runs, <b> ... </b> sets runs in the bold face (same size and outline; a bold text is unchanged) and
    // other known tags (<size=..>, <i>, ...) are skipped. maxVisible < 0 shows every character,
    // otherwise that many (tags not counted). A text with room for two lines or more wraps at spaces to
    // the rect's width; line breaks are decided on the whole text so a reveal never reflows. `scale`
    // grows the glyphs from the same atlas (scale punches would otherwise make an atlas per frame);
    // with shrinkToFit a single line too wide for the rect is drawn smaller (see engine::Text).
    void Draw(std::string_view text, engine::Rect rect, float fontSize, engine::FontFace face, engine::TextAlign align,
              engine::Color color, float outlineWidth, engine::Color outlineColor, bool richText, int maxVisible,
              float scale = 1.0f, bool shrinkToFit = false);
    // The widest line, in canvas units, rich-text tags read (bold runs measured bold).
    float MeasureWidth(std::string_view text, float fontSize, engine::FontFace face);

    int AtlasCount() const { return static_cast<int>(atlases_.size()); }
    // Null (the normal frame) tells no one.
    void SetProbe(TextProbe* probe) { probe_ = probe; }
    // Hands every draw to `composer` instead of the renderer (null: draw again).
    void RecordInto(FrameComposer* composer) { recorder_ = composer; }

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        // Where the next line starts: after the break character, or at `end` for a cut word.
        std::size_t next = 0;
        int width = 0;
    };

    struct KeptAtlas {
        std::unique_ptr<GlyphAtlas> atlas;
        std::uint64_t lastUse = 0;
    };

    GlyphAtlas* AtlasFor(engine::FontFace face, float fontSize, float outlineWidth);
    // The atlas for the text's bold runs when they need one of their own, else null.
    GlyphAtlas* BoldAtlasFor(std::string_view text, bool richText, engine::FontFace face, float fontSize,
                             float outlineWidth);
    void FollowOutputScale();
    // Bold runs are measured in `bold` when it is given, otherwise in `atlas`.
    void LayOut(std::string_view text, const GlyphAtlas& atlas, const GlyphAtlas* bold, bool richText, bool wrap,
                float maxWidthPixels);
    void AppendQuad(std::vector<SDL_Vertex>& vertices, const SDL_Rect& source, float x, float y, float unitsPerPixel,
                    SDL_Color color, const GlyphAtlas& atlas);

    SDL_Renderer* renderer_;
    bool ok_ = false;
    bool ttfStarted_ = false;
    // Bold, then Condensed: mapped, not read, so the fonts cost no heap between atlases.
    std::array<MappedFile, 2> fontFiles_;
    std::vector<KeptAtlas> atlases_;
    std::uint64_t uses_ = 0;
    float outputScale_ = 1.0f;
    TextProbe* probe_ = nullptr;
    FrameComposer* recorder_ = nullptr;

    // Scratch reused by every call.
    std::vector<Line> lines_;
    // [0] the text's own face, [1] its bold runs when they come from another atlas.
    std::array<std::vector<SDL_Vertex>, 2> outlineVertices_;
    std::array<std::vector<SDL_Vertex>, 2> fillVertices_;
};

}  // namespace tarvokan::app
