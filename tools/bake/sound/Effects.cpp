/*
 * Synthesizes the sound effects, drum hits and handbell notes and returns them as one list of
 * addressed clips. A recipe starts from a swept sine, a band of swept noise or a tone from
 * RenderNote, then may add further layers at an offset in seconds. Levels inside a recipe are only
 * relative and may pass 1, because BakeEffects sends each result through one last step that sets
 * the peak and fades the edges. Noise seeds are fixed numbers, so a recipe gives the same samples
 * on each run.
 */
#include "tools/bake/sound/Effects.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "tools/bake/sound/Dsp.hpp"
#include "tools/bake/sound/Instruments.hpp"

namespace slime::bake {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = kSampleRate;

// Fills in the samples alone. The other fields keep AudioClip's defaults, which therefore have to
// suit one channel at kRate.
AudioClip Mono(std::vector<float> samples) {
    AudioClip c;
    c.samples = std::move(samples);
    return c;
}

// Rounds down to whole samples. `seconds` must not be negative, since the cast to an unsigned size
// has no defined result for that.
size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRate); }

// A sine whose frequency follows `pitch(t)` and whose level follows `level(t)`.
std::vector<float> Glide(double seconds, const std::function<double(double)>& pitch,
                         const std::function<double(double)>& level, double harmonic = 0.0) {
    std::vector<float> out(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // Summing small steps keeps the wave continuous while the pitch moves. Using sin(2 pi *
        // pitch(t) * t) instead would sweep too far: for 320 + 1400 * t / 0.12 it would reach 3120
        // Hz at t = 0.12, not 1720.
        phase += kTwoPi * pitch(t) / kRate;
        out[i] = static_cast<float>(level(t) * (std::sin(phase) + harmonic * std::sin(2 * phase)));
    }
    return out;
}

// Adds `add` on top of what is there, starting `at` seconds in. The target grows with silence when
// the layer runs past its end, so a recipe may start from an empty buffer.
void MixInto(std::vector<float>& into, const std::vector<float>& add, double at, float gain) {
    const size_t start = Frames(at);
    if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) into[start + i] += add[i] * gain;
}

// Filtered noise with a sweeping band: wipes and whooshes.
std::vector<float> Swish(double seconds, double fromHz, double toHz, double q, unsigned seed,
                         const std::function<double(double)>& level) {
    std::vector<float> out(Frames(seconds));
    Noise noise(seed);
    Biquad band = Biquad::BandPass(fromHz, q, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // The band moves by equal musical steps: 1200 to 5000 Hz passes about 2449 Hz halfway, not
        // 3100. Both ends must be above zero for the ratio to work. Retuning once per 32 samples
        // saves coefficient work, and SetBandPass keeps the filter's state, so the noise runs on
        // across each retune.
        if (i % 32 == 0) band.SetBandPass(fromHz * std::pow(toHz / fromHz, t / seconds), q, kRate);
        out[i] = static_cast<float>(band.Process(noise.Next()) * level(t));
    }
    return out;
}

double Decay(double t, double tau) { return std::exp(-t / tau); }

// A soft bump envelope: rises over `a`, falls to silence at `length`.
double Bump(double t, double a, double length) {
    // Both halves meet at 1 when t = a. With a = 0.004 and length = 0.12, the fall is at 0.5 when
    // t = 0.062.
    if (t < a) return std::sin(0.5 * std::numbers::pi * t / a);
    if (t >= length) return 0.0;
    const double x = (t - a) / (length - a);
    return 0.5 + 0.5 * std::cos(std::numbers::pi * x);
}

AudioClip Tap1() {
    return Mono(Glide(0.09, [](double t) { return 900 + 500 * std::min(1.0, t / 0.02); },
                      [](double t) { return Decay(t, 0.025); }, 0.2));
}

AudioClip Tap2() {
    // The marimba renderer returns 1.2 s whatever the hold time, so the resize keeps just the
    // first quarter second. Its main partial is still at exp(-0.25 / 0.35), about 0.49, at the
    // cut, which makes the closing fade in Finish necessary.
    NoteRequest n{1568.0, 0.1, 1.0f, 3};
    auto wood = RenderNote("marimba", n);
    wood.resize(Frames(0.25));
    return Mono(wood);
}

AudioClip ButtonTap() {
    auto s = Glide(0.12, [](double t) { return 660 + 440 * std::min(1.0, t / 0.05); },
                   [](double t) { return Bump(t, 0.005, 0.12); }, 0.3);
    return Mono(s);
}

AudioClip Pop1() {
    auto s = Glide(0.12, [](double t) { return 320 + 1400 * (t / 0.12); },
                   [](double t) { return Bump(t, 0.004, 0.12); });
    // A 30 ms noise burst under the start of the tone gives the pop its hard front.
    MixInto(s, Swish(0.03, 3000, 5000, 1.0, 5, [](double t) { return Decay(t, 0.008); }), 0.0, 0.6f);
    return Mono(s);
}

AudioClip Pop2() {
    auto s = Glide(0.1, [](double t) { return 500 + 2200 * (t / 0.1); },
                   [](double t) { return Bump(t, 0.003, 0.1); }, 0.15);
    return Mono(s);
}

AudioClip BalloonBurst() {
    std::vector<float> s = Swish(0.45, 5000, 900, 0.6, 11, [](double t) { return Decay(t, 0.05); });
    Noise crackle(12);
    // Unfiltered noise dying with a 12 ms constant supplies the crack, while the filtered noise,
    // at 50 ms, carries the tail.
    for (size_t i = 0; i < s.size(); ++i) s[i] = s[i] * 1.6f + crackle.Next() * static_cast<float>(0.8 * Decay(i / kRate, 0.012));
    MixInto(s, Glide(0.25, [](double t) { return 110 - 50 * t; }, [](double t) { return Decay(t, 0.06); }), 0.0, 0.8f);
    return Mono(s);
}

// The pitch ends two octaves down, at 1100 * 0.25 = 275 Hz, and passes 550 Hz halfway, at 0.4 s.
AudioClip Fall() {
    // A slide whistle going down with a little vibrato.
    auto s = Glide(0.8, [](double t) { return (1100 * std::pow(0.25, t / 0.8)) * (1 + 0.015 * std::sin(kTwoPi * 9 * t)); },
                   [](double t) { return Bump(t, 0.03, 0.8); }, 0.12);
    return Mono(s);
}

AudioClip Land() {
    auto s = Glide(0.35, [](double t) { return 140 * std::pow(0.5, t / 0.2); }, [](double t) { return Decay(t, 0.08); });
    MixInto(s, Swish(0.12, 900, 300, 0.8, 21, [](double t) { return Decay(t, 0.03); }), 0.0, 1.2f);
    // The squish after the thud.
    MixInto(s, Glide(0.18, [](double t) { return 260 + 120 * std::sin(kTwoPi * 12 * t); },
                     [](double t) { return 0.4 * Bump(t, 0.02, 0.18); }), 0.06, 0.7f);
    return Mono(s);
}

AudioClip Wipe() {
    return Mono(Swish(0.45, 1200, 5000, 1.4, 31, [](double t) { return Bump(t, 0.12, 0.45); }));
}

// The pitch drops from 440 Hz towards 180 Hz within a few multiples of 50 ms, while a 25 Hz wobble
// of 40 Hz either way makes it sound wet.
AudioClip PaintBlob() {
    auto s = Glide(0.3, [](double t) { return 180 + 260 * std::exp(-t / 0.05) + 40 * std::sin(kTwoPi * 25 * t); },
                   [](double t) { return Bump(t, 0.01, 0.3); }, 0.3);
    MixInto(s, Swish(0.1, 2500, 700, 0.9, 41, [](double t) { return Decay(t, 0.025); }), 0.0, 0.8f);
    return Mono(s);
}

// A rising sparkle of bell tones: moving on to the next round.
AudioClip Transition() {
    // Starts empty and grows as tones are mixed in. They begin 0.06 s apart and last 0.6 s, so
    // they overlap, and the last one runs from 0.24 to 0.84 s.
    std::vector<float> s;
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0, 2637.0};
    for (int i = 0; i < 5; ++i) {
        NoteRequest n{notes[i], 0.2, 0.8f, 1};
        auto tone = RenderNote("glock", n);
        tone.resize(Frames(0.6));
        MixInto(s, tone, i * 0.06, 0.5f);
    }
    MixInto(s, Swish(0.5, 3000, 8000, 2.0, 51, [](double t) { return 0.3 * Bump(t, 0.1, 0.5); }), 0.0, 1.0f);
    return Mono(s);
}

AudioClip CurtainWhoosh() {
    auto s = Swish(1.0, 300, 2200, 0.9, 61, [](double t) { return Bump(t, 0.45, 1.0); });
    MixInto(s, Swish(1.0, 150, 600, 0.7, 62, [](double t) { return 0.7 * Bump(t, 0.5, 1.0); }), 0.0, 1.0f);
    return Mono(s);
}

AudioClip CharacterJump() {
    // The climb from 250 to 950 Hz ends at 0.2 s. The 16 Hz wobble scales with the pitch and fades
    // in over 0.1 s, so the start of the jump is steady.
    auto s = Glide(0.4, [](double t) { return (250 + 700 * std::min(1.0, t / 0.2)) * (1 + 0.06 * std::sin(kTwoPi * 16 * t) * std::min(1.0, t / 0.1)); },
                   [](double t) { return Bump(t, 0.01, 0.4); }, 0.25);
    return Mono(s);
}

AudioClip Bell(double frequency) {
    NoteRequest n{frequency, 1.0, 1.0f, 1};
    return Mono(RenderNote("handbell", n));
}

AudioClip Drum(const std::string& instrument) {
    // The frequency can be 0 because the drum renderers never read it. A pitched instrument must
    // not be passed here: pluck, for one, divides by the frequency.
    NoteRequest n{0.0, 0.3, 1.0f, 1};
    return Mono(RenderNote(instrument, n));
}

// Works on its own copy of the clip. The peak is set before the fade, so a clip whose loudest
// sample lies within a faded edge ends up somewhat below `peak`.
AudioClip Finish(AudioClip clip, float peak) {
    NormalizePeak(clip, peak);
    FadeEdges(clip, 2.0, 15.0);
    return clip;
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. BakeEffects
// walks this list, so a new entry here is enough to get another bell clip.
const std::vector<BellNote>& BellNotes() {
    static const std::vector<BellNote> notes = {
        {"Bell/C4", 261.63}, {"Bell/D4", 293.66}, {"Bell/E4", 329.63}, {"Bell/F4", 349.23},
        {"Bell/G4", 392.00}, {"Bell/A4", 440.00}, {"Bell/B4", 493.88}, {"Bell/C5", 523.25},
    };
    return notes;
}

std::vector<NamedClip> BakeEffects() {
    // The peaks set how loud the clips are against each other, from 0.7 for taps to 0.9 for the
    // taiko.
    std::vector<NamedClip> clips = {
        {"Sfx/Tap1", Finish(Tap1(), 0.7f)},
        {"Sfx/Tap2", Finish(Tap2(), 0.7f)},
        {"Sfx/ButtonTap", Finish(ButtonTap(), 0.7f)},
        {"Sfx/Pop1", Finish(Pop1(), 0.75f)},
        {"Sfx/Pop2", Finish(Pop2(), 0.75f)},
        {"Sfx/BalloonBurst", Finish(BalloonBurst(), 0.85f)},
        {"Sfx/Fall", Finish(Fall(), 0.7f)},
        {"Sfx/Land", Finish(Land(), 0.85f)},
        {"Sfx/Wipe", Finish(Wipe(), 0.7f)},
        {"Sfx/PaintBlob", Finish(PaintBlob(), 0.8f)},
        {"Sfx/Transition", Finish(Transition(), 0.7f)},
        {"Sfx/CurtainWhoosh", Finish(CurtainWhoosh(), 0.75f)},
        {"Sfx/CharacterJump", Finish(CharacterJump(), 0.75f)},
        {"Drum/Taiko", Finish(Drum("taiko"), 0.9f)},
        {"Drum/Tom", Finish(Drum("tom"), 0.85f)},
        {"Drum/Snare", Finish(Drum("snare"), 0.8f)},
    };
    for (const BellNote& note : BellNotes()) clips.push_back({note.address, Finish(Bell(note.frequency), 0.85f)});
    return clips;
}

}  // namespace slime::bake
