// A bare SDL program for the window benchmark to measure the game against: it opens the game's
// window size with the renderer named on its command line and presents cleared frames at 60
// fps, printing "first frame shown" on stderr after the first. It links SDL and nothing else.
//   bench_bare_window RENDERER SECONDS
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kMarker = "first frame shown";
constexpr int kW = 768, kH = 1024;

int bareWindow(const char* driver, double seconds) {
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
    const auto start = Clock::now();
    for (bool first = true; std::chrono::duration<double>(Clock::now() - start).count() < seconds;
         first = false) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (first) std::fprintf(stderr, "%s\n", kMarker);
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RENDERER SECONDS\n", argv[0]);
        return 2;
    }
    return bareWindow(argv[1], std::atof(argv[2]));
}
