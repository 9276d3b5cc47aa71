#pragma once
// The sound effects, handbell notes and drums, each a recipe in code (synthesis parameters
// are easier to read and tune here than in a data file).
#include <string>
#include <vector>

#include "tools/bake/sound/AudioClip.hpp"

namespace slime::bake {

struct NamedClip {
    std::string address;  // below audio/, e.g. "Sfx/Pop1"
    AudioClip clip;
};

// The handbell notes: address and exact pitch (C4 261.63 Hz .. C5 523.25 Hz).
struct BellNote {
    std::string address;
    double frequency;
};
const std::vector<BellNote>& BellNotes();

// Every effect, bell note and drum, finished: mono, peak below full scale, faded edges.
std::vector<NamedClip> BakeEffects();

}  // namespace slime::bake
