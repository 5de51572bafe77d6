/*
 * Keeps a render target at the requested pixel size and copies it back over the output. The caller
 * holds the texture through a reference and must draw it again whenever `remade` comes back true.
 */
#include "platform/OutputTexture.h"

namespace tarvokan::app {

bool EnsureOutputTexture(SDL_Renderer* renderer, SDL_Texture*& texture, int width, int height, bool& remade) {
    remade = false;
    int haveWidth = 0;
    int haveHeight = 0;
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &haveWidth, &haveHeight);
    if (texture != nullptr && haveWidth == width && haveHeight == height) return true;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    remade = true;
    // On failure the reference becomes null, not a dangling pointer, so the next call simply tries
    // again.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return true;
}

void CopyOutputTexture(SDL_Renderer* renderer, SDL_Texture* texture) {
    // Texel for pixel over the whole output; the canvas mapping is then worked out again from the same
    // sizes, exactly as before.
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    // With a logical size set, a null destination would mean the canvas area inside the letterbox.
    // Setting 0, 0 turns the mapping off for the copy.
    if (logicalWidth > 0 && logicalHeight > 0) SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    if (logicalWidth > 0 && logicalHeight > 0) SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
}

}  // namespace tarvokan::app
