#include "music.h"

#include <vector>

#include "midi.h"

namespace assetgen {

namespace {

// General MIDI programs (0-based) and the channel each part plays on.
enum Channel { Melody = 0, Harp = 1, Pad = 2, Bass = 3 };
constexpr int kCelesta = 8, kOrchestralHarp = 46, kWarmPad = 89, kAcousticBass = 32;

struct Chord {
    int root;          // the bass note's key, in the octave below middle C
    int third, fifth;  // semitones above the root
};

// C G Am Em | F C F G | C Am F G: the last bar leads back to the first.
const Chord kChords[kMusicBarsPerPass] = {
    {48, 4, 7}, {43, 4, 7}, {45, 3, 7}, {40, 3, 7}, {41, 4, 7}, {48, 4, 7},
    {41, 4, 7}, {43, 4, 7}, {48, 4, 7}, {45, 3, 7}, {41, 4, 7}, {43, 4, 7},
};

struct Note {
    int key;  // 0: a rest
    double beats;
};

// The tune, bar by bar, in the octave above middle C.
const std::vector<Note> kTune[kMusicBarsPerPass] = {
    {{76, 1}, {79, 1}, {84, 2}},
    {{83, 1}, {81, 1}, {79, 2}},
    {{81, 1}, {84, 1}, {76, 2}},
    {{79, 1.5}, {76, 0.5}, {71, 2}},
    {{81, 1}, {79, 1}, {77, 1}, {81, 1}},
    {{79, 2}, {76, 1}, {72, 1}},
    {{77, 1}, {81, 1}, {84, 1}, {81, 1}},
    {{79, 3}, {74, 1}},
    {{76, 1}, {79, 1}, {84, 1.5}, {83, 0.5}},
    {{81, 2}, {76, 2}},
    {{77, 1}, {81, 1}, {79, 1}, {77, 1}},
    {{74, 2}, {71, 1}, {74, 1}},
};

void playBar(MidiFile& midi, int bar, double start) {
    const Chord& c = kChords[bar];
    double t = start;
    for (const Note& n : kTune[bar]) {
        // Each note rings a little into the next, as a struck bar does.
        if (n.key) midi.note(Melody, n.key, 72, t, n.beats + 0.25);
        t += n.beats;
    }
    // The harp breaks the chord in eighths, up and back down.
    const int arp[8] = {0, 7, 12, 12 + c.third, 19, 12 + c.third, 12, 7};
    for (int i = 0; i < 8; ++i) midi.note(Harp, c.root + arp[i], i == 0 ? 58 : 46, start + 0.5 * i, 1.0);
    // The pad holds the chord all bar, the bass walks root and fifth.
    for (int k : {12, 12 + c.third, 12 + c.fifth}) midi.note(Pad, c.root + k, 40, start, kMusicBeatsPerBar);
    midi.note(Bass, c.root - 12, 62, start, 1.8);
    midi.note(Bass, c.root - 12 + c.fifth, 52, start + 2, 1.8);
}

}  // namespace

std::string musicMidi() {
    MidiFile midi(kMusicBeatsPerMinute);
    struct Part {
        Channel channel;
        int program, volume, pan, reverb;
    };
    for (const Part& p : {Part{Melody, kCelesta, 100, 72, 60}, Part{Harp, kOrchestralHarp, 92, 44, 70},
                          Part{Pad, kWarmPad, 70, 64, 80}, Part{Bass, kAcousticBass, 90, 60, 30}}) {
        midi.program(p.channel, p.program);
        midi.control(p.channel, 7, p.volume);   // channel volume
        midi.control(p.channel, 10, p.pan);     // 0 left .. 127 right
        midi.control(p.channel, 91, p.reverb);  // reverb send
        midi.control(p.channel, 93, 0);         // no chorus: its sweep would differ between passes
    }
    // The pass before the loop, the loop, and the first bar again so the cut ends mid-music.
    const int bars = 2 * kMusicBarsPerPass + 1;
    for (int b = 0; b < bars; ++b) playBar(midi, b % kMusicBarsPerPass, double(b * kMusicBeatsPerBar));
    return midi.bytes();
}

}  // namespace assetgen
