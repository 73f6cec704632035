#pragma once
// The engine's blend factors as SDL's, for the renderer backend and for bare SDL loops that
// draw the same lists.
#include <SDL.h>

#include "engine/render/Blend.h"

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

}  // namespace petal
