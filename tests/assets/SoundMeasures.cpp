#include "tests/assets/SoundMeasures.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace soundcheck {

namespace {

double rmsDb(const float* x, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(x[i]) * x[i];
    return 10 * std::log10(std::max(sum / double(n), 1e-20));
}

// Levels of `window`-sample stretches every `hop` samples.
std::vector<double> levels(const std::vector<float>& x, size_t window, size_t hop) {
    std::vector<double> out;
    for (size_t at = 0; at + window <= x.size(); at += hop) out.push_back(rmsDb(&x[at], window));
    return out;
}

void put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff));
}

}  // namespace

GameMixer::GameMixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // As SdlAudioBackend opens it.
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != kRate || format != AUDIO_S16SYS || channels != 2) {
        error_ = "the mixer opened at another format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    ok_ = true;
}

GameMixer::~GameMixer() {
    if (!ok_) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Samples GameMixer::decode(const std::string& path) const {
    Samples s;
    Mix_Chunk* chunk = ok_ ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (!chunk) return s;
    const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / 4;
    s.data.resize(frames);
    double mid = 0, side = 0;
    for (size_t i = 0; i < frames; ++i) {
        const float left = float(pcm[2 * i]) / 32768.f, right = float(pcm[2 * i + 1]) / 32768.f;
        s.data[i] = (left + right) / 2;
        mid += double(s.data[i]) * s.data[i];
        side += double(left - right) * (left - right) / 4;
    }
    if (side > 0 && mid > 0) s.sideDb = 10 * std::log10(side / mid);
    Mix_FreeChunk(chunk);
    return s;
}

bool writeWav(const std::string& path, const Samples& s) {
    std::ofstream out(path, std::ios::binary);
    const auto rate = uint32_t(s.rate);
    const auto bytes = uint32_t(s.data.size() * 2);
    out << "RIFF";
    put(out, 36 + bytes, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, rate, 4);
    put(out, rate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out << "data";
    put(out, bytes, 4);
    for (float v : s.data) put(out, uint16_t(int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767))), 2);
    return bool(out);
}

double longestQuietInLoop(const Samples& s, double dbfs) {
    std::vector<float> twice = s.data;
    twice.insert(twice.end(), s.data.begin(), s.data.end());
    const size_t window = size_t(s.rate) / 20, hop = size_t(s.rate) / 100;
    size_t run = 0, longest = 0;
    for (double level : levels(twice, window, hop)) {
        run = level < dbfs ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest ? double((longest - 1) * hop + window) / s.rate : 0.0;
}

double dipAtTurn(const Samples& s) {
    const size_t side = size_t(s.rate) / 4, window = size_t(s.rate) / 200, hop = size_t(s.rate) / 1000;
    if (s.data.size() < 4 * side) return 0;
    std::vector<float> turn(s.data.end() - long(side), s.data.end());
    turn.insert(turn.end(), s.data.begin(), s.data.begin() + long(side));
    const std::vector<float> inside(s.data.begin() + long(side), s.data.end() - long(side));
    const std::vector<double> atTurn = levels(turn, window, hop), elsewhere = levels(inside, window, hop);
    return *std::min_element(elsewhere.begin(), elsewhere.end()) -
           *std::min_element(atTurn.begin(), atTurn.end());
}

WordScore scoreWords(const std::vector<std::string>& meant, const std::vector<std::string>& heard) {
    // Edit distance over words; among the cheapest alignments, the one with most words right.
    const size_t n = meant.size(), m = heard.size();
    struct Cell {
        int cost, right;
    };
    std::vector<std::vector<Cell>> d(n + 1, std::vector<Cell>(m + 1));
    for (size_t i = 0; i <= n; ++i) d[i][0] = {int(i), 0};
    for (size_t j = 0; j <= m; ++j) d[0][j] = {int(j), 0};
    auto better = [](Cell a, Cell b) { return a.cost < b.cost || (a.cost == b.cost && a.right > b.right); };
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j) {
            const bool same = meant[i - 1] == heard[j - 1];
            Cell best = {d[i - 1][j - 1].cost + (same ? 0 : 1), d[i - 1][j - 1].right + (same ? 1 : 0)};
            const Cell del = {d[i - 1][j].cost + 1, d[i - 1][j].right};
            const Cell ins = {d[i][j - 1].cost + 1, d[i][j - 1].right};
            if (better(del, best)) best = del;
            if (better(ins, best)) best = ins;
            d[i][j] = best;
        }
    return {int(n), d[n][m].right, d[n][m].cost};
}

}  // namespace soundcheck
