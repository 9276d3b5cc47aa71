/*
 * Sends synthetic chords through the Ogg Vorbis encoder and back, and checks which file form a
 * baked clip takes on disk. The codec test stays in memory and compares length, layout, error and
 * size. The file test writes clips into a directory made for it, finds them again by address and
 * reads them back. It then rewrites one address, so its last checks depend on the files its loop
 * has left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <unistd.h>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/sound/BakedClip.hpp"
#include "tools/bake/sound/OggVorbis.hpp"

using namespace slime::bake;
namespace fs = std::filesystem;

namespace {

// Channel 0 mixes 440 and 660 Hz and channel 1 mixes 550 and 660 Hz, so swapped or merged channels
// would show as error. The two parts add up to 0.3 at most, well below full scale.
AudioClip Chord(double seconds, int channels) {
    AudioClip c;
    c.channels = channels;
    const auto frames = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        for (int ch = 0; ch < channels; ++ch) {
            c.samples.push_back(static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * (440 + 110 * ch) * t) +
                                                   0.1 * std::sin(2 * std::numbers::pi * 660 * t)));
        }
    }
    return c;
}

class BakedClipTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir_ = fs::temp_directory_path() / ("slime-baked-clip-" + std::to_string(getpid()));
};

}  // namespace

TEST(OggVorbis, KeepsTheExactLengthAndLayoutAndSoundsLikeTheOriginal) {
    for (int channels : {1, 2}) {
        const AudioClip original = Chord(1.2345, channels);
        const std::vector<std::uint8_t> bytes = EncodeOggVorbis(original, 0.4f, 7);
        const AudioClip back = DecodeOggVorbis(bytes, "chord.ogg");
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.sampleRate, kSampleRate);
        // The loop below indexes both clips by the same i, so unequal sizes must stop the test
        // here.
        ASSERT_EQ(back.samples.size(), original.samples.size());
        double error = 0, signal = 0;
        for (size_t i = 0; i < original.samples.size(); ++i) {
            error += std::pow(back.samples[i] - original.samples[i], 2);
            signal += std::pow(original.samples[i], 2);
        }
        // -30 dB means the energy of the error is below a thousandth of the signal's.
        EXPECT_LT(10 * std::log10(error / signal), -30.0) << channels;
        // 16-bit PCM takes two bytes a sample, so 1000 samples are 2000 bytes and the Ogg form
        // must stay under 500.
        EXPECT_LT(bytes.size() * 4, original.samples.size() * 2) << "not much smaller than 16-bit PCM";
        // The same clip and serial give the same bytes: bakes are reproducible.
        EXPECT_EQ(EncodeOggVorbis(original, 0.4f, 7), bytes);
    }
    // The bytes begin like an Ogg page but break off inside its header.
    EXPECT_THROW(DecodeOggVorbis({'O', 'g', 'g', 'S', 0, 0}, "broken.ogg"), BakeError);
    EXPECT_THROW(EncodeOggVorbis(AudioClip{}, 0.4f, 1), BakeError);
}

TEST_F(BakedClipTest, MusicAndWhatShrinksBecomeOggTheTiniestStayWav) {
    struct Case {
        const char* address;
        AudioClip clip;
        ClipKind kind;
        const char* extension;
    };
    const Case cases[] = {
        {"Loop", Chord(2.0, 2), ClipKind::Music, ".ogg"},
        {"Sfx/Chime", Chord(1.0, 1), ClipKind::Other, ".ogg"},
        {"Sfx/Tick", Chord(0.01, 1), ClipKind::Other, ".wav"},  // mostly codec headers as Ogg
    };
    for (const Case& c : cases) {
        const fs::path written = WriteBakedClip(dir_, c.address, c.clip, c.kind);
        EXPECT_EQ(written.extension(), c.extension) << c.address;
        EXPECT_EQ(FindBakedClip(dir_, c.address), written) << c.address;
        EXPECT_EQ(ReadBakedClip(written).Frames(), c.clip.Frames()) << c.address;
    }
    EXPECT_TRUE(FindBakedClip(dir_, "Sfx/Missing").empty());
    // A clip that changes form leaves one file for its address.
    WriteBakedClip(dir_, "Sfx/Tick", Chord(1.0, 1), ClipKind::Other);
    // The loop above left Tick as a .wav. At one second it becomes .ogg, and the old file must go,
    // or two files would answer to one address.
    EXPECT_TRUE(fs::exists(dir_ / "Sfx" / "Tick.ogg"));
    EXPECT_FALSE(fs::exists(dir_ / "Sfx" / "Tick.wav"));
}
