#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace tarvokan::app {

// Keeps the window's frame in a texture of its own and redraws into it only where this frame's
// drawing differs from the last one's, then copies it onto the window. A window's back buffer holds
// nothing after a present, so without this every frame is drawn whole; with software GL that is most
// of what a still gym costs.
//
// The painter and the text hand their draw calls here instead of to the renderer (Painter::RecordInto,
// TextRenderer::RecordInto). At the end of the frame the calls are compared with the last frame's, one
// by one and triangle by triangle; every triangle that moved, changed or came or went marks the output
// pixels under its box (and a margin) dirty, in tiles. Each dirty rectangle is cleared and every
// triangle that can reach it is drawn again in the original order under a scissor of exactly those
// pixels, so each pixel gets the same draws as in a whole frame and the picture is identical to drawing
// everything. A frame is drawn whole when there is no earlier one to build on, the window's mapping,
// the background or a texture it copies changed, the clip of a rectangle cannot be put on the very
// pixels wanted (a canvas drawn larger than 1:1), or more of the picture changed than a partial frame
// saves: then straight onto the window as without composing, and the next frame that changes little
// is drawn whole into the texture to build on again.
class FrameComposer {
public:
    explicit FrameComposer(SDL_Renderer* renderer);
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // What the painter and the text hand over instead of drawing, in canvas units: the clear that
    // starts a frame, a clip (null: none), triangles (no indices) and a filled rectangle.
    void Clear(SDL_Color color);
    void SetClip(const SDL_Rect* rect);
    void Geometry(SDL_Texture* texture, SDL_BlendMode mode, std::span<const SDL_Vertex> triangles);
    void FillRect(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode mode);
    // A texture of the output's size copied texel for pixel over the whole output, unclipped (the
    // room's still part, see CopyOutputTexture).
    void CopyOutput(SDL_Texture* texture);
    // A texture that frames use was drawn anew: the next frame is drawn whole.
    void TextureChanged() { forceWhole_ = true; }

    // Draws what was handed over since the last Clear onto the window.
    void EndFrame();

    // Since construction: frames ended, of them those drawn whole, and the output pixels redrawn in
    // all (whole frames included), against the output pixels of every frame.
    long Frames() const { return frames_; }
    long WholeFrames() const { return wholeFrames_; }
    double RedrawnShare() const;
    // The dirty rectangles of the last frame, in output pixels (empty after a whole frame).
    std::span<const SDL_Rect> LastDirty() const { return dirty_; }

private:
    struct Box {
        float x0 = 0.0f;  // canvas units
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        bool Overlaps(const Box& other) const {
            return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
        }
    };
    struct Item {
        enum class Kind : std::uint8_t { Geometry, FillRect, CopyOutput };
        Kind kind = Kind::Geometry;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_Texture* texture = nullptr;
        bool clipped = false;
        SDL_Rect clip{};     // canvas units
        SDL_FRect rect{};    // FillRect only, canvas units
        SDL_Color color{};   // FillRect only
        int begin = 0;       // vertices [begin, end) of the frame; triangle t has box begin / 3 + t
        int end = 0;
        int boxBegin = 0;    // boxes [boxBegin, boxEnd)
        int boxEnd = 0;
        Box bounds{};        // of all its boxes
        bool SameStateAs(const Item& other) const;
    };
    struct Frame {
        SDL_Color background{};
        bool cleared = false;
        bool clipped = false;  // the clip in force for the next item
        SDL_Rect clip{};
        std::vector<Item> items;
        std::vector<SDL_Vertex> vertices;
        std::vector<Box> boxes;
        std::vector<std::uint32_t> hashes;  // of each box's triangle (0 for other draws), to compare fast
        void Reset();
    };
    struct Mapping {
        int outputWidth = 0;   // output pixels
        int outputHeight = 0;  // output pixels
        int logicalWidth = 0;  // canvas units
        int logicalHeight = 0;
        SDL_Rect viewport{};   // canvas units
        float scaleX = 1.0f;   // output pixels per canvas unit
        float scaleY = 1.0f;
        bool SameAs(const Mapping& other) const;
    };

    Mapping CurrentMapping() const;
    bool EnsureTexture(const Mapping& mapping);
    // Marks the tiles under `box` (canvas units) dirty.
    void Mark(const Box& box);
    void MarkItem(const Frame& frame, const Item& item);
    void MarkChanges();
    // Turns the dirty tiles into rectangles (at most kJoinedRectangles, joined); false when there are
    // too many to be worth it.
    bool CollectDirty();
    // The canvas rectangle whose clip SDL puts on exactly these output pixels; false when there is none.
    bool ClipFor(const SDL_Rect& pixels, SDL_Rect& canvas) const;
    // The output pixels SDL clips to for a canvas rectangle. SDL puts a clip on the output as if the
    // canvas began at the output's corner, wherever the letterbox puts the canvas.
    SDL_Rect PixelsOf(const SDL_Rect& canvas) const;
    void DrawItem(const Item& item, std::span<const SDL_Vertex> vertices);
    // A CopyOutput item onto these output pixels only.
    void CopyOutputOnto(SDL_Texture* texture, const SDL_Rect& pixels);
    void DrawWhole();
    bool DrawDirty();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    Frame current_;
    Frame previous_;
    bool previousListed_ = false;  // previous_ holds the last frame's draws
    bool textureValid_ = false;    // the texture holds the last frame's pixels
    bool forceWhole_ = false;
    Mapping mapping_{};

    // The dirty tiles of this frame over the output, kTile output pixels square.
    static constexpr int kTile = 16;
    float offsetX_ = 0.0f;  // output pixels from the output's corner to the canvas's
    float offsetY_ = 0.0f;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    std::vector<std::uint8_t> tiles_;
    std::vector<SDL_Rect> dirty_;      // output pixels
    std::vector<int> runStart_;        // scratch for CollectDirty: the open rectangle of each run
    std::vector<SDL_Vertex> scratch_;  // the triangles of an item that reach one rectangle

    long frames_ = 0;
    long wholeFrames_ = 0;
    double redrawnPixels_ = 0.0;
    double framePixels_ = 0.0;
};

}  // namespace tarvokan::app
