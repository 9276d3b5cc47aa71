/*
 * Reads a sound effect recipe and renders it to a clip. RecipeParser goes through the text line by
 * line, opening layers and applying each later setting to the newest one, and stops with a
 * BakeError at the first thing it cannot accept. Once the text is read, it checks what depends on
 * several settings together. RenderRecipe then renders each layer once per repeat with
 * RenderLayer, sums the passes at their start times, and finally scales and fades the mix. The
 * renderer does not check ranges again, so it relies on the limits the parser enforces.
 */
#include "tools/bake/sound/Recipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Text.hpp"
#include "tools/bake/sound/Dsp.hpp"
#include "tools/bake/sound/Instruments.hpp"
#include "tools/bake/sound/Mastering.hpp"

namespace slime::bake {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = kSampleRate;
constexpr double kLongestSeconds = 30.0;  // an effect, not a piece of music
// Caps both the count of a repeat and the number of pitches in one note layer.
constexpr int kMostRepeats = 200;

// Drops the fraction of a frame. The parser lets no negative time through, which matters because a
// negative double has no valid size_t value.
size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRate); }

// Serves one text: the line number and the recipe build up over Parse and are not reset. words_
// and rest_ describe the current line and are what the helpers below read.
class RecipeParser {
public:
    RecipeParser(const std::string& origin) : origin_(origin) {}

    Recipe Parse(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            raw = StripComment(raw);
            words_ = Words(raw);
            if (words_.empty()) continue;
            // Keeps the text behind the first word as written, for settings that take a formula:
            // 'pitch 320 + 1400 * t' leaves ' 320 + 1400 * t'.
            rest_ = raw.substr(raw.find(words_[0]) + words_[0].size());
            Line();
        }
        if (recipe_.layers.empty()) Fail("the recipe has no layer (tone, noise or note)");
        // Waits until the whole text is read, because the settings of a layer may come in any
        // order and a length may be its last line.
        for (const RecipeLayer& layer : recipe_.layers) Check(layer);
        return recipe_;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const { throw BakeError(Where() + ": " + why); }
    // For checks made after reading, when line_ already stands at the end of the text and would
    // point to the wrong place.
    [[noreturn]] void FailAt(int line, const std::string& why) const {
        throw BakeError(origin_ + ":" + std::to_string(line) + ": " + why);
    }
    std::string Where() const { return origin_ + ":" + std::to_string(line_); }

    // Index 1 is the first value, as words_[0] is the setting's name. The whole word must be a
    // finite number: for '12ms' stod uses 2 of 4 characters, so it is refused. What stod throws,
    // whether for no number or for one out of range, is a logic_error; the empty catch lets it
    // fall through to the same message.
    double Number(size_t i) const {
        if (i >= words_.size()) Fail("'" + words_[0] + "' needs a value");
        try {
            size_t used = 0;
            const double v = std::stod(words_[i], &used);
            if (used == words_[i].size() && std::isfinite(v)) return v;
        } catch (const std::logic_error&) {
        }
        Fail("'" + words_[i] + "' is not a number");
    }

    double Positive(size_t i) const {
        const double v = Number(i);
        if (!(v > 0)) Fail("'" + words_[0] + "' must be more than 0");
        return v;
    }

    // n counts the setting's name too, so 'fade 2 15' has 3 words.
    void Arity(size_t n, const char* usage) const {
        if (words_.size() != n) Fail("expected '" + std::string(usage) + "'");
    }

    // The reference points into the vector of layers and is valid only until another layer is
    // added.
    RecipeLayer& Layer() {
        if (recipe_.layers.empty()) Fail("'" + words_[0] + "' belongs to a layer: start one with tone, noise or note");
        return recipe_.layers.back();
    }

    // Handles the lines that describe the clip or open a layer; any other first word is taken as a
    // setting of the newest layer, where unknown ones are refused.
    void Line() {
        const std::string& key = words_[0];
        if (key == "peak") {
            if (!recipe_.layers.empty()) Fail("'peak' describes the whole clip: put it above the layers");
            if (words_.size() != 3 || words_[2] != "dB") Fail("expected 'peak -4 dB' (dB below full scale)");
            const double db = Number(1);
            if (db > kEffectPeakLimitDb || db < -40.0) {
                Fail("peak " + words_[1] + " dB is out of range (-40 .. " + FormatDb(kEffectPeakLimitDb) +
                     " dB; louder effects leave no headroom for sounds that overlap)");
            }
            // Stored as a linear level: -6 dB becomes 10^(-6/20), about 0.501.
            recipe_.peak = static_cast<float>(DbToLevel(db));
        } else if (key == "fade") {
            if (!recipe_.layers.empty()) Fail("'fade' describes the whole clip: put it above the layers");
            Arity(3, "fade IN_MS OUT_MS");
            // Out-of-range fades are pulled into 0 .. 1000 ms rather than refused, unlike the
            // peak.
            recipe_.fadeInMs = std::clamp(Number(1), 0.0, 1000.0);
            recipe_.fadeOutMs = std::clamp(Number(2), 0.0, 1000.0);
        } else if (key == "tone" || key == "noise") {
            Arity(1, key == "tone" ? "tone" : "noise");
            RecipeLayer layer;
            layer.kind = key == "tone" ? LayerKind::Tone : LayerKind::Noise;
            // Remembered for the checks after reading, which then name the line that opened the
            // layer.
            layer.line = line_;
            recipe_.layers.push_back(std::move(layer));
        } else if (key == "note") {
            if (words_.size() < 2) Fail("expected 'note INSTRUMENT [PITCH...]'");
            RecipeLayer layer;
            layer.kind = LayerKind::Note;
            layer.line = line_;
            layer.instrument = words_[1];
            if (!IsInstrument(layer.instrument)) Fail("unknown instrument '" + layer.instrument + "'");
            for (size_t i = 2; i < words_.size(); ++i) layer.frequencies.push_back(Pitch(words_[i]));
            if (layer.frequencies.size() > kMostRepeats) Fail("too many pitches");
            // Each pitch gets a pass of its own: 'note glock C6 E6 G6' gives repeat 3. `every` is
            // still 0 here, so the three sound together until a later 'every' line spreads them.
            if (layer.frequencies.size() > 1) layer.repeat = static_cast<int>(layer.frequencies.size());
            recipe_.layers.push_back(std::move(layer));
        } else {
            LayerSetting(key);
        }
    }

    // A capital first letter decides that the word is a note name; anything else must be a plain
    // frequency above 0 and below half the sample rate.
    double Pitch(const std::string& word) const {
        if (!word.empty() && std::isupper(static_cast<unsigned char>(word[0]))) {
            try {
                return NoteFrequency(word);
            } catch (const BakeError& e) {
                // Raised again through Fail so that the message names the recipe and its line.
                Fail(e.what());
            }
        }
        try {
            size_t used = 0;
            const double hz = std::stod(word, &used);
            if (used == word.size() && hz > 0 && hz < kRate / 2) return hz;
        } catch (const std::logic_error&) {
        }
        Fail("'" + word + "' is neither a note name (C4, F#5) nor a frequency in Hz");
    }

    // Parses rest_ instead of the split words, so a formula may contain spaces. Where() is passed
    // on for the parser's own messages.
    Expression Formula() const {
        if (words_.size() < 2) Fail("'" + words_[0] + "' needs a formula");
        return Expression::Parse(rest_, Where());
    }

    // The layer reference stays valid throughout, as nothing here adds a layer. Settings that only
    // some kinds of layer use are refused on the others, so that a misplaced line does not go
    // unnoticed.
    void LayerSetting(const std::string& key) {
        RecipeLayer& layer = Layer();
        const bool tone = layer.kind == LayerKind::Tone;
        const bool note = layer.kind == LayerKind::Note;
        const auto only = [&](bool allowed, const char* which) {
            if (!allowed) Fail("'" + key + "' is a setting of " + which + " layers");
        };
        if (key == "at") {
            Arity(2, "at SECONDS");
            layer.at = std::max(0.0, Number(1));
        } else if (key == "length") {
            Arity(2, "length SECONDS");
            layer.length = Positive(1);
        } else if (key == "gain") {
            Arity(2, "gain FACTOR");
            // Any finite factor is taken; a negative one turns the wave upside down.
            layer.gain = static_cast<float>(Number(1));
        } else if (key == "level") {
            layer.level = Formula();
            // Lets the renderer skip evaluating a formula per sample for layers without one.
            layer.hasLevel = true;
        } else if (key == "pitch") {
            only(tone, "tone");
            layer.pitch = Formula();
        } else if (key == "wave") {
            only(tone, "tone");
            Arity(2, "wave sine|triangle|square|saw");
            const std::string& w = words_[1];
            if (w == "sine") {
                layer.wave = Wave::Sine;
            } else if (w == "triangle") {
                layer.wave = Wave::Triangle;
            } else if (w == "square") {
                layer.wave = Wave::Square;
            } else if (w == "saw") {
                layer.wave = Wave::Saw;
            } else {
                Fail("unknown wave '" + w + "' (sine, triangle, square, saw)");
            }
        } else if (key == "harmonic") {
            only(tone, "tone");
            Arity(2, "harmonic AMOUNT");
            layer.harmonic = Number(1);
        } else if (key == "seed") {
            only(!tone, "noise and note");
            Arity(2, "seed N");
            const double s = Number(1);
            // The upper limit leaves room in an unsigned for the pass number that the renderer
            // adds, which is at most 199.
            if (s < 1 || s > 1e9 || s != std::floor(s)) Fail("a seed is a whole number from 1");
            layer.seed = static_cast<unsigned>(s);
        } else if (key == "crackle") {
            only(layer.kind == LayerKind::Noise, "noise");
            Arity(2, "crackle CLICKS_PER_SECOND");
            // The cap means that at most about one sample in four is a click.
            layer.crackle = std::min(Positive(1), kRate / 4);
        } else if (key == "hold") {
            only(note, "note");
            Arity(2, "hold SECONDS");
            layer.hold = Positive(1);
        } else if (key == "velocity") {
            only(note, "note");
            Arity(2, "velocity 0..1");
            layer.velocity = static_cast<float>(std::clamp(Number(1), 0.0, 1.0));
        } else if (key == "filter") {
            layer.filter = Filter();
        } else if (key == "repeat") {
            if (words_.size() != 4 || words_[2] != "every") Fail("expected 'repeat TIMES every SECONDS'");
            // The number of pitches has already set the repeat count, and a second count would
            // contradict it.
            if (layer.frequencies.size() > 1) Fail("a note with several pitches plays each once: use 'every SECONDS' alone");
            const double times = Number(1);
            if (times < 1 || times > kMostRepeats || times != std::floor(times)) {
                Fail("repeat 1 to " + std::to_string(kMostRepeats) + " times");
            }
            layer.repeat = static_cast<int>(times);
            layer.every = std::max(0.0, Number(3));
        } else if (key == "every") {
            Arity(2, "every SECONDS");
            if (layer.frequencies.size() < 2)
                Fail("'every' alone spaces the pitches of a note: 'note glock C6 E6 G6'; else 'repeat TIMES every SECONDS'");
            // 0 is allowed here, unlike for a plain repeat: it makes the pitches a chord.
            layer.every = std::max(0.0, Number(1));
        } else {
            Fail("unknown setting '" + key + "'");
        }
    }

    // filter lowpass|highpass|band FROM [-> TO] [q Q]
    LayerFilter Filter() const {
        LayerFilter f;
        if (words_.size() < 3) Fail("expected 'filter lowpass|highpass|band HZ [-> HZ] [q Q]'");
        const std::string& kind = words_[1];
        if (kind == "lowpass") {
            f.kind = FilterKind::LowPass;
        } else if (kind == "highpass") {
            f.kind = FilterKind::HighPass;
        } else if (kind == "band") {
            f.kind = FilterKind::BandPass;
        } else {
            Fail("unknown filter '" + kind + "' (lowpass, highpass, band)");
        }
        f.fromHz = Positive(2);
        f.toHz = f.fromHz;
        // i steps over the optional parts in their fixed order. 'filter lowpass 400 -> 2000 q 2'
        // has 7 words, and i goes 3, 5, 7. Positive fails on a missing value, so i cannot run past
        // the end, and any other value of i below means there is a word left over.
        size_t i = 3;
        if (i < words_.size() && words_[i] == "->") {
            f.toHz = Positive(i + 1);
            i += 2;
        }
        if (i < words_.size() && words_[i] == "q") {
            f.q = Positive(i + 1);
            i += 2;
        }
        if (i != words_.size()) Fail("unexpected '" + words_[i] + "' in the filter");
        // Only the two ends need checking, since the glide stays between them.
        if (std::max(f.fromHz, f.toHz) >= kRate / 2)
            Fail("a filter frequency must stay below " + std::to_string(kSampleRate / 2) + " Hz");
        return f;
    }

    void Check(const RecipeLayer& layer) const {
        if (layer.kind != LayerKind::Note && layer.length <= 0) FailAt(layer.line, "this layer needs a length");
        if (layer.kind == LayerKind::Note && layer.frequencies.empty() && !IsUnpitchedInstrument(layer.instrument)) {
            FailAt(layer.line, "'" + layer.instrument + "' needs a pitch: note " + layer.instrument + " C5");
        }
        // Passes without spacing would all start at the same moment; only a note with several
        // pitches may do that, as a chord.
        if (layer.repeat > 1 && layer.every <= 0 && layer.frequencies.size() < 2) {
            FailAt(layer.line, "a repeated layer needs 'every' longer than 0");
        }
        // The last pass starts (repeat - 1) * every after `at`. With at 1, repeat 3 every 0.5 and
        // length 2 it ends at 1 + 1 + 2 = 4 s. hold counts for tones and noise too, at its default
        // of 0.5.
        const double end = layer.at + (layer.repeat - 1) * layer.every + std::max(layer.length, layer.hold);
        if (end > kLongestSeconds)
            FailAt(layer.line, "the effect would last longer than " + std::to_string(int(kLongestSeconds)) + " s");
    }

    std::string origin_;
    int line_ = 0;
    std::vector<std::string> words_;
    std::string rest_;
    Recipe recipe_;
};

// None falls through to a band-pass so that the caller has a Biquad to hold; RenderLayer does not
// run samples through it.
Biquad MakeFilter(const LayerFilter& f, double hz) {
    switch (f.kind) {
        case FilterKind::LowPass: return Biquad::LowPass(hz, f.q, kRate);
        case FilterKind::HighPass: return Biquad::HighPass(hz, f.q, kRate);
        case FilterKind::BandPass:
        case FilterKind::None: break;
    }
    return Biquad::BandPass(hz, f.q, kRate);
}

// Changes the cutoff of a filter in use, for the glide within one pass.
void Retune(Biquad& b, const LayerFilter& f, double hz) {
    switch (f.kind) {
        case FilterKind::LowPass: b.SetLowPass(hz, f.q, kRate); break;
        case FilterKind::HighPass: b.SetHighPass(hz, f.q, kRate); break;
        case FilterKind::BandPass: b.SetBandPass(hz, f.q, kRate); break;
        case FilterKind::None: break;
    }
}

// Correction for the step of a saw or square at phase 0 (polyBLEP), so low buzzes do not alias.
double Blep(double phase, double step) {
    // phase and step are fractions of a cycle. Only samples within one step of the jump are
    // corrected: with step 0.01, phase 0.005 gives x = 0.5 and -0.25, while phase 0.995 gives x =
    // -0.5 and +0.25. Elsewhere the result is 0.
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// phase and increment are in radians; the shapes other than sine work on p, the position within
// the cycle from 0 up to 1. Only the sine uses harmonic.
double Waveform(Wave wave, double phase, double increment, double harmonic) {
    if (wave == Wave::Sine) return std::sin(phase) + harmonic * std::sin(2 * phase);
    const double cycle = phase / kTwoPi;
    const double p = cycle - std::floor(cycle);
    const double step = increment / kTwoPi;
    switch (wave) {
        // Runs from 1 at p = 0 down to -1 at p = 0.5 and back, without a jump, so it needs no
        // correction.
        case Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
        case Wave::Saw: return 2.0 * p - 1.0 - Blep(p, step);
        case Wave::Square: {
            // Shifts the cycle by half, so that the fall in the middle looks like a jump at 0: p =
            // 0.505 gives half = 0.005. That jump goes down, hence the minus sign on its
            // correction.
            const double half = p + 0.5 - std::floor(p + 0.5);
            return (p < 0.5 ? 1.0 : -1.0) + Blep(p, step) - Blep(half, step);
        }
        case Wave::Sine: break;
    }
    return 0.0;
}

// One pass of a layer (repeat `k`), before its gain.
std::vector<float> RenderLayer(const RecipeLayer& layer, int k) {
    std::vector<float> source;
    // Each pass gets a seed of its own, so repeated noise does not come out identical, yet the
    // same recipe renders the same way again.
    const unsigned seed = layer.seed + static_cast<unsigned>(k);
    if (layer.kind == LayerKind::Note) {
        // Pass k plays pitch k. A single pitch that is repeated stays at index 0, and an unpitched
        // instrument gets 0.
        const double frequency =
            layer.frequencies.empty() ? 0.0 : layer.frequencies[std::min<size_t>(k, layer.frequencies.size() - 1)];
        source = RenderNote(layer.instrument, NoteRequest{frequency, layer.hold, layer.velocity, seed});
        if (layer.length > 0) source.resize(Frames(layer.length), 0.0f);
    } else {
        source.resize(Frames(layer.length));
    }
    // Formulas see the real length of the pass; a note without a set length has one only after it
    // is rendered.
    const double length = layer.kind == LayerKind::Note ? source.size() / kRate : layer.length;
    ExpressionInputs in{0.0, length, static_cast<double>(k)};
    const bool filtered = layer.filter.kind != FilterKind::None;
    Biquad filter = MakeFilter(layer.filter, filtered ? layer.filter.fromHz : 1000.0);
    const double ratio = filtered ? layer.filter.toHz / layer.filter.fromHz : 1.0;
    Noise noise(seed);
    double phase = 0.0;
    for (size_t i = 0; i < source.size(); ++i) {
        in.t = i / kRate;
        // The cutoff moves once in 32 samples, which spares a power and new coefficients for each
        // one. It glides by ratio: from 400 to 1600 Hz the halfway point is 400 * 4^0.5 = 800 Hz.
        if (filtered && i % 32 == 0 && ratio != 1.0)
            Retune(filter, layer.filter, layer.filter.fromHz * std::pow(ratio, in.t / length));
        double raw = 0.0;
        switch (layer.kind) {
            case LayerKind::Tone: {
                const double increment = kTwoPi * layer.pitch.Evaluate(in) / kRate;
                // The phase is summed up rather than computed from t, so the wave stays continuous
                // when the pitch formula changes the frequency.
                phase += increment;
                raw = Waveform(layer.wave, phase, increment, layer.harmonic);
                break;
            }
            case LayerKind::Noise:
                if (layer.crackle > 0) {
                    // Sparse clicks of random strength: crackling, rustling, sizzling.
                    const float chance = noise.Next();
                    const float strength = noise.Next();
                    // Maps the first draw from -1 .. 1 to 0 .. 1 and clicks when it falls below
                    // clicks per sample. Both draws are made for each sample, whether it clicks or
                    // not.
                    raw = (chance + 1.0f) * 0.5f < layer.crackle / kRate ? strength : 0.0f;
                } else {
                    raw = noise.Next();
                }
                break;
            case LayerKind::Note: raw = source[i]; break;
        }
        if (filtered) raw = filter.Process(static_cast<float>(raw));
        // Comes after the filter, so a level that falls to 0 also silences what the filter still
        // rings.
        if (layer.hasLevel) raw *= layer.level.Evaluate(in);
        source[i] = static_cast<float>(raw);
    }
    return source;
}

}  // namespace

Recipe ParseRecipe(const std::string& text, const std::string& origin) { return RecipeParser(origin).Parse(text); }

AudioClip RenderRecipe(const Recipe& recipe) {
    AudioClip clip;
    std::vector<float>& mix = clip.samples;
    for (const RecipeLayer& layer : recipe.layers) {
        for (int k = 0; k < layer.repeat; ++k) {
            const std::vector<float> pass = RenderLayer(layer, k);
            const size_t start = Frames(layer.at + k * layer.every);
            // The mix grows as passes are rendered, because the length of a note is not known
            // beforehand. Gaps between passes stay silent.
            if (mix.size() < start + pass.size()) mix.resize(start + pass.size(), 0.0f);
            for (size_t i = 0; i < pass.size(); ++i) mix[start + i] += pass[i] * layer.gain;
        }
    }
    // The sum may lie far above or below full scale until this point. Scaling comes before the
    // fades, so a loudest sample that sits within a fade ends up below the recipe's peak.
    NormalizePeak(clip, recipe.peak);
    FadeEdges(clip, recipe.fadeInMs, recipe.fadeOutMs);
    return clip;
}

}  // namespace slime::bake
