#include "midi.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

void putVarLen(std::string& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7f));
    while (n) out += char(buf[--n]);
}

uint8_t clamp7(int v) { return uint8_t(std::clamp(v, 0, 127)); }
}  // namespace

MidiFile::MidiFile(double beatsPerMinute) : bpm_(beatsPerMinute) {}

void MidiFile::add(double beat, int order, std::vector<uint8_t> data) {
    const auto tick = int64_t(std::llround(beat * kTicksPerBeat));
    events_.push_back({tick, order, int(events_.size()), std::move(data)});
}

void MidiFile::program(int channel, int gmProgram, double beat) {
    add(beat, 0, {uint8_t(0xC0 | (channel & 15)), clamp7(gmProgram)});
}

void MidiFile::control(int channel, int controller, int value, double beat) {
    add(beat, 0, {uint8_t(0xB0 | (channel & 15)), clamp7(controller), clamp7(value)});
}

void MidiFile::note(int channel, int key, int velocity, double beat, double lengthBeats) {
    add(beat, 2, {uint8_t(0x90 | (channel & 15)), clamp7(key), clamp7(velocity)});
    add(beat + lengthBeats, 1, {uint8_t(0x80 | (channel & 15)), clamp7(key), 0});
}

std::string MidiFile::bytes() const {
    std::vector<Event> sorted = events_;
    std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    std::string track;
    // The tempo, in microseconds a beat.
    const auto usPerBeat = uint32_t(std::lround(60e6 / bpm_));
    track += std::string("\x00\xff\x51\x03", 4);
    track += char(usPerBeat >> 16);
    track += char((usPerBeat >> 8) & 0xff);
    track += char(usPerBeat & 0xff);
    int64_t last = 0;
    for (const Event& e : sorted) {
        putVarLen(track, uint32_t(e.tick - last));
        last = e.tick;
        track.append(e.data.begin(), e.data.end());
    }
    track += std::string("\x00\xff\x2f\x00", 4);

    std::string out = "MThd";
    put32(out, 6);
    out += std::string("\x00\x00\x00\x01", 4);  // format 0, one track
    out += char(kTicksPerBeat >> 8);
    out += char(kTicksPerBeat & 0xff);
    out += "MTrk";
    put32(out, uint32_t(track.size()));
    return out + track;
}

}  // namespace assetgen
