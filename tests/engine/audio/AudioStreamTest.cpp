// Music streamed from Ogg Vorbis: what the mixer plays from a stream must be what decoding the
// whole file gives, sample for sample, also across the loop seam and after jumps.
#include "engine/audio/AudioStream.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioErrors.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "tests/engine/audio/AudioTestClips.hpp"

namespace puddle {
namespace {

// The demo's 4 s stereo loop at 48 kHz.
const std::vector<std::byte>& LoopBytes() {
  static const std::vector<std::byte> bytes =
      testclips::ReadFile(std::string(SLIME_CONTENT_SOURCE_DIR) + "/samples/audio/AudioDemoLoop.ogg");
  return bytes;
}

const AudioBuffer& StraightDecode() {
  static const AudioBuffer pcm = AudioDecoder::DecodeOggVorbis(LoopBytes(), "AudioDemoLoop");
  return pcm;
}

std::shared_ptr<const StreamedSound> LoopStream() { return StreamedSound::FromOggVorbis(LoopBytes(), "AudioDemoLoop"); }

// Renders `frames` frames in blocks of `block` and appends them to `out`.
void RenderInBlocks(Mixer& m, int frames, int block, std::vector<float>& out) {
  std::vector<float> buffer;
  for (int done = 0; done < frames; done += block) {
    const int n = std::min(block, frames - done);
    buffer.resize(static_cast<size_t>(n) * 2);
    m.Render(buffer.data(), n);
    out.insert(out.end(), buffer.begin(), buffer.end());
  }
}

// Frame `f` of `heard` (stereo) against frame `at` of the straight decode; empty when equal.
std::string Compare(const std::vector<float>& heard, size_t f, int64_t at) {
  const AudioBuffer& pcm = StraightDecode();
  for (int c = 0; c < 2; ++c) {
    const float want = pcm.samples[static_cast<size_t>(at) * 2 + static_cast<size_t>(c)];
    if (heard[f * 2 + static_cast<size_t>(c)] != want) {
      return "frame " + std::to_string(f) + " (sound frame " + std::to_string(at) + ") channel " + std::to_string(c) + ": " +
             std::to_string(heard[f * 2 + static_cast<size_t>(c)]) + " instead of " + std::to_string(want);
    }
  }
  return {};
}

TEST(AudioStream, DescribesTheSoundAndRefusesWhatIsNotAStream) {
  auto stream = LoopStream();
  EXPECT_EQ(stream->Channels(), 2);
  EXPECT_EQ(stream->SampleRate(), 48000);
  EXPECT_EQ(stream->Frames(), StraightDecode().Frames());
  EXPECT_EQ(stream->EncodedBytes(), LoopBytes().size());

  const std::vector<std::byte> truncated(LoopBytes().begin(), LoopBytes().begin() + 300);
  const std::vector<std::byte> wav = testclips::MakeWav({}, std::vector<float>(4800, 0.1f));
  for (const auto* bytes : {&truncated, &wav}) {
    try {
      StreamedSound::FromOggVorbis(*bytes, "Music/Broken");
      ADD_FAILURE() << "accepted";
    } catch (const AudioDecodeException& e) {
      EXPECT_NE(std::string(e.what()).find("Music/Broken"), std::string::npos) << e.what();
    }
  }
}

TEST(AudioStream, ReadsAndSeeksSampleExactly) {
  auto stream = LoopStream();
  auto reader = stream->OpenReader();
  const AudioBuffer& pcm = StraightDecode();
  const int64_t length = stream->Frames();
  std::vector<float> got(4000 * 2);
  // From the start in uneven pieces, then jumps forward, back, to the start and near the end.
  struct Step {
    int64_t seekTo;  // -1: read on from where it is
    int frames;
  };
  const Step steps[] = {{-1, 1000}, {-1, 333}, {96000, 2000}, {5, 4000}, {0, 128}, {length - 300, 1000}, {-1, 50}};
  int64_t at = 0;
  for (const Step& s : steps) {
    if (s.seekTo >= 0) {
      reader->Seek(s.seekTo);
      at = s.seekTo;
    }
    const int n = reader->Read(got.data(), s.frames);
    EXPECT_EQ(n, std::min<int64_t>(s.frames, length - at)) << "at " << at;
    for (int i = 0; i < n * 2; ++i) {
      ASSERT_EQ(got[static_cast<size_t>(i)], pcm.samples[static_cast<size_t>(at) * 2 + static_cast<size_t>(i)])
          << "at " << at << " + " << i / 2;
    }
    at += n;
    EXPECT_EQ(reader->Position(), at);
  }
  EXPECT_EQ(reader->Position(), length);  // the end reads nothing more
  EXPECT_EQ(reader->Read(got.data(), 10), 0);
}

TEST(AudioStream, DamagedDataReadsAsSoundOrSilenceNeverLess) {
  std::vector<std::byte> bytes = LoopBytes();
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 2000; ++i) bytes[i] = std::byte(0x5A);
  auto stream = StreamedSound::FromOggVorbis(bytes, "damaged");
  auto reader = stream->OpenReader();
  std::vector<float> got(1024 * 2);
  int64_t total = 0;
  for (int n; (n = reader->Read(got.data(), 1024)) > 0;) {
    total += n;
    for (int i = 0; i < n * 2; ++i) ASSERT_TRUE(std::isfinite(got[static_cast<size_t>(i)]));
  }
  EXPECT_EQ(total, stream->Frames());
}

TEST(AudioStream, ALoopingStreamJoinsItsSeamLikeAStraightDecode) {
  const AudioBuffer& pcm = StraightDecode();
  float loudest = 0;
  for (float s : pcm.samples) loudest = std::max(loudest, std::fabs(s));
  ASSERT_LT(loudest, 0.9f);  // below the limiter's knee, so the mix passes samples through unchanged
  const int64_t length = pcm.Frames();

  Mixer m(48000);
  m.Start({1, nullptr, 1.0f, true, 0, 0, LoopStream()});
  std::vector<float> heard;
  const int total = static_cast<int>(2 * length + 5000);  // twice round and on
  RenderInBlocks(m, total, 333, heard);                   // blocks that never line up with the decoder's
  for (size_t f = Mixer::kStartRampFrames; f < static_cast<size_t>(total); ++f) {
    const std::string wrong = Compare(heard, f, static_cast<int64_t>(f) % length);
    ASSERT_TRUE(wrong.empty()) << wrong;
  }
}

TEST(AudioStream, StartsAtAnOffsetAndPicksUpAfterAdvancingUnheard) {
  const int64_t length = StraightDecode().Frames();
  Mixer m(48000);
  const int64_t offset = 12345;
  m.Start({1, nullptr, 1.0f, true, 0, offset, LoopStream()});
  std::vector<float> heard;
  RenderInBlocks(m, 1000, 512, heard);
  for (size_t f = Mixer::kStartRampFrames; f < 1000; ++f) {
    const std::string wrong = Compare(heard, f, offset + static_cast<int64_t>(f));
    ASSERT_TRUE(wrong.empty()) << wrong;
  }
  // A headless stretch moves the voice on (past the loop point) without decoding; then it is
  // heard from exactly where it got to.
  const int64_t skipped = length - 2000;
  m.Render(nullptr, static_cast<int>(skipped));
  heard.clear();
  RenderInBlocks(m, 3000, 700, heard);
  for (size_t f = 0; f < 3000; ++f) {
    const std::string wrong = Compare(heard, f, (offset + 1000 + skipped + static_cast<int64_t>(f)) % length);
    ASSERT_TRUE(wrong.empty()) << wrong;
  }
}

TEST(AudioStream, LongMusicAtTheMixerRateIsStreamedOtherSoundsAreDecoded) {
  // The baked title music (over a minute, 48 kHz Ogg Vorbis) keeps its bytes, not its PCM.
  auto music = AudioClip::FromBytes(testclips::ReadFile(std::string(SLIME_CONTENT_BAKED_DIR) + "/audio/BGM_Top.ogg"), "BGM_Top");
  ASSERT_TRUE(music->Stream());
  EXPECT_FALSE(music->Pcm());
  EXPECT_GT(music->Length(), 60.0f);
  EXPECT_EQ(music->PlayFrames(), music->Stream()->Frames());
  EXPECT_EQ(music->Frequency(), 48000);
  // Four seconds is not music to stream; a 44.1 kHz file would need resampling.
  for (const char* file : {"/samples/audio/AudioDemoLoop.ogg", "/samples/audio/AudioDemoChimeC5.ogg"}) {
    auto clip = AudioClip::FromBytes(testclips::ReadFile(std::string(SLIME_CONTENT_SOURCE_DIR) + file), file);
    EXPECT_FALSE(clip->Stream()) << file;
    EXPECT_TRUE(clip->Pcm()) << file;
  }
}

TEST(AudioStream, AStreamedClipPlaysOnASourceLikeADecodedOne) {
  AudioSystem::ResetCurrent();
  {
    Engine engine;
    engine.CreateScene("Audio");
    auto object = SceneObject::Create("Music");
    auto source = object->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    auto music =
        AudioClip::FromBytes(testclips::ReadFile(std::string(SLIME_CONTENT_BAKED_DIR) + "/audio/BGM_Top.ogg"), "BGM_Top");
    std::vector<float> heard;
    AudioSystem::Current().SetCaptureSink([&](const float* s, int frames) { heard.insert(heard.end(), s, s + 2 * frames); });
    source->SetClip(music.get());
    source->SetLoop(true);
    source->SetTime(music->Length() - 1.0f);  // one second before the seam
    source->Play();
    engine.StepFrames(120, 1.0f / 60.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 1.0f, 0.02f);  // round the seam and on
    double energy = 0;
    for (float s : heard) energy += static_cast<double>(s) * s;
    EXPECT_GT(energy / static_cast<double>(heard.size()), 1e-4);  // music was heard
    source->Pause();
    engine.StepFrames(30, 1.0f / 60.0f);
    const float pausedAt = source->Time();
    engine.StepFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(source->Time(), pausedAt);
    source->Stop();
    engine.StepFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(source->IsPlaying());
    AudioSystem::Current().SetCaptureSink({});
  }
  AudioSystem::ResetCurrent();
}

}  // namespace
}  // namespace puddle
