/*
 * Tests the path from recipe text to sound: formulas are parsed and evaluated, recipes are parsed
 * with their mistakes reported, and whole clips are rendered. The rendered clips are measured for
 * pitch, peak, length and energy, not compared with stored samples, so the synthesis may change as
 * long as these properties hold. Render joins parsing and rendering for the sound tests, while
 * Energy and Slice cut out the stretch of time to be measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/sound/Dsp.hpp"
#include "tools/bake/sound/Expression.hpp"
#include "tools/bake/sound/Mastering.hpp"
#include "tools/bake/sound/Recipe.hpp"

using namespace slime::bake;

namespace {

// The file name given here is the one that error messages carry. A BakeError from a bad recipe
// passes through and fails the calling test.
AudioClip Render(const std::string& text) { return RenderRecipe(ParseRecipe(text, "test.recipe")); }

// Sum of squares of the frames [from, to) seconds.
double Energy(const AudioClip& c, double from, double to) {
    // Seconds are turned straight into sample indexes, which is right for mono clips only. The
    // loop stops at the end of the clip, so a range beyond it adds nothing.
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(from * kSampleRate); i < static_cast<size_t>(to * kSampleRate) && i < c.samples.size();
         ++i) {
        sum += static_cast<double>(c.samples[i]) * c.samples[i];
    }
    return sum;
}

// Unlike Energy this does not clamp: both times must lie within the clip, or the iterators run
// past its end.
std::vector<float> Slice(const AudioClip& c, double from, double to) {
    return {c.samples.begin() + static_cast<long>(from * kSampleRate), c.samples.begin() + static_cast<long>(to * kSampleRate)};
}

}  // namespace

TEST(RecipeExpression, ReadsFormulasOfTimeWithTheirUsualPrecedence) {
    struct Case {
        const char* text;
        double t, length, k, expected;
    };
    // Powers group from the right, so 2 ^ 3 ^ 2 is 2 ^ 9 = 512, while subtraction groups from the
    // left. Halfway through the clip ramp(320, 1720) gives the arithmetic middle 1020, but
    // sweep(100, 400) gives the geometric one, 100 * sqrt(4) = 200. bump(0.1, 1) rises along a
    // sine until 0.1, falls in a straight line to 0 at 1, so 0.55 gives 0.5, and stays 0 after
    // that.
    const Case cases[] = {
        {"1 + 2 * 3", 0, 1, 0, 7},
        {"(1 + 2) * 3", 0, 1, 0, 9},
        {"-2 ^ 2", 0, 1, 0, 4},  // the minus belongs to the number
        {"2 ^ 3 ^ 2", 0, 1, 0, 512},
        {"10 - 4 - 3", 0, 1, 0, 3},
        {"320 + 1400 * t / 0.12", 0.06, 1, 0, 1020},
        {"ramp(320, 1720)", 0.06, 0.12, 0, 1020},
        {"sweep(100, 400)", 0.5, 1, 0, 200},
        {"u", 0.25, 0.5, 0, 0.5},
        {"k * 2", 0, 1, 3, 6},
        {"decay(0.1)", 0.1, 1, 0, std::exp(-1.0)},
        {"bump(0.1, 1)", 0.05, 1, 0, std::sin(0.25 * 3.141592653589793)},
        {"bump(0.1, 1)", 0.55, 1, 0, 0.5},
        {"bump(0.1, 1)", 1.2, 1, 0, 0},
        {"osc(1)", 0.25, 1, 0, 1},
        {"clamp(5, 0, 2) + min(1, 3) + max(1, 3) + abs(-1)", 0, 1, 0, 7},
        {"pow(2, 10) + sqrt(16) + exp(0) + log(1) + sin(0) + cos(0)", 0, 1, 0, 1030},
        {"cos(pi)", 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        const Expression e = Expression::Parse(c.text, "x");
        EXPECT_NEAR(e.Evaluate({c.t, c.length, c.k}), c.expected, 1e-9) << c.text;
    }
    // wander: smooth, within -1..1, the same for the same seed and different for another.
    const Expression w = Expression::Parse("wander(10, 3)", "x");
    // Only the second argument, the seed, differs from w.
    const Expression other = Expression::Parse("wander(10, 4)", "x");
    double largestStep = 0, difference = 0;
    for (int i = 1; i < 1000; ++i) {
        const double a = w.Evaluate({i / 1000.0, 1, 0}), b = w.Evaluate({(i - 1) / 1000.0, 1, 0});
        EXPECT_LE(std::fabs(a), 1.0);
        // Neighbouring points are a millisecond apart, so the limit below bounds how far the value
        // may jump in that time.
        largestStep = std::max(largestStep, std::fabs(a - b));
        difference += std::fabs(a - other.Evaluate({i / 1000.0, 1, 0}));
    }
    EXPECT_LT(largestStep, 0.05);
    // The sum runs over 999 points, so the two seeds must differ by a little more than 0.01 on
    // average.
    EXPECT_GT(difference, 10.0);
}

TEST(RecipeExpression, NamesTheMistake) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "ends too early"},        {"1 +", "ends too early"},         {"(1 + 2", "missing ')'"},
        {"2 * x", "unknown name 'x'"}, {"min(1)", "takes 2 argument(s)"}, {"sin 1", "needs its arguments"},
        {"1 2", "unexpected '2'"},     {"1 $ 2", "unexpected '$'"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            Expression::Parse(text, "fx.recipe:4");
            ADD_FAILURE() << text;
        } catch (const BakeError& e) {
            // Only a part of the message is compared, so its wording may change around that part.
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << text << ": " << e.what();
            // The second argument of Parse is a location that has to come back in the message,
            // which is how a recipe's author finds the faulty line.
            EXPECT_NE(std::string(e.what()).find("fx.recipe:4"), std::string::npos) << e.what();
        }
    }
}

TEST(Recipe, ReportsMistakesWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"length 1\n", "test.recipe:1: 'length' belongs to a layer"},
        {"tone\n  length 0.1\npeak -6 dB\n", "test.recipe:3: 'peak' describes the whole clip"},
        {"peak -1 dB\ntone\n  length 0.1\n", "out of range"},
        {"peak 0.5\ntone\n  length 0.1\n", "expected 'peak -4 dB'"},
        {"tone\n  pitch 440\n", "test.recipe:1: this layer needs a length"},
        {"tone\n  length 0.1\n  colour red\n", "test.recipe:3: unknown setting 'colour'"},
        {"tone\n  length 0.1\n  seed 3\n", "'seed' is a setting of noise and note layers"},
        {"noise\n  length 0.1\n  pitch 440\n", "'pitch' is a setting of tone layers"},
        {"tone\n  length 0.1\n  pitch 440 +\n", "test.recipe:3: the formula ends too early"},
        {"tone\n  length 0.1\n  wave noisy\n", "unknown wave 'noisy'"},
        {"note banjo C4\n", "unknown instrument 'banjo'"},
        {"note glock\n", "'glock' needs a pitch"},
        {"note glock H4\n", "not a note name: 'H4'"},
        {"note glock 30000\n", "neither a note name"},
        {"note glock C4 E4\n  repeat 2 every 0.1\n", "plays each once"},
        {"tone\n  length 0.1\n  every 0.1\n", "'every' alone spaces the pitches"},
        {"noise\n  length 0.1\n  repeat 3 every 0\n", "needs 'every' longer than 0"},
        {"noise\n  length 0.1\n  filter band 30000\n", "must stay below 24000 Hz"},
        {"noise\n  length 0.1\n  filter notch 300\n", "unknown filter 'notch'"},
        {"noise\n  length 0.1\n  filter band 300 -> \n", "needs a value"},
        {"noise\n  length 0.1\n  filter band 300 -> high\n", "'high' is not a number"},
        {"noise\n  length 0.1\n  seed 1.5\n", "whole number"},
        {"noise\n  length 20\n  repeat 3 every 6\n", "longer than 30 s"},
        {"# only a comment\n", "has no layer"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            // Parsing alone must find each mistake, since nothing is rendered here.
            ParseRecipe(text, "test.recipe");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << text << "\n -> " << e.what();
        }
    }
}

TEST(Recipe, RendersATuneAtItsPitchLengthAndPeak) {
    const AudioClip clip = Render("peak -6 dB  # comment\ntone\n  length 0.5\n  pitch 440\n  level bump(0.01, 0.5)\n");
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.Frames(), static_cast<size_t>(0.5 * kSampleRate));
    // The finished clip is scaled to the asked peak, here about 0.501 of full scale.
    EXPECT_NEAR(PeakLevel(clip), DbToLevel(-6), 1e-4);
    EXPECT_NEAR(StrongestFrequency(clip.samples, kSampleRate, 100, 2000, 0.5), 440.0, 1.0);
    // The same text always bakes the same samples.
    EXPECT_EQ(Render("peak -6 dB\nnoise\n  length 0.2\n  seed 4\n").samples,
              Render("peak -6 dB\nnoise\n  length 0.2\n  seed 4\n").samples);
    // Only the seed differs, which shows that it really reaches the noise.
    EXPECT_NE(Render("peak -6 dB\nnoise\n  length 0.2\n  seed 4\n").samples,
              Render("peak -6 dB\nnoise\n  length 0.2\n  seed 5\n").samples);
}

TEST(Recipe, EveryWaveKeepsItsPitch) {
    for (const char* wave : {"sine", "triangle", "square", "saw"}) {
        const AudioClip clip = Render(std::string("peak -6 dB\ntone\n  length 0.5\n  pitch 220\n  wave ") + wave + "\n");
        // The search ends at 300 Hz, below the first overtone at 440 Hz, so the strong overtones
        // of square and saw cannot be taken for the pitch.
        EXPECT_NEAR(StrongestFrequency(clip.samples, kSampleRate, 100, 300, 0.5), 220.0, 1.0) << wave;
    }
}

TEST(Recipe, RepeatsAndArpeggiosFollowOneAnother) {
    // Three bursts 0.2 s apart, each 0.05 s long: sound in each, silence between.
    const AudioClip bursts = Render("peak -6 dB\nnoise\n  length 0.05\n  repeat 3 every 0.2\n  level 1 - 0.3 * k\n");
    // The bursts start at 0, 0.2 and 0.4 s, and the last ends at 0.45 s; no silent gap is added
    // after it.
    EXPECT_NEAR(bursts.Seconds(), 0.45, 1e-3);
    for (int k = 0; k < 3; ++k) {
        // The window starts and ends 5 ms inside the burst, so its soft edges hardly matter.
        EXPECT_GT(Energy(bursts, 0.2 * k + 0.005, 0.2 * k + 0.045), 1.0) << k;
        if (k < 2) {
            // The gap must be exactly zero, not merely quiet, as nothing may ring on after a
            // burst.
            EXPECT_EQ(Energy(bursts, 0.2 * k + 0.06, 0.2 * k + 0.19), 0.0) << k;
        }
    }
    // k lowers each repeat's level.
    EXPECT_GT(Energy(bursts, 0, 0.05), 3 * Energy(bursts, 0.4, 0.45));

    // Without repeat, every spaces the listed pitches: C5 starts at 0 and G5 at 0.3 s.
    const AudioClip arpeggio = Render("peak -6 dB\nnote glock C5 G5\n  every 0.3\n  length 0.3\n");
    EXPECT_NEAR(StrongestFrequency(Slice(arpeggio, 0.0, 0.25), kSampleRate, 300, 1000, 0.25), NoteFrequency("C5"), 2.0);
    // Starts 10 ms after the second note does, so that the first no longer decides the result.
    EXPECT_NEAR(StrongestFrequency(Slice(arpeggio, 0.31, 0.55), kSampleRate, 300, 1000, 0.24), NoteFrequency("G5"), 2.0);
}

TEST(Recipe, FiltersShapeNoiseAndCrackleIsSparse) {
    // A low-pass noise keeps little above its cutoff; one sweeping up lets more through at its end.
    const AudioClip low = Render("peak -6 dB\nnoise\n  length 1\n  filter lowpass 500\n");
    const AudioClip rising = Render("peak -6 dB\nnoise\n  length 1\n  filter lowpass 300 -> 6000\n");
    // For a steady tone this ratio grows with its frequency. Dividing by the total energy makes it
    // independent of loudness, so slices of different level can be compared.
    const auto highShare = [](const std::vector<float>& s) {
        double diff = 0, all = 0;  // the first difference weighs high frequencies
        for (size_t i = 1; i < s.size(); ++i) {
            diff += std::pow(s[i] - s[i - 1], 2);
            all += std::pow(s[i], 2);
        }
        return diff / all;
    };
    EXPECT_LT(highShare(low.samples), 0.02);
    // Compares the last fifth of a second with the first, when the cutoff is near 6000 and near
    // 300.
    EXPECT_GT(highShare(Slice(rising, 0.8, 1.0)), 5 * highShare(Slice(rising, 0.0, 0.2)));

    const AudioClip crackle = Render("peak -6 dB\nfade 0 0\nnoise\n  length 1\n  crackle 100\n");
    size_t clicks = 0;
    // Each sample that is not zero counts as one click, so this relies on a click being a single
    // sample with exact zeros between.
    for (float s : crackle.samples) clicks += s != 0.0f;
    EXPECT_GT(clicks, 60u);
    // Clicks fall at random, so a rate of 100 over one second is only roughly met; the bounds
    // accept 61 to 139.
    EXPECT_LT(clicks, 140u);
}
