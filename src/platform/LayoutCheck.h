#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/DrawStack.h"
#include "engine/Widget.h"
#include "core/WidgetPaths.h"

namespace tarvokan::app {

// --check-layout: watches the drawing of a frame and judges every shown text, icon and control where
// it was really drawn (after layout, scale and outline, in output pixels):
// - clipped: a text outside the canvas, or outside the panel or card it belongs to (the nearest
//   ancestor that confines it, or a filled rectangle it is drawn on);
// - overlap: two texts or icons whose drawn bounds cross, unless the builder declared it (drawnOver)
//   or they are popups of one kind;
// - contrast: a text's colour against what was drawn behind it below 4.5 : 1 (3 : 1 from a font size
//   of 48 canvas units), judged at full opacity; an outlined text by its outline; a control (a switch's
//   track, a button on a panel without a label of its own, such as a close cross) below 3 : 1 against
//   its panel;
// - covered: a text, icon or control drawn over by a later layer that is no modal; what a modal covers
//   is not judged at all (the tutorial's darkening covers only what lies outside its hole).
// A finding is printed once, the first frame it shows, as one line naming the widget paths. Only a
// frame that is checked pays for any of this: the drawers' hooks are null otherwise.
class LayoutCheck final : public WidgetDrawer::Listener, public TextProbe {
public:
    enum class Finding { Clipped, Overlap, Contrast, Covered };

    // Findings go to `out` as they are found.
    LayoutCheck(DrawStack& draw, SDL_Renderer* renderer, const WidgetPaths& paths, std::FILE* out);
    // Texts only, drawn straight through `text` without widgets (the balance chart): see PlainText.
    LayoutCheck(Painter& painter, TextRenderer& text, SDL_Renderer* renderer, const WidgetPaths& paths, std::FILE* out);
    ~LayoutCheck();
    LayoutCheck(const LayoutCheck&) = delete;
    LayoutCheck& operator=(const LayoutCheck&) = delete;

    // Around the drawing of one frame: Begin hooks the drawers, End lets go and judges what was drawn.
    void Begin(long frame);
    void End();

    int Frames() const { return frames_; }
    long Texts() const { return texts_; }
    int Findings() const { return static_cast<int>(reported_.size()); }
    int FindingsOf(Finding kind) const;
    // "layout: F frames, T texts, N findings"
    std::string Summary() const;

    // Contrast ratio of two colours by their relative luminance (1 to 21).
    static float ContrastRatio(engine::Color a, engine::Color b);

    // Just before a text is drawn straight through the TextRenderer: `name` names it in findings, `panel`
    // (null: the canvas only) is what it must stay inside. Judged for clipping, overlap and contrast.
    void PlainText(std::string name, std::string_view text, float fontSize, const engine::Rect* panel);

    void WidgetDrawing(const engine::Widget& widget, const engine::Rect* clip) override;
    void TextLaidOut(std::span<const std::vector<SDL_Vertex>> fills,
                     std::span<const std::vector<SDL_Vertex>> outlines) override;

private:
    enum class ItemKind { Text, Icon, Control };
    struct Item {
        const engine::Widget* widget = nullptr;
        ItemKind kind = ItemKind::Text;
        engine::Rect bounds{};  // canvas units, as drawn
        int order = 0;          // drawing order within the frame
        bool hasClip = false;   // cut to a scroll view's rectangle
        engine::Rect clip{};
        float ratio = 0.0f;     // contrast measured; 0 when not judged
        float needed = 0.0f;
        int plain = -1;         // index into plains_ for a text without a widget (widget null)
    };
    struct Plain {
        std::string name;
        std::string text;
        float fontSize = 0.0f;
        bool hasPanel = false;
        engine::Rect panel{};
    };
    struct Layer {
        const engine::Widget* widget = nullptr;
        engine::Rect rect{};
        int order = 0;
        const engine::Widget* modal = nullptr;  // the modal it belongs to, or null
        bool cutout = false;
        engine::Rect hole{};
        // A ring or frame: how far in from the rectangle its band reaches (0: filled).
        float inset = 0.0f;
        // An arc of a ring (its rect the box round what it sweeps): the ring's centre and the band's
        // inner radius, in canvas units (0: no arc).
        glm::vec2 arcCenter{0.0f};
        float arcInner = 0.0f;
    };

    // The target's pixels under `rect` as drawn so far, into pixels_ (readRect_ empty when none).
    void ReadPixels(const engine::Rect& rect);
    engine::Color PixelAt(int x, int y) const;
    void AddControl(const engine::Widget& widget, engine::Color face, const engine::Rect* clip, int order);
    void Judge();
    void Report(Finding kind, const Item& item, const engine::Widget* other, const engine::Rect* otherBounds,
                const std::string& detail, const Item* otherItem = nullptr);
    std::string PathOf(const engine::Widget& widget) const;
    // The item's path and, for a text, its words quoted.
    std::string Describe(const Item& item) const;
    // A canvas rectangle where it lies in the target's pixels, as "(x,y wxh)".
    std::string InPixels(const engine::Rect& rect) const;

    Painter& painter_;
    TextRenderer& text_;
    WidgetDrawer* widgets_;  // null when only plain texts are watched
    SDL_Renderer* renderer_;
    const WidgetPaths& paths_;
    std::FILE* out_;
    long frame_ = 0;
    int frames_ = 0;
    long texts_ = 0;
    int order_ = 0;
    int findingCounts_[4] = {};
    // The text being drawn, for the probe.
    const engine::Widget* currentText_ = nullptr;
    const engine::Rect* currentClip_ = nullptr;
    int currentPlain_ = -1;
    std::vector<Plain> plains_;
    engine::Rect currentClipRect_{};
    std::vector<Item> items_;
    std::vector<Layer> layers_;
    // The pixels last read: their rectangle in output pixels and their values (RGB888).
    SDL_Rect readRect_{};
    std::vector<std::uint32_t> pixels_;
    std::vector<float> luminances_;
    // Per item of the frame: under a modal or scrolled out of view, and so not judged.
    std::vector<bool> hidden_;
    // One line per finding, so that a fault seen on many frames is told once.
    std::set<std::string> reported_;
};

}  // namespace tarvokan::app
