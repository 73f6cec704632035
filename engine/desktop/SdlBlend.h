#pragma once
// The engine's blend factors as SDL's, for the renderer backend and for bare SDL loops that
// draw the same lists.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Blend.h"
#include "engine/render/Texture.h"

namespace petal {

inline SDL_BlendFactor sdlBlendFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

// The same factors for colour and alpha, added.
inline SDL_BlendMode sdlBlendMode(BlendFunc b) {
    return SDL_ComposeCustomBlendMode(sdlBlendFactor(b.src), sdlBlendFactor(b.dst), SDL_BLENDOPERATION_ADD,
                                      sdlBlendFactor(b.src), sdlBlendFactor(b.dst), SDL_BLENDOPERATION_ADD);
}

// Premultiplied "over": what every texture and surface is drawn with.
inline SDL_BlendMode premultipliedMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies the destination (colour and alpha) by the source's alpha: applies a clip mask.
inline SDL_BlendMode maskMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

// Keeps the colour; alpha becomes destination alpha minus the source's (at least zero). SDL 2
// hands REV_SUBTRACT to GL as its reverse subtract, destination minus source, whatever its
// header says; the clipping pixel tests hold it to that. Colour and alpha use the same
// operation, as SDL's desktop GL renderer takes no other.
inline SDL_BlendMode subtractAlphaMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
}

// An image's pixels with straight alpha, for a renderer without custom blends (it blends
// straight colours).
inline std::vector<uint8_t> straightened(const Image& img) {
    std::vector<uint8_t> px = img.pixels;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) px[i + k] = uint8_t(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
    return px;
}

}  // namespace petal
