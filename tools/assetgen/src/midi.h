// A Standard MIDI File (format 0, one track) written from a list of notes and controls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class MidiFile {
public:
    static constexpr int kTicksPerBeat = 480;

    explicit MidiFile(double beatsPerMinute);
    // At `beat` (quarter notes from the start) on `channel` (0-15).
    void program(int channel, int gmProgram, double beat = 0);
    void control(int channel, int controller, int value, double beat = 0);
    void note(int channel, int key, int velocity, double beat, double lengthBeats);
    // The file's bytes: every event in time order, note-offs before note-ons at the same tick so
    // a repeated key is struck again, then the end of the track.
    std::string bytes() const;

private:
    struct Event {
        int64_t tick;
        int order;  // among events at the same tick: controls, note-offs, note-ons
        int seq;    // then in the order they were added
        std::vector<uint8_t> data;
    };
    void add(double beat, int order, std::vector<uint8_t> data);

    double bpm_;
    std::vector<Event> events_;
};

}  // namespace assetgen
