// Pictures uploaded at the density the window shows them at: a texture keeps its size in points
// (sprites, touches and dumps never see this), and where the window magnifies the canvas, the
// picture's denser file goes to the GPU in its place, so edges stay as sharp as drawn.
#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/desktop/SdlBlend.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/TextureDensity.h"

namespace petal {

TextureResidency::Resident SdlRenderBackend::uploadImage(const Texture& t) {
    int density = 1;
    const Image denser = pictureDensity_ > 1 ? t.denserImage(pictureDensity_, density) : Image{};
    const Image& img = density > 1 ? denser : t.image();
    SDL_Texture* tex = nullptr;
    if (!img.empty() && img.pixels.size() >= size_t(img.width) * img.height * 4) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width,
                                img.height);
        if (tex) {
            if (customBlends_) {
                SDL_UpdateTexture(tex, nullptr, img.pixels.data(), img.width * 4);
            } else {
                const std::vector<uint8_t> px = straightened(img);
                SDL_UpdateTexture(tex, nullptr, px.data(), img.width * 4);
            }
        } else {
            note("cannot upload " + t.file() + ": " + SDL_GetError());
        }
    }
    const size_t bytes = tex ? size_t(img.width) * img.height * 4 : 0;
    // The GPU copy is all that is drawn from now on; keeping the decoded one doubles the memory.
    // At a higher density the 1x pixels may still be held too (the fill pass measures its
    // visible box on them), so they go as well.
    if (tex) t.dropPixels();
    return {tex, bytes, frame_, density, pictureDensity_};
}

void SdlRenderBackend::followOutputDensity() {
    // The canvas is shown stretched back by the squeeze its layers are drawn with, so a picture
    // shows at the window's pixels per point of the unstretched canvas.
    const Vec2 stretch = hasEngine() ? engine().director().canvasStretch() : Vec2(1, 1);
    const float perPoint =
        std::max(dest_.sx / std::max(stretch.x, 1e-3f), dest_.sy / std::max(stretch.y, 1e-3f));
    const int density = pictureDensityFor(perPoint, pictureDensity_);
    if (density == pictureDensity_) return;
    pictureDensity_ = density;
    for (uint64_t id : residency_.atAnotherDensity(density)) releaseImage(id);
}

}  // namespace petal
