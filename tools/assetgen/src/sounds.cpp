#include "sounds.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "music.h"
#include "speech.h"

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

// A loop with no seam: `seconds` and one more of `source` are made, and that extra second is
// laid over the first one, fading out as the start fades in (equal power, as the two are
// unrelated noise), so the last sample runs on into the first as the sound itself does.
std::vector<std::string> seamlessNoise(const std::string& source, int seconds, const std::string& out) {
    const std::string s = std::to_string(seconds);
    return {"sox -R -n -r 44100 -c 1 -b 16 raw.wav synth " + std::to_string(seconds + 1) + " " + source +
                " gain -10",
            "sox -R raw.wav head.wav trim 0 " + s + " fade q 1",
            "sox -R raw.wav tail.wav trim " + s + " 1 fade q 0 1 1",
            "sox -R -m -v 1 head.wav -v 1 tail.wav " + out};
}

SoundRecipe music() {
    SoundRecipe r;
    r.files.push_back({"music.mid", musicMidi()});
    const std::string samples = std::to_string(std::lround(kMusicPassSeconds * 44100)) + "s";
    r.commands = {// No chorus (its sweep would make the passes differ); the soundfont's own reverb.
                  std::string("fluidsynth -ni -q -C 0 -R 1 -r 44100 -g 0.6 -o synth.dynamic-sample-loading=1 "
                              "-F whole.wav -T wav ") +
                      kSoundfont + " music.mid",
                  // The middle pass; kept well under the voices and effects, as it plays all the time.
                  "sox -R whole.wav out.wav trim " + samples + " " + samples + " norm -12"};
    return r;
}

// Festival's HTS voice (a woman's), `stretch` times slower than its own pace.
std::string festivalVoice(double stretch) {
    char eval[96];
    std::snprintf(eval, sizeof eval, "'(Parameter.set (quote Duration_Stretch) %.2f)'", stretch);
    return std::string("text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -eval ") + eval +
           " line.txt -o raw.wav";
}

// flite's rms voice (a man's), `stretch` times slower than its own pace.
std::string fliteVoice(double stretch) {
    char set[64];
    std::snprintf(set, sizeof set, "--setf duration_stretch=%.2f", stretch);
    return std::string("flite -voice rms ") + set + " -f line.txt -o raw.wav";
}

SoundRecipe voice(const std::string& text, const std::string& speak, const std::string& finish) {
    SoundRecipe r;
    r.files.push_back({"line.txt", speakableText(text) + "\n"});
    r.commands = {speak, "sox -R raw.wav -r 44100 out.wav " + finish};
    return r;
}
}  // namespace

const char* const kSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

bool soundRecipe(const std::string& recipe, int variant, const std::string& text, SoundRecipe& out) {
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
    };
    out = {};
    if (auto it = effects.find(recipe); it != effects.end()) {
        out.commands.push_back(kSynth + it->second);
    } else if (recipe == "sfx.sparkle") {
        out.commands.push_back(sparkle(variant));
    } else if (recipe == "sfx.shower.loop") {
        out.commands = seamlessNoise("pinknoise highpass 700 lowpass 7000", 8, "noise.wav");
        out.commands.push_back("sox -R noise.wav out.wav norm -14");
    } else if (recipe == "sfx.steam.loop") {
        // The hiss crossfaded, then the hum added: 800 whole cycles of 100 Hz in the 8 s.
        out.commands = seamlessNoise("brownnoise lowpass 1800", 8, "noise.wav");
        out.commands.push_back("sox -R -n -r 44100 -c 1 -b 16 hum.wav synth 8 sine 100 lowpass 1800");
        out.commands.push_back("sox -R -m -v 1 noise.wav -v 0.2 hum.wav out.wav norm -10");
    } else if (recipe == "music") {
        out = music();
    } else if (recipe == "voice.boy") {
        out = voice(text, fliteVoice(1.1), "norm -2");
    } else if (recipe == "voice.girl") {
        out = voice(text, festivalVoice(1.1), "norm -2");
    } else if (recipe == "voice.title") {
        out = voice(text, festivalVoice(1.25), "reverb 40 norm -2");
    } else {
        return false;
    }
    return true;
}

}  // namespace assetgen
