#include "platform/FrameComposer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/OutputTexture.h"

namespace tarvokan::app {

namespace {

// Pixels a triangle may reach past its box: the edge pixel whose centre it covers, and a spare.
constexpr int kMarginPixels = 2;
// More rectangles than this cost more in passes over the frame than drawing it whole.
constexpr std::size_t kMostRectangles = 96;
// Each rectangle is a pass over the frame's draws with a scissor of its own; past this many the
// nearest are joined, trading pixels for passes.
constexpr std::size_t kJoinedRectangles = 8;
// Past this share of the output changed, a frame is drawn whole straight onto the window, which with
// software GL then costs no more than the partial frame would (an idle gym: one dinosaur changes a tenth
// of the output, ten of them about a quarter).
constexpr double kMostChangedShare = 0.4;

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Most triangles compared are the same: word by word, inline, is cheaper than a call to memcmp.
bool SameTriangle(const SDL_Vertex* a, const SDL_Vertex* b) {
    static_assert(sizeof(SDL_Vertex) * 3 % sizeof(std::uint32_t) == 0);
    std::uint32_t wordsA[3 * sizeof(SDL_Vertex) / sizeof(std::uint32_t)];
    std::uint32_t wordsB[3 * sizeof(SDL_Vertex) / sizeof(std::uint32_t)];
    std::memcpy(wordsA, a, sizeof wordsA);
    std::memcpy(wordsB, b, sizeof wordsB);
    std::uint32_t differ = 0;
    for (std::size_t i = 0; i < std::size(wordsA); ++i) differ |= wordsA[i] ^ wordsB[i];
    return differ == 0;
}

std::uint32_t HashTriangle(const SDL_Vertex* triangle) {
    std::uint32_t words[3 * sizeof(SDL_Vertex) / sizeof(std::uint32_t)];
    std::memcpy(words, triangle, sizeof words);
    std::uint32_t hash = 2166136261u;
    for (const std::uint32_t word : words) hash = (hash ^ word) * 16777619u;
    return hash;
}

long Area(const SDL_Rect& rect) { return static_cast<long>(rect.w) * static_cast<long>(rect.h); }

}  // namespace

bool FrameComposer::Item::SameStateAs(const Item& other) const {
    if (kind != other.kind || mode != other.mode || texture != other.texture || clipped != other.clipped) return false;
    if (clipped && !SDL_RectEquals(&clip, &other.clip)) return false;
    if (kind == Kind::FillRect) {
        return SameColor(color, other.color) && rect.x == other.rect.x && rect.y == other.rect.y &&
               rect.w == other.rect.w && rect.h == other.rect.h;
    }
    return true;
}

void FrameComposer::Frame::Reset() {
    cleared = false;
    clipped = false;
    items.clear();
    vertices.clear();
    boxes.clear();
    hashes.clear();
}

bool FrameComposer::Mapping::SameAs(const Mapping& other) const {
    return outputWidth == other.outputWidth && outputHeight == other.outputHeight &&
           logicalWidth == other.logicalWidth && logicalHeight == other.logicalHeight &&
           SDL_RectEquals(&viewport, &other.viewport) && scaleX == other.scaleX && scaleY == other.scaleY;
}

FrameComposer::FrameComposer(SDL_Renderer* renderer) : renderer_(renderer) {
    for (Frame* frame : {&current_, &previous_}) {
        frame->items.reserve(1024);
        frame->vertices.reserve(32768);
        frame->boxes.reserve(16384);
        frame->hashes.reserve(16384);
    }
    dirty_.reserve(kMostRectangles + 1);
    scratch_.reserve(32768);
}

FrameComposer::~FrameComposer() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void FrameComposer::Clear(SDL_Color color) {
    current_.Reset();
    current_.background = color;
    current_.cleared = true;
}

void FrameComposer::SetClip(const SDL_Rect* rect) {
    current_.clipped = rect != nullptr;
    if (rect != nullptr) current_.clip = *rect;
}

void FrameComposer::Geometry(SDL_Texture* texture, SDL_BlendMode mode, std::span<const SDL_Vertex> triangles) {
    Item item;
    item.kind = Item::Kind::Geometry;
    item.mode = mode;
    item.texture = texture;
    item.clipped = current_.clipped;
    item.clip = current_.clip;
    item.begin = static_cast<int>(current_.vertices.size());
    item.boxBegin = static_cast<int>(current_.boxes.size());
    current_.vertices.insert(current_.vertices.end(), triangles.begin(), triangles.end());
    item.end = static_cast<int>(current_.vertices.size());
    Box bounds{1e30f, 1e30f, -1e30f, -1e30f};
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Box box{triangles[t].position.x, triangles[t].position.y, triangles[t].position.x, triangles[t].position.y};
        for (std::size_t v = t + 1; v < t + 3; ++v) {
            box.x0 = std::min(box.x0, triangles[v].position.x);
            box.y0 = std::min(box.y0, triangles[v].position.y);
            box.x1 = std::max(box.x1, triangles[v].position.x);
            box.y1 = std::max(box.y1, triangles[v].position.y);
        }
        // A corner that is not a number reaches anywhere as far as we can tell.
        if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1)) {
            box = Box{-1e6f, -1e6f, 1e6f, 1e6f};
        }
        current_.boxes.push_back(box);
        current_.hashes.push_back(HashTriangle(&triangles[t]));
        bounds = Box{std::min(bounds.x0, box.x0), std::min(bounds.y0, box.y0), std::max(bounds.x1, box.x1),
                     std::max(bounds.y1, box.y1)};
    }
    item.boxEnd = static_cast<int>(current_.boxes.size());
    item.bounds = bounds;
    current_.items.push_back(item);
}

void FrameComposer::FillRect(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode mode) {
    Item item;
    item.kind = Item::Kind::FillRect;
    item.mode = mode;
    item.clipped = current_.clipped;
    item.clip = current_.clip;
    item.rect = rect;
    item.color = color;
    item.begin = item.end = static_cast<int>(current_.vertices.size());
    item.boxBegin = static_cast<int>(current_.boxes.size());
    Box box{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
    if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1)) {
        box = Box{-1e6f, -1e6f, 1e6f, 1e6f};
    }
    current_.boxes.push_back(box);
    current_.hashes.push_back(0);
    item.boxEnd = item.boxBegin + 1;
    item.bounds = box;
    current_.items.push_back(item);
}

void FrameComposer::CopyOutput(SDL_Texture* texture) {
    Item item;
    item.kind = Item::Kind::CopyOutput;
    item.mode = SDL_BLENDMODE_NONE;
    item.texture = texture;
    item.begin = item.end = static_cast<int>(current_.vertices.size());
    item.boxBegin = static_cast<int>(current_.boxes.size());
    const Box everywhere{-1e6f, -1e6f, 1e6f, 1e6f};
    current_.boxes.push_back(everywhere);
    current_.hashes.push_back(0);
    item.boxEnd = item.boxBegin + 1;
    item.bounds = everywhere;
    current_.items.push_back(item);
}

FrameComposer::Mapping FrameComposer::CurrentMapping() const {
    Mapping mapping;
    SDL_GetRendererOutputSize(renderer_, &mapping.outputWidth, &mapping.outputHeight);
    SDL_RenderGetLogicalSize(renderer_, &mapping.logicalWidth, &mapping.logicalHeight);
    SDL_RenderGetViewport(renderer_, &mapping.viewport);
    SDL_RenderGetScale(renderer_, &mapping.scaleX, &mapping.scaleY);
    return mapping;
}

bool FrameComposer::EnsureTexture(const Mapping& mapping) {
    bool remade = false;
    const bool ready = EnsureOutputTexture(renderer_, texture_, mapping.outputWidth, mapping.outputHeight, remade);
    // A new texture holds nothing to build on.
    if (remade) textureValid_ = false;
    return ready;
}

SDL_Rect FrameComposer::PixelsOf(const SDL_Rect& canvas) const {
    // As SDL puts a clip rectangle on the output: the corner and the size each scaled and cut to whole
    // pixels (seen on its OpenGL renderer; the test of this class holds it to that).
    return SDL_Rect{static_cast<int>(std::floor(static_cast<float>(canvas.x) * mapping_.scaleX)),
                    static_cast<int>(std::floor(static_cast<float>(canvas.y) * mapping_.scaleY)),
                    static_cast<int>(std::floor(static_cast<float>(canvas.w) * mapping_.scaleX)),
                    static_cast<int>(std::floor(static_cast<float>(canvas.h) * mapping_.scaleY))};
}

bool FrameComposer::ClipFor(const SDL_Rect& pixels, SDL_Rect& canvas) const {
    // At most one output pixel per canvas unit, every pixel edge has a canvas unit that lands on it.
    const auto find = [](int wanted, float scale, int& found) {
        const float guess = static_cast<float>(wanted) / scale;
        for (int candidate = static_cast<int>(std::floor(guess)) - 1; candidate <= static_cast<int>(std::ceil(guess)) + 1;
             ++candidate) {
            const float pixels = static_cast<float>(candidate) * scale;
            if (static_cast<int>(std::floor(pixels)) == wanted) {
                found = candidate;
                return true;
            }
        }
        return false;
    };
    return find(pixels.x, mapping_.scaleX, canvas.x) && find(pixels.y, mapping_.scaleY, canvas.y) &&
           find(pixels.w, mapping_.scaleX, canvas.w) && find(pixels.h, mapping_.scaleY, canvas.h);
}

void FrameComposer::Mark(const Box& box) {
    const float right = offsetX_ + box.x1 * mapping_.scaleX + kMarginPixels;
    const float bottom = offsetY_ + box.y1 * mapping_.scaleY + kMarginPixels;
    // Wholly above or left of the output: nothing of it shows.
    if (right < 0.0f || bottom < 0.0f) return;
    const auto tile = [](float pixels, int count) {
        const float clamped = std::clamp(pixels, 0.0f, 1e6f);
        return std::min(static_cast<int>(clamped) / kTile, count - 1);
    };
    const int left = tile(offsetX_ + box.x0 * mapping_.scaleX - kMarginPixels, tilesAcross_);
    const int top = tile(offsetY_ + box.y0 * mapping_.scaleY - kMarginPixels, tilesDown_);
    const int lastColumn = tile(right, tilesAcross_);
    const int lastRow = tile(bottom, tilesDown_);
    for (int y = top; y <= lastRow; ++y) {
        std::memset(&tiles_[static_cast<std::size_t>(y * tilesAcross_ + left)], 1,
                    static_cast<std::size_t>(lastColumn - left + 1));
    }
}

void FrameComposer::MarkItem(const Frame& frame, const Item& item) {
    for (int b = item.boxBegin; b < item.boxEnd; ++b) Mark(frame.boxes[static_cast<std::size_t>(b)]);
}

// Pairs the entries [0, thenCount) of the last frame with [0, nowCount) of this one in order: `same`
// tells whether two may be paired, `paired` is told of each pair, `lost` of each entry of either frame
// left without one (true: the last frame's). After a mismatch it looks up to `lookAhead` entries
// ahead for where the two lines meet again, so one entry come or gone costs only itself; pairs never
// cross, so whatever is paired keeps its place in the drawing order.
template <class Same, class Paired, class Lost>
void Align(int thenCount, int nowCount, int lookAhead, Same same, Paired paired, Lost lost) {
    int i = 0;
    int j = 0;
    while (i < thenCount && j < nowCount) {
        if (same(i, j)) {
            paired(i++, j++);
            continue;
        }
        int skip = 0;
        bool thenSkips = false;
        // Only while the counts still differ by more than what was skipped can an entry have come or gone.
        const int surplus = (thenCount - i) - (nowCount - j);
        for (int d = 1; d <= lookAhead && surplus != 0; ++d) {
            if (surplus > 0 && i + d < thenCount && same(i + d, j)) {
                skip = d;
                thenSkips = true;
                break;
            }
            if (surplus < 0 && j + d < nowCount && same(i, j + d)) {
                skip = d;
                break;
            }
        }
        if (skip == 0) {
            lost(true, i++);
            lost(false, j++);
            continue;
        }
        for (int k = 0; k < skip; ++k) lost(thenSkips, thenSkips ? i++ : j++);
    }
    while (i < thenCount) lost(true, i++);
    while (j < nowCount) lost(false, j++);
}

void FrameComposer::MarkChanges() {
    const auto thenItem = [this](int i) -> const Item& { return previous_.items[static_cast<std::size_t>(i)]; };
    const auto nowItem = [this](int j) -> const Item& { return current_.items[static_cast<std::size_t>(j)]; };
    const auto diffItems = [&](int i, int j) {
        const Item& then = thenItem(i);
        const Item& now = nowItem(j);
        if (now.kind != Item::Kind::Geometry) return;
        const auto thenTriangle = [&](int t) { return &previous_.vertices[static_cast<std::size_t>(then.begin + 3 * t)]; };
        const auto nowTriangle = [&](int t) { return &current_.vertices[static_cast<std::size_t>(now.begin + 3 * t)]; };
        Align(
            then.boxEnd - then.boxBegin, now.boxEnd - now.boxBegin, 96,
            [&](int a, int b) {
                return previous_.hashes[static_cast<std::size_t>(then.boxBegin + a)] ==
                           current_.hashes[static_cast<std::size_t>(now.boxBegin + b)] &&
                       SameTriangle(thenTriangle(a), nowTriangle(b));
            },
            [](int, int) {},
            [&](bool fromThen, int t) {
                Mark(fromThen ? previous_.boxes[static_cast<std::size_t>(then.boxBegin + t)]
                              : current_.boxes[static_cast<std::size_t>(now.boxBegin + t)]);
            });
    };
    Align(
        static_cast<int>(previous_.items.size()), static_cast<int>(current_.items.size()), 8,
        [&](int i, int j) { return thenItem(i).SameStateAs(nowItem(j)); }, diffItems,
        [&](bool fromThen, int index) {
            if (fromThen) {
                MarkItem(previous_, thenItem(index));
            } else {
                MarkItem(current_, nowItem(index));
            }
        });
}

bool FrameComposer::CollectDirty() {
    dirty_.clear();
    const SDL_Rect output{0, 0, mapping_.outputWidth, mapping_.outputHeight};
    for (int y = 0; y < tilesDown_; ++y) {
        const std::uint8_t* row = &tiles_[static_cast<std::size_t>(y * tilesAcross_)];
        for (int x = 0; x < tilesAcross_;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < tilesAcross_ && row[end] != 0) ++end;
            const SDL_Rect run{x * kTile, y * kTile, std::min(end * kTile, output.w) - x * kTile,
                               std::min((y + 1) * kTile, output.h) - y * kTile};
            // The same columns as a rectangle ending on the row above: it grows down.
            bool grown = false;
            for (SDL_Rect& rect : dirty_) {
                if (rect.x == run.x && rect.w == run.w && rect.y + rect.h == run.y) {
                    rect.h += run.h;
                    grown = true;
                    break;
                }
            }
            if (!grown) {
                if (dirty_.size() >= kMostRectangles) return false;
                dirty_.push_back(run);
            }
            x = end;
        }
    }
    // Join the pair that wastes the fewest pixels until few enough are left (joined rectangles may
    // overlap others; a pixel drawn twice gets the same draws twice).
    while (dirty_.size() > kJoinedRectangles) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        long bestWaste = -1;
        SDL_Rect bestUnion{};
        for (std::size_t a = 0; a < dirty_.size(); ++a) {
            for (std::size_t b = a + 1; b < dirty_.size(); ++b) {
                SDL_Rect joined{};
                SDL_UnionRect(&dirty_[a], &dirty_[b], &joined);
                const long waste = Area(joined) - Area(dirty_[a]) - Area(dirty_[b]);
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                    bestUnion = joined;
                }
            }
        }
        dirty_[bestA] = bestUnion;
        dirty_[bestB] = dirty_.back();
        dirty_.pop_back();
    }
    return true;
}

void FrameComposer::DrawItem(const Item& item, std::span<const SDL_Vertex> vertices) {
    if (item.kind == Item::Kind::CopyOutput) {
        CopyOutputTexture(renderer_, item.texture);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, item.mode);
    if (item.kind == Item::Kind::FillRect) {
        SDL_SetRenderDrawColor(renderer_, item.color.r, item.color.g, item.color.b, item.color.a);
        SDL_RenderFillRectF(renderer_, &item.rect);
        return;
    }
    if (!vertices.empty()) {
        SDL_RenderGeometry(renderer_, item.texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    }
}

void FrameComposer::DrawWhole() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (current_.cleared) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, current_.background.r, current_.background.g, current_.background.b,
                               current_.background.a);
        SDL_RenderClear(renderer_);
    }
    bool clipped = false;
    SDL_Rect clip{};
    for (const Item& item : current_.items) {
        if (item.clipped != clipped || (item.clipped && !SDL_RectEquals(&item.clip, &clip))) {
            SDL_RenderSetClipRect(renderer_, item.clipped ? &item.clip : nullptr);
            clipped = item.clipped;
            clip = item.clip;
        }
        DrawItem(item, std::span<const SDL_Vertex>(current_.vertices).subspan(static_cast<std::size_t>(item.begin),
                                                                              static_cast<std::size_t>(item.end - item.begin)));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void FrameComposer::CopyOutputOnto(SDL_Texture* texture, const SDL_Rect& pixels) {
    // Without the canvas mapping the copy goes texel for pixel, and the clip stays on the same pixels.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetClipRect(renderer_, &pixels);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetLogicalSize(renderer_, mapping_.logicalWidth, mapping_.logicalHeight);
}

bool FrameComposer::DrawDirty() {
    const SDL_Color background = current_.background;
    const float marginX = static_cast<float>(kMarginPixels + 1) / mapping_.scaleX;
    const float marginY = static_cast<float>(kMarginPixels + 1) / mapping_.scaleY;
    for (const SDL_Rect& pixels : dirty_) {
        SDL_Rect clip{};
        if (!ClipFor(pixels, clip)) return false;
        SDL_RenderSetClipRect(renderer_, &clip);
        // The clear of a whole frame, on these pixels only (SDL_RenderClear ignores the clip).
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
        const SDL_FRect everything{-16.0f - static_cast<float>(mapping_.viewport.x),
                                   -16.0f - static_cast<float>(mapping_.viewport.y),
                                   static_cast<float>(mapping_.logicalWidth + 2 * mapping_.viewport.x) + 32.0f,
                                   static_cast<float>(mapping_.logicalHeight + 2 * mapping_.viewport.y) + 32.0f};
        SDL_RenderFillRectF(renderer_, &everything);
        SDL_Rect current = clip;
        for (const Item& item : current_.items) {
            SDL_Rect reach = pixels;
            if (item.clipped) {
                const SDL_Rect own = PixelsOf(item.clip);
                if (!SDL_IntersectRect(&pixels, &own, &reach)) continue;
            }
            const Box area{(static_cast<float>(reach.x) - offsetX_) / mapping_.scaleX - marginX,
                           (static_cast<float>(reach.y) - offsetY_) / mapping_.scaleY - marginY,
                           (static_cast<float>(reach.x + reach.w) - offsetX_) / mapping_.scaleX + marginX,
                           (static_cast<float>(reach.y + reach.h) - offsetY_) / mapping_.scaleY + marginY};
            if (!item.bounds.Overlaps(area)) continue;
            SDL_Rect wanted = clip;
            if (!SDL_RectEquals(&reach, &pixels) && !ClipFor(reach, wanted)) return false;
            if (!SDL_RectEquals(&wanted, &current)) {
                SDL_RenderSetClipRect(renderer_, &wanted);
                current = wanted;
            }
            if (item.kind == Item::Kind::CopyOutput) {
                CopyOutputOnto(item.texture, pixels);
                // The mapping was taken down and put back for the copy: the clip goes on again.
                SDL_RenderSetClipRect(renderer_, &current);
                continue;
            }
            if (item.kind == Item::Kind::FillRect) {
                DrawItem(item, {});
                continue;
            }
            scratch_.clear();
            for (int b = item.boxBegin; b < item.boxEnd; ++b) {
                if (!current_.boxes[static_cast<std::size_t>(b)].Overlaps(area)) continue;
                const auto first = current_.vertices.begin() + item.begin + 3 * (b - item.boxBegin);
                scratch_.insert(scratch_.end(), first, first + 3);
            }
            DrawItem(item, scratch_);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
}

void FrameComposer::EndFrame() {
    ++frames_;
    const Mapping mapping = CurrentMapping();
    const bool sameMapping = mapping.SameAs(mapping_);
    mapping_ = mapping;
    const double outputPixels = static_cast<double>(mapping.outputWidth) * static_cast<double>(mapping.outputHeight);
    framePixels_ += outputPixels;
    dirty_.clear();
    // Larger than 1:1 some pixel edges have no canvas unit to clip on; such a window is drawn whole.
    const bool composable = mapping.logicalWidth > 0 && mapping.logicalHeight > 0 && mapping.scaleX <= 1.0f &&
                            mapping.scaleY <= 1.0f && EnsureTexture(mapping);
    // Sized on every frame, so the first partial one allocates nothing either.
    tilesAcross_ = std::max(1, (mapping.outputWidth + kTile - 1) / kTile);
    tilesDown_ = std::max(1, (mapping.outputHeight + kTile - 1) / kTile);
    tiles_.assign(static_cast<std::size_t>(tilesAcross_ * tilesDown_), 0);
    // What changed can be told from the two frames' draws alone, whatever the texture holds.
    double changed = 1.0;  // share of the output
    if (composable && previousListed_ && !forceWhole_ && sameMapping && current_.cleared && previous_.cleared &&
        SameColor(current_.background, previous_.background)) {
        MarkChanges();
        if (CollectDirty()) {
            double pixels = 0.0;
            for (const SDL_Rect& rect : dirty_) pixels += static_cast<double>(rect.w) * static_cast<double>(rect.h);
            changed = pixels / outputPixels;
        }
    }
    forceWhole_ = false;
    bool partial = false;
    if (!composable || changed > kMostChangedShare) {
        // Much changed: drawn straight onto the window, as without composing; the texture falls behind.
        DrawWhole();
        textureValid_ = false;
    } else {
        SDL_SetRenderTarget(renderer_, texture_);
        // The texture has the window's size, so the renderer works out the very same canvas-to-pixel
        // mapping for it and every triangle lands on the same pixels.
        SDL_RenderSetLogicalSize(renderer_, mapping.logicalWidth, mapping.logicalHeight);
        partial = textureValid_ && DrawDirty();
        if (!partial) DrawWhole();
        SDL_SetRenderTarget(renderer_, nullptr);
        CopyOutputTexture(renderer_, texture_);
        textureValid_ = true;
    }
    previousListed_ = true;
    if (partial) {
        for (const SDL_Rect& rect : dirty_) redrawnPixels_ += static_cast<double>(rect.w) * static_cast<double>(rect.h);
    } else {
        dirty_.clear();
        ++wholeFrames_;
        redrawnPixels_ += outputPixels;
    }
    std::swap(current_, previous_);
    current_.Reset();
}

double FrameComposer::RedrawnShare() const { return framePixels_ > 0.0 ? redrawnPixels_ / framePixels_ : 0.0; }

}  // namespace tarvokan::app
