// Sounds decoded the way the game decodes them (SDL_mixer, opened as the desktop backend opens
// it), and the measures the pack's loops and voices are held to.
#pragma once
#include <string>
#include <vector>

namespace soundcheck {

constexpr int kRate = 44100;  // the game's mixer rate

// One channel of samples in [-1, 1] (a stereo sound's two channels averaged).
struct Samples {
    int rate = kRate;
    std::vector<float> data;
    // How loud the difference of the two channels is against their sum, in dB (-200 for a
    // sound that is the same on both sides).
    double sideDb = -200;
    double seconds() const { return double(data.size()) / rate; }
};

// The mixer opened as the game opens it (44.1 kHz stereo), on SDL's dummy driver, while it lives.
class GameMixer {
public:
    GameMixer();
    ~GameMixer();
    GameMixer(const GameMixer&) = delete;
    GameMixer& operator=(const GameMixer&) = delete;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The file as the game plays it; empty when it does not decode.
    Samples decode(const std::string& path) const;

private:
    bool ok_ = false;
    std::string error_;
};

// A 16-bit mono WAV file of the samples at their rate; false when it cannot be written.
bool writeWav(const std::string& path, const Samples& s);

// The longest time, in seconds, that the sound played in a loop stays below `dbfs` (measured in
// 50 ms windows), across its turn too.
double longestQuietInLoop(const Samples& s, double dbfs);
// How far, in dB, the quietest 5 ms around the loop's turn (its last and first 0.25 s played one
// after the other) falls below the quietest 5 ms anywhere else in it: a turn that plays on as the
// sound does comes out below 0, a gap or a fade at the ends far above.
double dipAtTurn(const Samples& s);

// Word error rate parts of a recognised line against the words meant.
struct WordScore {
    int words = 0;   // in the line meant
    int right = 0;   // recognised as they were meant, in order
    int errors = 0;  // substitutions, deletions and insertions
};
WordScore scoreWords(const std::vector<std::string>& meant, const std::vector<std::string>& heard);

}  // namespace soundcheck
