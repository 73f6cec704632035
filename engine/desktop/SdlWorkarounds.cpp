// The process and driver workarounds the renderer carries, each with its reason, in one place.
#include "engine/desktop/SdlWorkarounds.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/desktop/SdlRenderBackend.h"

namespace petal {

namespace {

[[maybe_unused]] constexpr int kOwnMappingBytes =
    256 << 10;  // heap blocks at least this large get a mapping of their own

}  // namespace

// Images (decoded pixels, then the GL driver's copy) are blocks of megabytes that come and go
// with the scenes. After the first such block is freed glibc would carve later ones from the
// heap, where the space between them stays resident until trimmed; with a fixed threshold each
// block over it has a mapping of its own, handed back when freed. Nothing the renderer
// allocates every frame is that large.
void giveLargeBlocksMappingsOfTheirOwn() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

// Decoded images freed after their upload and released textures otherwise stay in the heap,
// and the process keeps their pages.
void giveFreedHeapBack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

#ifdef __EMSCRIPTEN__
// In the browser, glCheckFramebufferStatus is a round trip to the GPU process: the page waits
// there until the GPU has carried out everything sent before it. SDL's GLES2 renderer asks it
// every time a surface is drawn into (a clip's mask and its content, a paint surface), several
// times a frame: the menu's two clips held the page to a fifth of the frames it draws without
// them. A framebuffer whose one colour attachment is the same texture gives the same answer
// (SDL's surfaces keep their size and format for life), so the context asks once for each
// framebuffer and texture it sees together and remembers the answer when it is "complete";
// any other answer is asked again next time.
// clang-format off
EM_JS(void, roselune_remember_framebuffer_status, (void), {
    const gl = typeof GLctx !== "undefined" ? GLctx : null;
    if (!gl || gl.roseluneRemembersStatus) return;
    gl.roseluneRemembersStatus = true;
    const bind = gl.bindFramebuffer.bind(gl), attach = gl.framebufferTexture2D.bind(gl);
    const check = gl.checkFramebufferStatus.bind(gl);
    let bound = null;
    const attached = new WeakMap();  // framebuffer -> its colour texture
    const complete = new WeakMap();  // framebuffer -> the textures it was complete with
    gl.bindFramebuffer = (target, framebuffer) => {
        bound = framebuffer;
        bind(target, framebuffer);
    };
    gl.framebufferTexture2D = (target, attachment, textarget, texture, level) => {
        if (bound && attachment === gl.COLOR_ATTACHMENT0) {
            if (texture && level === 0 && textarget === gl.TEXTURE_2D) attached.set(bound, texture);
            else attached.delete(bound);
        }
        attach(target, attachment, textarget, texture, level);
    };
    gl.checkFramebufferStatus = (target) => {
        const texture = bound && attached.get(bound);
        const seen = texture && complete.get(bound);
        if (seen && seen.has(texture)) return gl.FRAMEBUFFER_COMPLETE;
        const status = check(target);
        if (texture && status === gl.FRAMEBUFFER_COMPLETE) {
            if (!complete.has(bound)) complete.set(bound, new WeakSet());
            complete.get(bound).add(texture);
        }
        return status;
    };
});

// With no such round trip left, nothing held the page to the GPU process's pace: the page
// queued frames faster than SwiftShader drew them, and everything else that waits for the GPU
// (a new scene's images, a screenshot) waited behind seconds of queued frames. One round trip
// as a frame starts lets the page run at most one frame ahead, as a display's swap would.
EM_JS(void, roselune_wait_for_gpu, (void), {
    if (typeof GLctx !== "undefined" && GLctx) GLctx.getError();
});
// clang-format on
#endif

void SdlRenderBackend::keepPaceWithTheGpu() {
#ifdef __EMSCRIPTEN__
    roselune_wait_for_gpu();
#endif
}

// The framebuffer detach below calls GL itself, on the GL renderers only; in the browser the
// context remembers which framebuffers are complete.
void SdlRenderBackend::lookUpDriverCalls() {
    if (rendererName().rfind("opengl", 0) == 0) {
        detachTexture_ = reinterpret_cast<void (*)(unsigned, unsigned, unsigned, unsigned, int)>(
            SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    }
#ifdef __EMSCRIPTEN__
    roselune_remember_framebuffer_status();
#endif
}

// Mesa's software rasteriser holds on to every image drawn into the last render surface until
// something is drawn into a surface again; an image deleted meanwhile stays in memory. After
// the spa and the card no surface may be drawn into for the rest of the story, so their
// images, released at the next scene change, would be kept to the end. Clearing a one-pixel
// surface of our own makes the driver let them go.
void SdlRenderBackend::letGoOfReleasedImages() {
    if (!drewIntoSurface_) return;
    if (!rinse_)
        rinse_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!rinse_) return;
    const Dest current = dest_;
    flush();
    SDL_SetRenderTarget(renderer_, rinse_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
    drewIntoSurface_ = false;
    setDest(current);
}

// SDL's GL renderers keep one framebuffer per surface size and leave the last surface drawn
// into attached to it; GL frees a deleted texture only once no framebuffer holds it. Detached
// first, a surface's memory goes when it does, not when another of its size is drawn into.
void SdlRenderBackend::destroyTarget(SDL_Texture* t) {
    if (!t) return;
    if (detachTexture_ && t != dest_.target) {
        const Dest current = dest_;
        flush();
        if (SDL_SetRenderTarget(renderer_, t) == 0) {
            SDL_RenderFlush(renderer_);
            constexpr unsigned kFramebuffer = 0x8D40, kColorAttachment0 = 0x8CE0, kTexture2D = 0x0DE1;
            detachTexture_(kFramebuffer, kColorAttachment0, kTexture2D, 0, 0);
        }
        setDest(current);
    }
    SDL_DestroyTexture(t);
}

}  // namespace petal
