#pragma once
// The voices that the scores and the effect recipes play: a handbell, mallets, a plucked bass,
// a soft pad, a whistle-like lead and a small drum kit. Each renders one mono note at kSampleRate.
#include <string>
#include <vector>

namespace slime::bake {

struct NoteRequest {
    double frequency = 440.0;  // ignored by the drums
    double holdSeconds = 0.5;  // how long the note is held (sustained voices use it)
    float velocity = 1.0f;
    unsigned seed = 1;  // for the noise of drums and breath
};

// Throws BakeError for an unknown instrument name.
std::vector<float> RenderNote(const std::string& instrument, const NoteRequest& note);
bool IsInstrument(const std::string& instrument);
// The drums and the shaker, which ignore the note's frequency.
bool IsUnpitchedInstrument(const std::string& instrument);
const std::vector<std::string>& InstrumentNames();

}  // namespace slime::bake
