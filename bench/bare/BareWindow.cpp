// A bare SDL program for the window benchmark to measure the game against: it opens the game's
// window size with the renderer named on its command line and presents cleared frames at 60
// fps, printing "first frame shown" on stderr after the first. It links SDL and nothing else.
// With "image" it also draws one small blended picture a frame: the least any program that
// shows pictures asks of the renderer (on Mesa's software GL, its first textured draw compiles
// a shader and maps much of LLVM).
//   bench_bare_window RENDERER SECONDS [image]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kMarker = "first frame shown";
constexpr int kW = 768, kH = 1024;

int bareWindow(const char* driver, double seconds, bool image) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, driver) == 0) index = i;
    }
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!r) return 1;
    SDL_Texture* picture = nullptr;
    if (image) {
        std::vector<Uint32> pixels(64 * 64, 0x80c08040u);
        picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
        if (!picture) return 1;
        SDL_UpdateTexture(picture, nullptr, pixels.data(), 64 * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    }
    const auto start = Clock::now();
    for (bool first = true; std::chrono::duration<double>(Clock::now() - start).count() < seconds;
         first = false) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        if (picture) {
            const SDL_Rect at{100, 100, 256, 256};
            SDL_RenderCopy(r, picture, nullptr, &at);
        }
        SDL_RenderPresent(r);
        if (first) std::fprintf(stderr, "%s\n", kMarker);
        SDL_Delay(16);
    }
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool image = argc == 4 && std::strcmp(argv[3], "image") == 0;
    if (argc != 3 && !image) {
        std::fprintf(stderr, "usage: %s RENDERER SECONDS [image]\n", argv[0]);
        return 2;
    }
    return bareWindow(argv[1], std::atof(argv[2]), image);
}
