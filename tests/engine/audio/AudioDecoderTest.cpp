/*
 * Checks that sound files decode to the right samples, that damaged ones give an error naming the
 * source, and that changing the sample rate keeps length and pitch. WAV input is built in memory
 * from known values, so results can be compared sample by sample. Ogg and MP3 come from fixture
 * files and are judged by peak level and by counting rising zero crossings, which gives the pitch.
 * Buffers hold interleaved samples either as floats or in a compact 16-bit form, and the resampler
 * takes only the float form.
 */
#include "engine/audio/AudioDecoder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/Resampler.hpp"
#include "tests/engine/audio/AudioTestClips.hpp"

namespace puddle {
namespace {

using testclips::MakeWav;
using testclips::WavEncoding;
using testclips::WavSpec;

const std::string kFixtures = std::string(SLIME_TEST_FIXTURES_DIR) + "/audio/";

struct WavCase {
  const char* name;
  WavSpec spec;
  // Largest difference allowed per sample, chosen by encoding: a 16-bit step is about 3e-5 and
  // fits within 1e-4, while 32-bit float must come back exactly.
  float tolerance;
};

class WavDecodeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, DecodesEveryEncodingToTheSameValues) {
  const WavCase& c = GetParam();
  // Per channel distinct values so a swapped or shifted channel shows.
  std::vector<float> in;
  const float values[] = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};
  // Builds interleaved frames. The second channel holds the first one negated and halved, so 0.5
  // is followed by -0.25.
  for (float v : values)
    for (int ch = 0; ch < c.spec.channels; ++ch) in.push_back(ch == 0 ? v : -v * 0.5f);
  AudioBuffer out = AudioDecoder::Decode(MakeWav(c.spec, in), c.name);
  ASSERT_EQ(out.channels, c.spec.channels);
  EXPECT_EQ(out.sampleRate, c.spec.rate);
  ASSERT_EQ(out.Frames(), 6);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out.samples[i], in[i], c.tolerance) << "sample " << i;

  // Kept for playing, 16-bit files skip the float pass and read back the very same values.
  AudioBuffer kept = AudioDecoder::Decode(MakeWav(c.spec, in), c.name, /*allowCompact=*/true);
  // The extensible 16-bit case counts as Pcm16 too and must also stay compact.
  EXPECT_EQ(kept.IsCompact(), c.spec.encoding == WavEncoding::Pcm16);
  ASSERT_EQ(kept.Frames(), 6);
  // Compared without a tolerance: both forms must turn the same 16-bit value into the same float.
  for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(kept.SampleAt(i), out.samples[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Encodings, WavDecodeTest,
                         ::testing::Values(WavCase{"pcm8_mono", {WavEncoding::Pcm8, 1, 22050}, 1.0f / 64},
                                           WavCase{"pcm16_mono", {WavEncoding::Pcm16, 1, 44100}, 1e-4f},
                                           WavCase{"pcm16_stereo", {WavEncoding::Pcm16, 2, 48000}, 1e-4f},
                                           WavCase{"pcm24_stereo", {WavEncoding::Pcm24, 2, 48000}, 1e-6f},
                                           WavCase{"pcm32_mono", {WavEncoding::Pcm32, 1, 96000}, 1e-6f},
                                           WavCase{"float32_stereo", {WavEncoding::Float32, 2, 48000}, 0.0f},
                                           WavCase{"float64_mono", {WavEncoding::Float64, 1, 8000}, 1e-7f},
                                           WavCase{"extensible_pcm16", {WavEncoding::Pcm16, 2, 48000, true}, 1e-4f},
                                           WavCase{"extensible_float", {WavEncoding::Float32, 1, 48000, true}, 0.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(AudioBufferForm, CompactAndExpandKeepSixteenBitValuesExactly) {
  AudioBuffer b;
  b.channels = 1;
  b.sampleRate = 48000;
  // The scale is 32768, so 0.5 becomes 16384 and -1.0 becomes -32768. The largest positive value
  // is 32767, which is why 1.5 clamps there and -2.0 clamps to -32768.
  b.samples = {0.0f, 0.5f, -0.5f, -1.0f, 32767.0f / 32768.0f, 1.5f, -2.0f, 1.0f / 32768.0f};
  b.Compact();
  ASSERT_TRUE(b.IsCompact());
  // A buffer holds one form at a time, so compacting must leave the float samples empty.
  EXPECT_TRUE(b.samples.empty());
  EXPECT_EQ(b.samples16, (std::vector<int16_t>{0, 16384, -16384, -32768, 32767, 32767, -32768, 1}));  // out of range clamps
  EXPECT_EQ(b.Frames(), 8);
  b.Expand();
  EXPECT_FALSE(b.IsCompact());
  EXPECT_FLOAT_EQ(b.samples[1], 0.5f);
  EXPECT_FLOAT_EQ(b.samples[7], 1.0f / 32768.0f);
  // A compact buffer must be expanded before it is resampled; passing one is an argument error.
  // The lambda builds such a buffer in place.
  EXPECT_THROW(Resampler::ToRate(
                   [] {
                     AudioBuffer c;
                     c.channels = 1;
                     c.sampleRate = 44100;
                     c.samples16 = {1, 2, 3};
                     return c;
                   }(),
                   48000),
               ArgumentException);
}

TEST(WavDecode, FoldsFourChannelsToStereo) {
  // Channels 0 and 2 go left, 1 and 3 right, averaged.
  std::vector<float> in = {0.2f, 0.4f, 0.6f, -0.4f};
  AudioBuffer out = AudioDecoder::Decode(MakeWav({WavEncoding::Float32, 4, 48000}, in), "quad");
  ASSERT_EQ(out.channels, 2);
  ASSERT_EQ(out.Frames(), 1);
  // Left is (0.2 + 0.6) / 2 = 0.4 and right is (0.4 - 0.4) / 2 = 0.
  EXPECT_FLOAT_EQ(out.samples[0], 0.4f);
  EXPECT_FLOAT_EQ(out.samples[1], 0.0f);
}

TEST(WavDecode, ReplacesNonFiniteFloatSamplesWithSilence) {
  std::vector<float> in = {0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.5f};
  AudioBuffer out = AudioDecoder::Decode(MakeWav({WavEncoding::Float32, 1, 48000}, in), "nan");
  // Only the two bad samples change; their neighbours and the frame count stay. Exact comparison
  // works because no NaN is left, which would never equal itself.
  EXPECT_EQ(out.samples, (std::vector<float>{0.5f, 0.0f, 0.0f, -0.5f}));
}

TEST(WavDecode, TakesWhatIsThereWhenTheDataChunkIsCutShort) {
  auto bytes = MakeWav({WavEncoding::Pcm16, 1, 48000}, std::vector<float>(100, 0.25f));
  bytes.resize(bytes.size() - 50);  // the data chunk still claims 200 bytes
  AudioBuffer out = AudioDecoder::Decode(bytes, "cut");
  // 200 - 50 leaves 150 bytes, at two bytes per mono frame.
  EXPECT_EQ(out.Frames(), 75);
}

// Takes a view so that a caller can pass an explicit length and keep zero bytes inside the text.
std::vector<std::byte> Bytes(std::string_view s) {
  std::vector<std::byte> b(s.size());
  std::memcpy(b.data(), s.data(), s.size());
  return b;
}

struct BadCase {
  const char* name;
  std::vector<std::byte> bytes;
  const char* expected;  // part of the message
};

// Runs when the test framework builds its list of tests, before any test body, so the Ogg fixture
// is read even if other tests are selected. Most WAV cases start from one good file and damage a
// single field, so that the expected message can have only one cause.
std::vector<BadCase> BadCases() {
  auto good = MakeWav({WavEncoding::Pcm16, 1, 48000}, {0.1f, 0.2f});
  std::vector<BadCase> cases;
  cases.push_back({"empty", {}, "not a WAV, Ogg Vorbis or MP3"});
  cases.push_back({"text", Bytes("hello, this is not a sound at all"), "not a WAV, Ogg Vorbis or MP3"});
  // The explicit length of 12 is needed because the size field contains zero bytes, where a plain
  // C string would end.
  cases.push_back({"riff_header_only", Bytes(std::string_view("RIFF\x04\0\0\0WAVE", 12)), "no format chunk"});
  auto noData = good;
  // 12 bytes of RIFF header, 8 of chunk header and 16 of format data, so the file ends just before
  // the data chunk.
  noData.resize(12 + 8 + 16);
  cases.push_back({"no_data_chunk", noData, "no data chunk"});
  auto truncatedFmt = good;
  // Leaves 6 of the 16 format bytes.
  truncatedFmt.resize(12 + 8 + 6);
  cases.push_back({"truncated_fmt", truncatedFmt, "truncated format chunk"});
  auto adpcm = good;
  // Offset 20 is the low byte of the encoding tag, the first field after the 12 + 8 header bytes.
  // The edits below hit the channel count at 22, the block alignment at 32 and the bits per sample
  // at 34.
  adpcm[20] = std::byte(2);
  cases.push_back({"adpcm", adpcm, "unsupported encoding 2"});
  auto zeroChannels = good;
  zeroChannels[22] = std::byte(0);
  cases.push_back({"zero_channels", zeroChannels, "unsupported channel count 0"});
  auto badAlign = good;
  // One 16-bit channel needs a block alignment of 2, so 7 contradicts the other fields.
  badAlign[32] = std::byte(7);
  cases.push_back({"bad_block_align", badAlign, "inconsistent block alignment"});
  auto bits12 = good;
  bits12[34] = std::byte(12);
  cases.push_back({"twelve_bits", bits12, "unsupported sample size of 12 bits"});
  // A header claiming a rate of 1000 Hz and 11 minutes of 8-bit mono: too long to take in.
  auto longWav = MakeWav({WavEncoding::Pcm8, 1, 1000}, std::vector<float>(660000, 0.0f));
  cases.push_back({"too_long", longWav, "longer than 10 minutes"});
  // A valid header with no frames is an error too, not an empty buffer.
  auto emptyData = MakeWav({WavEncoding::Pcm16, 1, 48000}, {});
  cases.push_back({"no_samples", emptyData, "holds no audio"});
  auto ogg = testclips::ReadFile(kFixtures + "tone440_mono_44k.ogg");
  ogg.resize(300);
  cases.push_back({"ogg_cut_in_header", ogg, "Cannot decode Ogg Vorbis"});
  // The right first bytes get the data past format detection, so the failure must come from the
  // Vorbis decoder and not from the check for unknown formats. The MP3 case below does the same
  // with an ID3 tag.
  auto oggGarbage = Bytes("OggS");
  oggGarbage.resize(4000, std::byte(0x5A));
  cases.push_back({"ogg_garbage", oggGarbage, "Cannot decode Ogg Vorbis"});
  auto mp3Garbage = Bytes("ID3\x03");
  mp3Garbage.resize(4000, std::byte(0x11));
  cases.push_back({"mp3_garbage", mp3Garbage, "Cannot decode MP3"});
  return cases;
}

class BadSoundTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSoundTest, IsAnErrorNamingTheSource) {
  const BadCase& c = GetParam();
  try {
    // The source name contains the case name, so the message must carry through exactly what the
    // caller passed.
    AudioDecoder::Decode(c.bytes, std::string("SE/") + c.name);
    FAIL() << "decoded without complaint";
  } catch (const AudioDecodeException& e) {
    std::string message = e.what();
    EXPECT_NE(message.find(std::string("SE/") + c.name), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Damaged, BadSoundTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(OggVorbisDecode, DecodesTheFixtureTone) {
  auto bytes = testclips::ReadFile(kFixtures + "tone440_mono_44k.ogg");
  ASSERT_EQ(AudioDecoder::Detect(bytes), AudioFormat::OggVorbis);
  AudioBuffer out = AudioDecoder::Decode(bytes, "tone.ogg");
  EXPECT_EQ(out.channels, 1);
  EXPECT_EQ(out.sampleRate, 44100);
  // 0.25 s at 44100 Hz is exactly 11025 frames; unlike the MP3 below, no padding is allowed for.
  EXPECT_EQ(out.Frames(), 11025);
  EXPECT_NEAR(testclips::Peak(out, 0), 0.5f, 0.05f);
  EXPECT_NEAR(testclips::RisingZeroCrossings(out, 0), 110, 2);  // 440 Hz for 0.25 s
}

TEST(MpegDecode, DecodesTheFixtureStereoTone) {
  auto bytes = testclips::ReadFile(kFixtures + "tone440_660_stereo_44k.mp3");
  ASSERT_EQ(AudioDecoder::Detect(bytes), AudioFormat::Mpeg);
  AudioBuffer out = AudioDecoder::Decode(bytes, "tone.mp3");
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.sampleRate, 44100);
  // 0.5 s plus the encoder's delay and padding (at most a few frames of 1152 samples).
  EXPECT_GE(out.Frames(), 22050);
  EXPECT_LE(out.Frames(), 22050 + 4 * 1152);
  EXPECT_NEAR(testclips::Peak(out, 0), 16000.0f / 32768, 0.06f);
  EXPECT_NEAR(testclips::Peak(out, 1), 8000.0f / 32768, 0.04f);
  // Pitch over 0.3 s from 0.1 s in, clear of the encoder's silent lead-in.
  EXPECT_NEAR(testclips::RisingZeroCrossings(out, 0, 4410, 4410 + 13230), 132, 2);
  // 13230 frames are 0.3 s, so 660 Hz gives 198 crossings and 440 Hz on the other channel gives
  // 132. The different pitches and levels would reveal swapped channels.
  EXPECT_NEAR(testclips::RisingZeroCrossings(out, 1, 4410, 4410 + 13230), 198, 2);
}

TEST(MpegDecode, DecodesBytesWithoutAnId3Tag) {
  auto bytes = testclips::ReadFile(kFixtures + "tone440_660_stereo_44k.mp3");
  ASSERT_GT(bytes.size(), 4u);
  // 0xFF begins an MPEG frame, whereas a tag would begin with "ID3". If the fixture were replaced
  // by a tagged file, this test would no longer cover detection by frame.
  ASSERT_EQ(static_cast<unsigned>(bytes[0]), 0xFFu) << "fixture is expected to start with a frame";
  EXPECT_GT(AudioDecoder::Decode(bytes, "raw.mp3").Frames(), 0);
}

TEST(Resampler, KeepsLengthAndPitchWhenChangingRate) {
  AudioBuffer in;
  in.channels = 1;
  in.sampleRate = 44100;
  in.samples = testclips::Sine(440, 1.0, 44100);
  AudioBuffer out = Resampler::ToRate(in, 48000);
  EXPECT_EQ(out.sampleRate, 48000);
  EXPECT_EQ(out.Frames(), 48000);
  // One second of 440 Hz has 440 rising crossings at any rate; one is allowed either way for the
  // ends.
  EXPECT_NEAR(testclips::RisingZeroCrossings(out, 0), 440, 1);
  EXPECT_NEAR(testclips::Peak(out, 0), 0.5f, 0.005f);
  // Compare against the ideal sine at the new rate: cubic interpolation of a 440 Hz tone is close.
  auto ideal = testclips::Sine(440, 1.0, 48000);
  double err = 0;
  // Tracks the largest single error instead of an average, so that one bad frame cannot hide among
  // 48000 good ones.
  for (size_t i = 0; i < ideal.size(); ++i) err = std::max(err, std::fabs(double(out.samples[i]) - ideal[i]));
  EXPECT_LT(err, 2e-3);
}

TEST(Resampler, ALoopStaysSeamlessAcrossItsEnd) {
  // 2205 frames at 44.1 kHz hold exactly 20 cycles of 400 Hz. Read as a loop, every resampled frame,
  // the last ones by the seam included, matches the ideal tone (clamping the ends would miss by 1e-3).
  AudioBuffer in;
  in.channels = 1;
  in.sampleRate = 44100;
  in.samples = testclips::Sine(400, 0.05, 44100);
  AudioBuffer out = Resampler::ToRate(in, 48000);
  // 2205 × 48000 / 44100 = 2400 with no remainder, so the loop keeps its exact duration. Asserted
  // because the loop below indexes as many samples.
  ASSERT_EQ(out.Frames(), 2400);
  auto ideal = testclips::Sine(400, 0.05, 48000);
  for (size_t i = 0; i < ideal.size(); ++i) ASSERT_NEAR(out.samples[i], ideal[i], 1e-4) << "frame " << i;
}

TEST(Resampler, LeavesABufferAtTheTargetRateAlone) {
  AudioBuffer in;
  in.channels = 2;
  in.sampleRate = 48000;
  in.samples = {0.1f, 0.2f, 0.3f, 0.4f};
  AudioBuffer out = Resampler::ToRate(in, 48000);
  // Exact equality: at the target rate the samples must pass through without interpolation, in
  // both channels.
  EXPECT_EQ(out.samples, in.samples);
}

}  // namespace
}  // namespace puddle
