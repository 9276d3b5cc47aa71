#pragma once
// Sound effect recipes, kept as text in content/sound/effects/<Address>.recipe (the format is
// described for authors in content/sound/README.md):
//
//   peak -4 dB                        the finished clip's loudest sample
//   fade 2 15                         milliseconds of fade at its start and end (this is the default)
//   tone                              a layer: tone, noise, or note INSTRUMENT [PITCH...]
//     length 0.12                     seconds (tone and noise need it; a note may cut or pad)
//     pitch 320 + 1400 * t / 0.12     Hz, a formula of time (Expression.hpp)
//     level bump(0.004, 0.12)         loudness 0..1 over time
//   noise
//     at 0.02  gain 0.6 ...           one setting a line; layers are summed in order
//
// Settings of every layer: at, gain, level, filter, repeat. Tone: pitch, wave, harmonic.
// Noise: seed, crackle. Note: hold, velocity, seed, every (between its pitches). "#" at the start of a word begins a comment.
#include <string>
#include <vector>

#include "tools/bake/sound/AudioClip.hpp"
#include "tools/bake/sound/Expression.hpp"

namespace slime::bake {

enum class LayerKind { Tone, Noise, Note };
enum class Wave { Sine, Triangle, Square, Saw };
enum class FilterKind { None, LowPass, HighPass, BandPass };

struct LayerFilter {
    FilterKind kind = FilterKind::None;
    double fromHz = 0.0;
    double toHz = 0.0;  // the cutoff glides from fromHz to toHz over the layer (equal musical steps)
    double q = 0.707;
};

struct RecipeLayer {
    LayerKind kind = LayerKind::Tone;
    int line = 0;
    double at = 0.0;
    double length = 0.0;  // 0 for a note: as long as the instrument rings
    float gain = 1.0f;
    bool hasLevel = false;
    Expression level{1.0};
    LayerFilter filter;
    int repeat = 1;
    double every = 0.0;
    // tone
    Expression pitch{440.0};
    Wave wave = Wave::Sine;
    double harmonic = 0.0;  // sine only: the octave added at this amplitude
    // noise and note
    unsigned seed = 1;
    double crackle = 0.0;  // noise: clicks per second instead of a steady hiss
    // note
    std::string instrument;
    std::vector<double> frequencies;  // several: one after another, `every` apart (0: a chord)
    double hold = 0.5;
    float velocity = 1.0f;
};

struct Recipe {
    float peak = 0.5f;
    double fadeInMs = 2.0;
    double fadeOutMs = 15.0;
    std::vector<RecipeLayer> layers;
};

// Throws BakeError naming `origin` and the line for anything it cannot read or that would not
// make a sound (no layers, a tone without a length, an unknown instrument, a peak out of range).
Recipe ParseRecipe(const std::string& text, const std::string& origin);

// Mono at kSampleRate, scaled to the recipe's peak, with faded edges.
AudioClip RenderRecipe(const Recipe& recipe);

}  // namespace slime::bake
