/*
 * Tests the sound side of the baker on tones made here, so the right answer is known in advance.
 * Pitch checks generate a sine, process it and measure the strongest frequency; clip checks go
 * through a WAV file, malformed bytes or the editing steps in turn. The last test covers the
 * address rules, including that an address climbing out of its root is refused when turned into a
 * path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <unistd.h>

#include "tools/bake/common/Address.hpp"
#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/sound/AudioClip.hpp"
#include "tools/bake/sound/Dsp.hpp"

using namespace slime::bake;

namespace {
// Peaks at 0.5, which leaves room for the gain in the normalizing test.
std::vector<float> Sine(double hz, double seconds, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate));
    return s;
}
}  // namespace

TEST(Dsp, NoteNamesGiveEqualTemperedPitches) {
    // Each semitone is a factor of 2^(1/12) from A4: C4 lies nine below, 440 * 2^(-9/12) = 261.63.
    const std::pair<const char*, double> cases[] = {
        {"A4", 440.0}, {"C4", 261.63}, {"C5", 523.25}, {"F#5", 739.99}, {"Bb3", 233.08}, {"C2", 65.41},
    };
    for (const auto& [name, hz] : cases) EXPECT_NEAR(NoteFrequency(name), hz, 0.01) << name;
    // No note, no octave, an unknown letter, a sharp without octave, a two-digit octave and a
    // lower-case letter.
    for (const char* bad : {"", "A", "H4", "A#", "C44", "c4"}) EXPECT_THROW(NoteFrequency(bad), BakeError) << bad;
}

TEST(Dsp, MeasuresThePitchOfATone) {
    for (double hz : {261.63, 349.23, 523.25}) {
        EXPECT_NEAR(StrongestFrequency(Sine(hz, 1.0), 44100, 100, 2000, 1.0), hz, hz * 0.001);
    }
}

TEST(Dsp, ResamplingKeepsThePitchAndScalesTheLength) {
    const std::vector<float> in = Sine(440.0, 0.5, 22050);
    const std::vector<float> out = Resample(in, 2.0);
    // 11025 samples become 22050; played at 44100 they still last half a second, so the pitch
    // holds.
    EXPECT_EQ(out.size(), in.size() * 2);
    EXPECT_NEAR(StrongestFrequency(out, 44100, 100, 2000, 0.5), 440.0, 0.5);
    // Raising by 1.25 (what the slime voices do) shortens and raises.
    const std::vector<float> up = Resample(in, 2.0 / 1.25);
    // A factor of 1.6 gives 17640 samples, 0.4 s at 44100, and 440 * 1.25 = 550.
    EXPECT_NEAR(StrongestFrequency(up, 44100, 100, 2000, 0.4), 550.0, 1.0);
    EXPECT_THROW(Resample(in, 0.0), BakeError);
}

TEST(AudioClip, WavRoundTripKeepsSamplesAndLayout) {
    const auto path = std::filesystem::temp_directory_path() / ("slime-bake-roundtrip-" + std::to_string(getpid()) + ".wav");
    for (int channels : {1, 2}) {
        AudioClip clip;
        clip.channels = channels;
        // Six values divide evenly into one or two channels; `samples` counts the values of all
        // channels together.
        clip.samples = {0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 0.25f};  // out-of-range values clamp
        WriteWav(path, clip);
        const AudioClip back = ReadWav(path);
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.sampleRate, kSampleRate);
        ASSERT_EQ(back.samples.size(), clip.samples.size());
        EXPECT_NEAR(back.samples[1], 0.5f, 1e-4);
        EXPECT_NEAR(back.samples[3], 1.0f, 1e-4);
        EXPECT_NEAR(back.samples[4], -1.0f, 1e-4);
    }
    std::filesystem::remove(path);
}

TEST(AudioClip, RejectsFilesThatAreNotPcmWav) {
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no data chunk"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2}, "data chunk before fmt"},
        {{'R', 'I', 'F', 'F', 0, 0, 0,    0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0,
          0,   0,   3,   0,   1, 0, 0x44, 0xac, 0,   0,   0,   0,   0,   0,   4,   0,   32, 0},
         "only PCM"},
    };
    for (const auto& [bytes, expected] : cases) {
        // Caught by hand because the message matters: each input must fail for its own reason, not
        // just fail.
        try {
            ParseWav(bytes, "bad.wav");
            ADD_FAILURE() << expected;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, FadesTrimsAndNormalizes) {
    AudioClip clip;
    clip.samples.assign(1000, 0.0f);
    const std::vector<float> tone = Sine(1000, 0.2);
    clip.samples.insert(clip.samples.end(), tone.begin(), tone.end());
    clip.samples.resize(clip.samples.size() + 1000, 0.0f);
    // The clip holds 8820 tone samples between two silences of 1000. The bound allows a few extra,
    // so at most a sliver of silence may remain.
    TrimSilence(clip, 0.01f, 0.0);
    EXPECT_LT(clip.samples.size(), tone.size() + 10);
    NormalizePeak(clip, 0.8f);
    EXPECT_NEAR(PeakLevel(clip), 0.8f, 1e-5);
    // Comes last: fading before the trim would act on the silence and leave the tone's edges
    // untouched.
    FadeEdges(clip, 5.0, 5.0);
    EXPECT_LT(std::fabs(clip.samples.front()), 1e-3);
    EXPECT_LT(std::fabs(clip.samples.back()), 1e-3);
}

TEST(Address, OnlyPlainRelativeAsciiPaths) {
    for (const char* good : {"BGM_Top", "Voice/Kana/shi", "Sfx/Pop-1"}) EXPECT_TRUE(IsValidAddress(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../b", "a//b", "a/", "かな", "a b", "a\\b", "a/./b"}) {
        EXPECT_FALSE(IsValidAddress(bad)) << bad;
    }
    EXPECT_THROW(AddressPath("/tmp", "../escape", ".wav"), BakeError);
}
