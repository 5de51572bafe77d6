#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/FigureDrawer.h"
#include "platform/FrameComposer.h"
#include "platform/Painter.h"
#include "platform/TextRenderer.h"
#include "platform/WidgetDrawer.h"
#include "platform/WorldDrawer.h"

namespace tarvokan::app {

// What draws a frame on one renderer: the painter, the text, and the drawers of the widgets, the world
// and the figures, each built on the painter (and the widgets on the text too).
struct DrawStack {
    std::unique_ptr<Painter> painter;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<WidgetDrawer> widgets;
    std::unique_ptr<WorldDrawer> world;
    std::unique_ptr<FigureDrawer> figures;
    // Set for a window: keeps each frame and redraws only what changed (none in software).
    std::unique_ptr<FrameComposer> composer;

    // False, with the reason in `error`, when the text cannot be set up.
    bool Open(SDL_Renderer* renderer, std::string& error);
    // From now on frames are composed (see FrameComposer); not on the software renderer.
    void ComposeFrames(SDL_Renderer* renderer);
    // After the frame's last draw: puts a composed frame on the renderer's target.
    void EndFrame();
    // Each part before what it draws with; the renderer must still be there.
    void Close();
};

}  // namespace tarvokan::app
