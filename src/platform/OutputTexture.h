#pragma once

#include <SDL.h>

namespace tarvokan::app {

// A render-target texture of the output's own size, for what keeps drawn pixels across frames (the
// room's still part, the composed frame): copied texel for pixel, never filtered or blended.

// Makes `texture` width x height (output pixels), anew only when its size differs; false when SDL
// cannot. Returns in `remade` whether the texture is new (its pixels are undefined then).
bool EnsureOutputTexture(SDL_Renderer* renderer, SDL_Texture*& texture, int width, int height, bool& remade);

// Copies `texture` over the whole output, letterbox included, and puts the canvas mapping back as it was.
void CopyOutputTexture(SDL_Renderer* renderer, SDL_Texture* texture);

}  // namespace tarvokan::app
