/*
 * Renders one note of a named instrument to mono samples. A table maps the name to a renderer,
 * which builds its own buffer, noise and filters from the request, so no note affects another and
 * equal requests give equal samples. Bells and bars add up decaying sines, the pluck sends noise
 * round a delay line, the pad and whistle shape steady waves, and percussion relies on filtered
 * noise, in the drums together with a falling sine. Pluck, pad and whistle follow the requested
 * hold time; the rest have a fixed length.
 */
#include "tools/bake/sound/Instruments.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/sound/AudioClip.hpp"
#include "tools/bake/sound/Dsp.hpp"

namespace slime::bake {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = kSampleRate;

// A negative length becomes 0 and gives an empty buffer, as converting it to an unsigned size
// would be undefined.
size_t Frames(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }

// A short attack ramp so that no note starts with a step.
double Attack(double t, double seconds) { return t >= seconds ? 1.0 : std::sin(0.5 * std::numbers::pi * t / seconds); }

// One sine of an additive tone. `ratio` multiplies the note's frequency and need not be whole:
// values such as 2.76 or 3.93 give struck bars their metallic or woody colour.
struct Partial {
    double ratio;
    double amplitude;
    double decay;  // seconds for the amplitude to fall to 1/e
};

std::vector<float> Additive(const NoteRequest& n, const std::vector<Partial>& partials, double length, double attack) {
    std::vector<float> out(Frames(length));
    for (const Partial& p : partials) {
        const double f = n.frequency * p.ratio;
        // Partials close to half the sample rate are left out, because above that half they would
        // fold back as wrong, lower pitches. High notes therefore have fewer partials.
        if (f >= kRate * 0.45) continue;
        const double step = kTwoPi * f / kRate;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = i / kRate;
            out[i] += static_cast<float>(p.amplitude * std::exp(-t / p.decay) * std::sin(step * static_cast<double>(i)));
        }
    }
    // Velocity and attack apply to the finished sum, so all partials start together. The sum is
    // not scaled back: the handbell's amplitudes add up to 1.55, so callers must handle levels
    // above 1.
    for (size_t i = 0; i < out.size(); ++i) out[i] *= static_cast<float>(n.velocity * Attack(i / kRate, attack));
    return out;
}

// A handbell: the strike note dominates, with a quieter octave and bright, fast-dying partials.
std::vector<float> Handbell(const NoteRequest& n) {
    return Additive(
        n, {{1.0, 1.0, 1.1}, {2.0, 0.28, 0.6}, {3.0, 0.12, 0.35}, {4.18, 0.07, 0.2}, {5.43, 0.05, 0.12}, {6.8, 0.03, 0.08}}, 2.6,
        0.002);
}

std::vector<float> Marimba(const NoteRequest& n) {
    return Additive(n, {{1.0, 1.0, 0.35}, {3.93, 0.25, 0.08}, {9.2, 0.06, 0.03}}, 1.2, 0.003);
}

std::vector<float> Glockenspiel(const NoteRequest& n) {
    return Additive(n, {{1.0, 1.0, 0.7}, {2.76, 0.3, 0.25}, {5.4, 0.12, 0.1}, {8.93, 0.05, 0.05}}, 1.8, 0.002);
}

// Karplus-Strong string, softened: a round bass that does not boom.
std::vector<float> Pluck(const NoteRequest& n) {
    // Leaves 0.35 s for the release, up to 1.6 s in total. From a hold of 1.6 s on, the note ends
    // before any release begins.
    const double length = std::min(1.6, n.holdSeconds + 0.35);
    std::vector<float> out(Frames(length));
    // The line holds one cycle, so its length sets the string's pitch, rounded to whole samples:
    // at a rate of 48000, 440 Hz would give 109. The frequency must be above zero, and the minimum
    // of 2 keeps the line usable for extremely high notes.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / n.frequency));
    std::vector<float> line(period);
    Noise noise(n.seed);
    Biquad soft = Biquad::LowPass(n.frequency * 6, 0.7, kRate);
    for (auto& s : line) s = soft.Process(noise.Next());
    size_t pos = 0;
    float previous = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float cur = line[pos];
        // Averaging each sample with the one before it dulls the noise a little on every trip
        // round the line, so high overtones die first, as on a real string. The factor 0.996 makes
        // the low ones fade too.
        line[pos] = 0.996f * 0.5f * (cur + previous);
        previous = cur;
        pos = (pos + 1) % period;
        const double t = i / kRate;
        const double release = t > n.holdSeconds ? std::exp(-(t - n.holdSeconds) / 0.08) : 1.0;
        // Add a sine at the fundamental so the pitch is clear on small speakers.
        const double body = 0.6 * std::sin(kTwoPi * n.frequency * t) * std::exp(-t / 0.5);
        out[i] = static_cast<float>((cur * 1.2 + body) * release * n.velocity * Attack(t, 0.004));
    }
    return out;
}

// Warm pad: detuned triangles through a gentle low-pass, slow attack and release.
std::vector<float> Pad(const NoteRequest& n) {
    const double release = 0.6;
    std::vector<float> out(Frames(n.holdSeconds + release));
    // The cutoff follows the note up to 750 Hz, where four times the frequency reaches the 3000 Hz
    // limit. Higher notes thus sound rounder.
    Biquad lp = Biquad::LowPass(std::min(3000.0, n.frequency * 4), 0.6, kRate);
    const double detune[] = {0.997, 1.0, 1.004};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        double v = 0.0;
        for (double d : detune) {
            const double phase = std::fmod(n.frequency * d * t, 1.0);
            // Maps a phase of 0, 0.5 and 0.75 to 1, -1 and 0, which is a triangle. The three
            // slightly different pitches drift in and out of step, and that gives the slow
            // movement.
            v += 4.0 * std::fabs(phase - 0.5) - 1.0;
        }
        double env = std::min(1.0, t / 0.25);
        // A quarter of the release as time constant leaves exp(-4), about 0.02, at the end of the
        // buffer. Multiplying also lets a note shorter than the 0.25 s attack release from
        // whatever level it has reached.
        if (t > n.holdSeconds) env *= std::exp(-(t - n.holdSeconds) / (release / 4));
        out[i] = static_cast<float>(lp.Process(static_cast<float>(v / 3.0)) * env * n.velocity);
    }
    return out;
}

// A round whistle/ocarina lead with a little delayed vibrato.
std::vector<float> Whistle(const NoteRequest& n) {
    const double release = 0.12;
    std::vector<float> out(Frames(n.holdSeconds + release));
    Noise breath(n.seed);
    Biquad air = Biquad::BandPass(n.frequency * 2, 2.0, kRate);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // No vibrato for the first 0.15 s, then it grows to its full 0.6 percent at 0.35 s, so
        // short notes stay plain.
        const double vibrato = 1.0 + 0.006 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * std::sin(kTwoPi * 5.5 * t);
        phase += kTwoPi * n.frequency * vibrato / kRate;
        double v = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
        // The breath is noise around the octave. It joins before the envelope, so it fades
        // together with the tone.
        v += 0.05 * air.Process(breath.Next());
        double env = Attack(t, 0.03);
        if (t > n.holdSeconds) env *= std::exp(-(t - n.holdSeconds) / (release / 4));
        out[i] = static_cast<float>(v * env * 0.8 * n.velocity);
    }
    return out;
}

// Drums: pitched sine bodies with a falling pitch, plus filtered noise.
std::vector<float> DrumBody(const NoteRequest& n, double startHz, double endHz, double sweep, double decay, double noiseAmount,
                            double noiseHz, double noiseDecay, double length) {
    std::vector<float> out(Frames(length));
    Noise noise(n.seed);
    Biquad band = Biquad::BandPass(noiseHz, 0.9, kRate);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // `sweep` is a time constant, not a duration. The kick starts at 150 Hz, is near 88 Hz
        // after 0.03 s and settles towards 52 Hz. The note's own frequency is not used.
        const double f = endHz + (startHz - endHz) * std::exp(-t / sweep);
        phase += kTwoPi * f / kRate;
        const double body = std::sin(phase) * std::exp(-t / decay);
        const double hiss = noiseAmount * band.Process(noise.Next()) * std::exp(-t / noiseDecay);
        out[i] = static_cast<float>((body + hiss) * n.velocity * Attack(t, 0.0015));
    }
    return out;
}

std::vector<float> Kick(const NoteRequest& n) { return DrumBody(n, 150, 52, 0.03, 0.16, 0.15, 1800, 0.01, 0.5); }
// The noise is stronger than the sine (1.4 to 1) and lasts longer (0.09 to 0.06 s), so the rattle
// outweighs the drum's pitch. In the kick the noise is only a short click.
std::vector<float> Snare(const NoteRequest& n) { return DrumBody(n, 260, 180, 0.02, 0.06, 1.4, 3200, 0.09, 0.35); }
std::vector<float> Taiko(const NoteRequest& n) { return DrumBody(n, 120, 70, 0.05, 0.32, 0.35, 600, 0.04, 1.1); }
std::vector<float> Tom(const NoteRequest& n) { return DrumBody(n, 240, 150, 0.04, 0.2, 0.25, 1200, 0.03, 0.8); }
std::vector<float> Rim(const NoteRequest& n) { return DrumBody(n, 900, 700, 0.01, 0.025, 0.6, 2500, 0.02, 0.2); }

std::vector<float> HiHat(const NoteRequest& n) {
    std::vector<float> out(Frames(0.12));
    Noise noise(n.seed);
    Biquad hp = Biquad::HighPass(7000, 0.8, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        out[i] = static_cast<float>(hp.Process(noise.Next()) * std::exp(-t / 0.025) * n.velocity * Attack(t, 0.001));
    }
    return out;
}

std::vector<float> Shaker(const NoteRequest& n) {
    std::vector<float> out(Frames(0.16));
    Noise noise(n.seed);
    Biquad bp = Biquad::BandPass(6000, 1.2, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // Half a sine, squared below, starts and ends at zero with no slope and peaks at 0.08 s.
        // That is why this one needs no attack ramp.
        const double env = std::sin(std::numbers::pi * std::min(1.0, t / 0.16));
        out[i] = static_cast<float>(bp.Process(noise.Next()) * env * env * 1.5 * n.velocity);
    }
    return out;
}

using Renderer = std::function<std::vector<float>(const NoteRequest&)>;

// A new instrument needs a row here and, if it ignores the frequency, its name in
// IsUnpitchedInstrument as well.
const std::map<std::string, Renderer>& Table() {
    static const std::map<std::string, Renderer> table = {
        {"handbell", Handbell}, {"marimba", Marimba}, {"glock", Glockenspiel}, {"pluck", Pluck}, {"pad", Pad},
        {"whistle", Whistle},   {"kick", Kick},       {"snare", Snare},        {"taiko", Taiko}, {"tom", Tom},
        {"rim", Rim},           {"hihat", HiHat},     {"shaker", Shaker},
    };
    return table;
}

}  // namespace

// An unknown name throws, so a misspelt instrument stops the bake instead of giving silence.
// Pitched instruments expect a frequency above zero.
std::vector<float> RenderNote(const std::string& instrument, const NoteRequest& note) {
    const auto it = Table().find(instrument);
    if (it == Table().end()) throw BakeError("unknown instrument '" + instrument + "'");
    return it->second(note);
}

bool IsInstrument(const std::string& instrument) { return Table().count(instrument) != 0; }

// Also returns false for names that are no instrument at all, so use IsInstrument to test for
// that.
bool IsUnpitchedInstrument(const std::string& instrument) {
    for (const char* drum : {"kick", "snare", "taiko", "tom", "rim", "hihat", "shaker"}) {
        if (instrument == drum) return true;
    }
    return false;
}

// The names come out in alphabetical order, because the map is sorted by key. The list is made
// once, on the first call.
const std::vector<std::string>& InstrumentNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [name, renderer] : Table()) v.push_back(name);
        return v;
    }();
    return names;
}

}  // namespace slime::bake
