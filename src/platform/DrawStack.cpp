/*
 * Builds the drawing parts in dependency order and tears them down in reverse; Open must succeed
 * before ComposeFrames or EndFrame is called.
 */
#include "platform/DrawStack.h"

namespace tarvokan::app {

bool DrawStack::Open(SDL_Renderer* renderer, std::string& error) {
    painter = std::make_unique<Painter>(renderer);
    text = std::make_unique<TextRenderer>(renderer, error);
    // Failing here leaves painter and text set but the drawers null, a state Close accepts.
    if (!text->Ok()) return false;
    widgets = std::make_unique<WidgetDrawer>(*painter, *text);
    world = std::make_unique<WorldDrawer>(*painter);
    figures = std::make_unique<FigureDrawer>(*painter);
    return true;
}

void DrawStack::ComposeFrames(SDL_Renderer* renderer) {
    if (painter->IsSoftware()) return;
    composer = std::make_unique<FrameComposer>(renderer);
    painter->RecordInto(composer.get());
    text->RecordInto(composer.get());
}

void DrawStack::EndFrame() {
    painter->Flush();
    if (composer) composer->EndFrame();
}

void DrawStack::Close() {
    // Both hold a raw pointer to the composer, so they are detached before it is destroyed.
    if (painter) painter->RecordInto(nullptr);
    if (text) text->RecordInto(nullptr);
    composer.reset();
    figures.reset();
    world.reset();
    widgets.reset();
    text.reset();
    painter.reset();
}

}  // namespace tarvokan::app
