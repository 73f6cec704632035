#include "sounds.h"

#include <map>

namespace assetgen {

namespace {
// -R keeps noise and dither repeatable, so the pack comes out the same every time.
const std::string kSynth = "sox -R -n -r 44100 -c 1 -b 16 out.wav synth ";

std::string sparkle(int n) {
    // Five little chimes, each its own handful of high notes.
    static const char* notes[] = {"pl E6 pl G6 pl B6 pl E7", "pl D6 pl F#6 pl A6 pl D7",
                                  "pl C6 pl E6 pl G6 pl C7", "pl G6 pl B6 pl D7 pl G7",
                                  "pl A5 pl C#6 pl E6 pl A6 pl E7"};
    const std::string delays = n == 5 ? "delay 0 0.06 0.12 0.18 0.24" : "delay 0 0.07 0.14 0.21";
    return kSynth + "1.2 " + notes[(n - 1) % 5] + " " + delays + " remix - reverb 50 fade 0 1.2 0.5 norm -6";
}

std::vector<std::string> music() {
    // A slow arpeggio over C, G, Am, F with a soft pad underneath: 4 x 8 s, ending where it starts.
    struct Chord {
        const char* arp;
        const char* pad;
    };
    const Chord chords[] = {
        {"pl C4 pl G4 pl E5 pl G4 pl C5 pl G4 pl E5 pl G5 pl C4 pl G4 pl E5 pl G4 pl D5 pl G4 pl E5 pl C5",
         "sine C3 sine G3 sine E4"},
        {"pl G3 pl D4 pl B4 pl D4 pl G4 pl D4 pl B4 pl D5 pl G3 pl D4 pl B4 pl D4 pl A4 pl D4 pl B4 pl G4",
         "sine G2 sine D3 sine B3"},
        {"pl A3 pl E4 pl C5 pl E4 pl A4 pl E4 pl C5 pl E5 pl A3 pl E4 pl C5 pl E4 pl B4 pl E4 pl C5 pl A4",
         "sine A2 sine E3 sine C4"},
        {"pl F3 pl C4 pl A4 pl C4 pl F4 pl C4 pl A4 pl C5 pl F3 pl C4 pl A4 pl C4 pl G4 pl C4 pl A4 pl F4",
         "sine F2 sine C3 sine A3"},
    };
    std::vector<std::string> cmds;
    std::string parts;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        cmds.push_back("sox -R -n -r 44100 -c 1 -b 16 arp" + n + ".wav synth 8 " + chords[i].arp +
                       " delay 0 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 remix - gain -12");
        cmds.push_back("sox -R -n -r 44100 -c 1 -b 16 pad" + n + ".wav synth 8 " + chords[i].pad +
                       " remix - tremolo 0.25 30 fade 1.5 8 1.5 gain -22");
        cmds.push_back("sox -R -m arp" + n + ".wav pad" + n + ".wav seg" + n + ".wav");
        parts += " seg" + n + ".wav";
    }
    cmds.push_back("sox -R" + parts + " body.wav");
    // Kept well under the voices and effects: it plays all the time.
    cmds.push_back("sox -R body.wav out.wav reverb 45 50 80 norm -10");
    return cmds;
}

std::string voice(const std::string& espeakVoice, const std::string& extra) {
    return "espeak-ng -v " + espeakVoice + " " + extra +
           " -f line.txt -w raw.wav && sox -R raw.wav -r 44100 out.wav norm -2";
}
}  // namespace

std::string speakableText(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 3, "\xE2\x80\xA6") == 0) {  // ellipsis: a pause
            out += ", ";
            i += 2;
        } else if (line.compare(i, 3, "\xE2\x80\x99") == 0) {  // curly apostrophe
            out += '\'';
            i += 2;
        } else if (line.compare(i, 2, ":)") == 0 || line.compare(i, 2, ":(") == 0) {
            i += 1;
        } else {
            out += line[i];
        }
    }
    return out;
}

bool soundCommands(const std::string& recipe, int variant, const std::string& text,
                   std::vector<std::string>& commands) {
    static const std::map<std::string, std::string> effects = {
        {"sfx.tap", "0.08 sine 1500-700 fade 0 0.08 0.06 gain -8"},
        {"sfx.button", "0.13 sine 520-1180 sine 1040-2360 remix - fade 0 0.13 0.1 norm -6"},
        {"sfx.sparkle.small",
         "0.9 pl E6 pl B6 pl E7 delay 0 0.06 0.12 remix - reverb 40 fade 0 0.9 0.4 norm -7"},
        {"sfx.sparkle.big",
         "1.8 pl C6 pl E6 pl G6 pl C7 pl E7 pl G7 delay 0 0.08 0.16 0.24 0.32 0.40 remix - reverb 60 fade 0 "
         "1.8 0.7 norm -5"},
        {"sfx.rub.cream", "0.6 pinknoise band 1200 800 tremolo 7 90 fade 0.05 0.6 0.15 norm -12"},
        {"sfx.rub.foam", "0.45 brownnoise band 700 500 tremolo 11 90 fade 0.04 0.45 0.12 norm -9"},
        {"sfx.towel", "0.7 whitenoise lowpass 2200 tremolo 4 95 fade 0.1 0.7 0.2 norm -14"},
        {"sfx.pimple", "0.14 sine 900-150 fade 0 0.14 0.1 norm -4"},
        {"sfx.pluck", "0.09 square 3200-1600 lowpass 4500 fade 0 0.09 0.07 norm -14"},
        {"sfx.pad", "0.22 pinknoise lowpass 500 fade 0 0.22 0.18 norm -3"},
        {"sfx.cucumber", "0.25 sine 320-140 sine 640-280 remix - tremolo 30 60 fade 0 0.25 0.2 norm -4"},
        {"sfx.completion",
         "1.6 pl C5 pl E5 pl G5 pl C6 delay 0 0.12 0.24 0.36 remix - reverb 30 fade 0 1.6 0.5 norm -3"},
        // Loops: noise and whole cycles of the hum, so the ends meet. The MP3 coder's few dozen
        // milliseconds of lead-in make a short gap at each turn unless the decoder skips them: the
        // 10 ms fades keep that gap from clicking, and 8 s makes it rare.
        {"sfx.shower.loop", "8 pinknoise highpass 700 lowpass 7000 fade 0.01 8 0.01 norm -14"},
        {"sfx.steam.loop", "8 brownnoise synth 8 sine mix 100 lowpass 1800 fade 0.01 8 0.01 norm -10"},
    };
    commands.clear();
    if (auto it = effects.find(recipe); it != effects.end()) {
        commands.push_back(kSynth + it->second);
    } else if (recipe == "sfx.sparkle") {
        commands.push_back(sparkle(variant));
    } else if (recipe == "music") {
        commands = music();
    } else if (recipe == "voice.boy") {
        commands.push_back(voice("en-us+m3", "-s 150 -p 42"));
    } else if (recipe == "voice.girl") {
        commands.push_back(voice("en-us+f4", "-s 150 -p 70"));
    } else if (recipe == "voice.title") {
        commands.push_back(
            "espeak-ng -v en-us+f2 -s 110 -p 62 -f line.txt -w raw.wav && "
            "sox -R raw.wav -r 44100 out.wav reverb 40 norm -2");
    } else {
        return false;
    }
    (void)text;
    return true;
}

}  // namespace assetgen
