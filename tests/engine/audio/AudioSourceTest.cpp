/*
 * Steps an engine by fixed frame times and checks when an AudioSource reads as playing, where its
 * playhead stands and what reaches the mix. A probe component on the same object records IsPlaying
 * once per frame, so clip lengths turn into frame counts: at 60 frames a second, 0.8 s is 48
 * readings. AudioSourceTest resets the current AudioSystem around each test, so clock and voices
 * don't carry over. AudioCatalogTest writes sound files to a temporary folder and loads them
 * through a Catalog, covering addresses, load errors and sounds whose decoding is put off until
 * first use.
 */
#include "engine/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioErrors.hpp"
#include "engine/audio/AudioSettings.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/audio/AudioTestClips.hpp"

namespace puddle {
namespace {

// Builds a mono clip of constant level, since most tests here care only about its length. The
// sample count is rounded to a whole number: 0.5 s at 22050 Hz gives 11025 samples. The caller
// owns the clip and hands sources a plain pointer to it.
std::unique_ptr<AudioClip> ClipOfSeconds(double seconds, int rate = 48000) {
  AudioBuffer b;
  b.channels = 1;
  b.sampleRate = rate;
  b.samples.assign(static_cast<size_t>(std::llround(seconds * rate)), 0.25f);
  return AudioClip::FromBuffer(std::move(b), "test");
}

// Samples IsPlaying in every Update, as the awaitable playback helpers do.
class PlayingProbe : public Component {
 public:
  // Must be set before the first frame, because Update dereferences it unchecked.
  Ref<AudioSource> source;
  std::vector<bool> readings;  // one per frame, from frame 1
 protected:
  // Reading i belongs to frame i + 1. Clearing the vector restarts that numbering, which lets a
  // test count one phase on its own.
  void Update() override { readings.push_back(source->IsPlaying()); }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the engine so that the audio clock starts from zero; the ten-minute test
    // compares DspTime with an absolute 600 s.
    AudioSystem::ResetCurrent();
    engine_ = std::make_unique<Engine>();
    engine_->CreateScene("Audio");
    object_ = SceneObject::Create("Speaker");
    source_ = object_->AddComponent<AudioSource>();
    // Playing on awake is on unless turned off, as the Jingle test relies on. Here each test
    // decides itself when playback begins.
    source_->SetPlayOnAwake(false);
    probe_ = object_->AddComponent<PlayingProbe>();
    probe_->source = source_;
  }
  void TearDown() override {
    // The engine goes first, so its scene is torn down while the audio system it played through is
    // still the current one.
    engine_.reset();
    AudioSystem::ResetCurrent();
  }
  // Each of these frames moves the 48 kHz audio clock on by 800 sample frames.
  void Frames(int n) { engine_->StepFrames(n, 1.0f / 60.0f); }
  // Frames (1-based) in which the probe read "playing".
  int PlayingFrames() const { return static_cast<int>(std::count(probe_->readings.begin(), probe_->readings.end(), true)); }
  // Searches from the back. Testing i before decrementing it keeps the unsigned index from
  // wrapping at zero, and an empty or all-silent record gives 0, which is no valid frame number.
  int LastPlayingFrame() const {
    for (size_t i = probe_->readings.size(); i-- > 0;)
      if (probe_->readings[i]) return static_cast<int>(i) + 1;
    return 0;
  }

  std::unique_ptr<Engine> engine_;
  Ref<SceneObject> object_;
  AudioSource* source_ = nullptr;
  PlayingProbe* probe_ = nullptr;
};

TEST_F(AudioSourceTest, AClipReadsPlayingForExactlyItsLengthOfGameTime) {
  auto clip = ClipOfSeconds(0.8);
  source_->SetClip(clip.get());
  source_->Play();
  EXPECT_TRUE(source_->IsPlaying());  // at once, before any frame
  Frames(60);
  // Started before frame 1: read playing in the updates of frames 1..48 (0.8 s), silent from 49.
  EXPECT_EQ(PlayingFrames(), 48);
  // Together with the count of 48 this shows the readings have no gap: 48 playing frames ending at
  // frame 48 must be frames 1 to 48.
  EXPECT_EQ(LastPlayingFrame(), 48);
  EXPECT_FALSE(source_->IsPlaying());
  // A finished clip reports the start again, not its end.
  EXPECT_FLOAT_EQ(source_->Time(), 0.0f);
}

TEST_F(AudioSourceTest, TheTimelineIsTheSameWhateverTheFrameRate) {
  auto clip = ClipOfSeconds(0.5);
  source_->SetClip(clip.get());
  source_->Play();
  engine_->StepFrames(30, 1.0f / 30.0f);  // 15 frames of 1/30 s are 0.5 s
  // The same 0.5 s would take 30 frames at 60 a second. The 15 further frames stepped here must
  // all read silent.
  EXPECT_EQ(PlayingFrames(), 15);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndResumeFinishesTheRest) {
  auto clip = ClipOfSeconds(1.0);
  source_->SetClip(clip.get());
  source_->Play();
  Frames(15);  // 0.25 s
  EXPECT_NEAR(source_->Time(), 0.25f, 1e-4f);
  source_->Pause();
  // The state changes with the call itself, although the voice still needs a few milliseconds to
  // fade out.
  EXPECT_FALSE(source_->IsPlaying());
  Frames(60);
  EXPECT_FALSE(source_->IsPlaying());
  // Held within the few milliseconds of the fade-out.
  EXPECT_NEAR(source_->Time(), 0.25f, 0.006f);
  probe_->readings.clear();
  source_->Play();  // Play on a paused source resumes
  EXPECT_TRUE(source_->IsPlaying());
  Frames(60);
  EXPECT_NEAR(PlayingFrames(), 45, 1);  // the remaining 0.75 s (less the faded few ms)
}

TEST_F(AudioSourceTest, PlayOnAPlayingSourceStartsOver) {
  auto clip = ClipOfSeconds(1.0);
  source_->SetClip(clip.get());
  source_->Play();
  Frames(30);
  source_->Play();
  Frames(1);
  // One frame after the restart the playhead is at 1/60 s. Had the second Play been ignored, it
  // would be near 31/60 s.
  EXPECT_NEAR(source_->Time(), 1.0f / 60.0f, 1e-4f);
  probe_->readings.clear();
  Frames(90);
  EXPECT_EQ(PlayingFrames(), 59);  // the restarted second less the frame already played
}

TEST_F(AudioSourceTest, SetTimeSeeksThePlayingClipOrTheNextStart) {
  auto clip = ClipOfSeconds(1.0);
  source_->SetClip(clip.get());
  source_->SetTime(0.5f);  // not playing: where the next Play begins
  source_->Play();
  Frames(60);
  // Starting halfway leaves 0.5 s of the clip, which is 30 frames.
  EXPECT_EQ(PlayingFrames(), 30);
  probe_->readings.clear();
  source_->Play();
  Frames(6);
  source_->SetTime(0.9f);  // playing: jumps there
  Frames(1);
  // The jump takes effect before the next frame's audio is advanced, so that frame adds its full
  // 1/60 s to 0.9.
  EXPECT_NEAR(source_->Time(), 0.9f + 1.0f / 60.0f, 1e-4f);
  source_->SetTime(5.0f);  // past the end: the last frame
  Frames(2);
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, DelayedAndScheduledPlayReadPlayingWhileTheyWait) {
  auto clip = ClipOfSeconds(0.5);
  source_->SetClip(clip.get());
  source_->PlayDelayed(0.5f);
  Frames(90);
  EXPECT_EQ(PlayingFrames(), 60);  // 0.5 s waiting + 0.5 s sounding
  probe_->readings.clear();
  source_->PlayScheduled(AudioSettings::DspTime() + 0.25);
  Frames(90);
  // 0.25 s of waiting is 15 frames and the clip itself 30. The start time is absolute on the audio
  // clock, hence the DspTime added to it.
  EXPECT_EQ(PlayingFrames(), 45);
  probe_->readings.clear();
  source_->PlayScheduled(0.0);  // long past: starts at once
  Frames(60);
  EXPECT_EQ(PlayingFrames(), 30);
}

// One-shots need no clip set on the source. The first covers frames 1 to 60 and the second,
// started after frame 30, covers 31 to 90. IsPlaying reports their union, so the count is 90 and
// not 120.
TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlayingUntilTheLastEnds) {
  auto clip = ClipOfSeconds(1.0);
  source_->PlayOneShot(clip.get(), 0.5f);
  Frames(30);
  source_->PlayOneShot(clip.get(), 1.0f);
  Frames(120);
  EXPECT_EQ(PlayingFrames(), 90);  // 0.5 s + 1 s
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShotsAndLoopsRunUntilStopped) {
  auto clip = ClipOfSeconds(0.2);
  source_->SetClip(clip.get());
  source_->SetLoop(true);
  source_->Play();
  source_->PlayOneShot(clip.get());
  Frames(120);
  // The clip is 12 frames long, so 120 frames are ten rounds of the loop. The one-shot of the same
  // clip ends after the first round and doesn't affect the count.
  EXPECT_EQ(PlayingFrames(), 120);
  EXPECT_TRUE(source_->IsPlaying());
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
  probe_->readings.clear();
  Frames(10);
  EXPECT_EQ(PlayingFrames(), 0);
}

TEST_F(AudioSourceTest, ClipChangesAndEmptyClipsAreHandledQuietly) {
  auto a = ClipOfSeconds(1.0), b = ClipOfSeconds(0.1);
  source_->Play();  // no clip: nothing
  EXPECT_FALSE(source_->IsPlaying());
  // A null clip is ignored in the same way as a Play without a clip.
  source_->PlayOneShot(Ref<AudioClip>());
  EXPECT_FALSE(source_->IsPlaying());
  source_->SetClip(a.get());
  source_->Play();
  Frames(6);
  source_->SetClip(b.get());  // another clip stops the one playing
  EXPECT_FALSE(source_->IsPlaying());
  a.reset();  // a clip unloaded while a voice holds its sound is safe
  Frames(3);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  auto clip = ClipOfSeconds(2.0);
  // Created inactive so that the clip can be set before the source awakes; activation then finds
  // something to play.
  Ref<SceneObject> o = SceneObject::CreateInactive("Jingle");
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(clip.get());
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  Frames(10);
  o->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ResamplesClipsMadeAtOtherRates) {
  auto clip = ClipOfSeconds(0.5, 22050);
  EXPECT_EQ(clip->Frequency(), 22050);
  // Samples and Frequency describe the sound as it was made, while Pcm holds it converted to the
  // mixer's rate. Length is the same in both: 11025 / 22050 = 0.5 s.
  EXPECT_EQ(clip->Samples(), 11025);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(clip->Pcm()->sampleRate, AudioSystem::kSampleRate);
  source_->SetClip(clip.get());
  source_->Play();
  Frames(60);
  EXPECT_EQ(PlayingFrames(), 30);
}

TEST_F(AudioSourceTest, TenMinutesOfMusicSimulateHeadless) {
  auto clip = ClipOfSeconds(3.0);
  source_->SetClip(clip.get());
  source_->SetLoop(true);
  source_->Play();
  // 36000 frames at 60 a second are 600 s, run as fast as the engine can step.
  Frames(36000);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_NEAR(AudioSettings::DspTime(), 600.0, 1e-6);
  EXPECT_NEAR(source_->Time(), 0.0f, 1e-3f);  // 200 whole loops
}

TEST_F(AudioSourceTest, AClipFromDownloadedMp3BytesPlays) {
  auto bytes = testclips::ReadFile(std::string(SLIME_TEST_FIXTURES_DIR) + "/audio/tone440_660_stereo_44k.mp3");
  auto clip = AudioClip::FromBytes(bytes, "https://example.invalid/banner/se.mp3");
  EXPECT_EQ(clip->Channels(), 2);
  // The tolerance is wide because MP3 encoders pad the sound with extra samples.
  EXPECT_NEAR(clip->Length(), 0.5f, 0.11f);
  source_->PlayOneShot(clip.get());
  Frames(6);
  EXPECT_TRUE(source_->IsPlaying());
  std::vector<std::byte> notSound(100, std::byte(1));
  EXPECT_THROW(AudioClip::FromBytes(notSound, "banner"), AudioDecodeException);
}

TEST_F(AudioSourceTest, WhatIsHeardIsTheClipAtTheSourceVolume) {
  // The whole chain (decode, resample, voice, mix) against the decoded clip itself.
  auto bytes = testclips::ReadFile(std::string(SLIME_CONTENT_SOURCE_DIR) + "/samples/audio/AudioDemoPop.ogg");
  auto clip = AudioClip::FromBytes(bytes, "AudioDemoPop");
  std::vector<float> heard;
  // The sink receives interleaved stereo, so a block of `frames` frames holds twice as many
  // floats.
  AudioSystem::Current().SetCaptureSink([&](const float* s, int frames) { heard.insert(heard.end(), s, s + 2 * frames); });
  source_->SetVolume(0.5f);
  source_->PlayOneShot(clip.get(), 1.0f);
  Frames(12);  // 0.2 s, the pop is 0.09 s
  const AudioBuffer& pcm = *clip->Pcm();
  // The comparison below uses a frame number directly as a sample index, which holds only for
  // mono.
  ASSERT_EQ(pcm.channels, 1);
  ASSERT_GE(heard.size(), static_cast<size_t>(pcm.Frames()) * 2);
  // Past the 2 ms fade-in and before the 2 ms taper every frame is the clip at half volume, both sides.
  for (int64_t f = Mixer::kStartRampFrames; f < pcm.Frames() - Mixer::kEndTaperFrames; ++f) {
    // The source volume 0.5 times the one-shot's own 1.0 gives the expected factor of one half.
    ASSERT_NEAR(heard[2 * f], 0.5f * pcm.SampleAt(static_cast<size_t>(f)), 1e-6f) << "frame " << f;
    ASSERT_EQ(heard[2 * f], heard[2 * f + 1]);
  }
  // Everything after the clip's last frame must be exactly zero, with no tail left in the mix.
  for (size_t i = static_cast<size_t>(pcm.Frames()) * 2; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0.0f);
}

// Sound files found through the catalog under an audio/ folder.
class AudioCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("audio_catalog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "audio" / "SE");
    auto wav = testclips::MakeWav({testclips::WavEncoding::Pcm16, 1, 44100}, testclips::Sine(440, 0.25, 44100));
    Write(root_ / "audio" / "SE" / "Tap.wav", wav);
    Write(root_ / "audio" / "BGM_Top.wav", wav);
    std::vector<std::byte> broken(64, std::byte(0x4F));
    broken[1] = broken[2] = std::byte('g');
    broken[3] = std::byte('S');  // an Ogg page header with nothing valid after it
    Write(root_ / "audio" / "SE" / "Broken.ogg", broken);
    engine_ = std::make_unique<Engine>();
    catalog_ = std::make_unique<Catalog>();
    RegisterAudioCatalogKinds(*catalog_);
    catalog_->AddRoot(root_);
  }
  void TearDown() override {
    catalog_.reset();
    engine_.reset();
    std::filesystem::remove_all(root_);
  }
  static void Write(const std::filesystem::path& p, const std::vector<std::byte>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Catalog> catalog_;
};

TEST_F(AudioCatalogTest, AddressesAreThePathBelowTheAudioFolder) {
  AudioClip* tap = catalog_->Load<AudioClip>("SE/Tap");
  EXPECT_EQ(tap->Address(), "SE/Tap");
  EXPECT_FLOAT_EQ(tap->Length(), 0.25f);
  EXPECT_EQ(catalog_->Load<AudioClip>("BGM_Top")->Frequency(), 44100);
  // The last audio folder in the path counts, and the extension is dropped. Without such a folder,
  // as in the next case, the address is just the file's name.
  EXPECT_EQ(AudioAddressOf("/x/audio/music/audio/Voice/A.mp3"), "Voice/A");
  EXPECT_EQ(AudioAddressOf("/x/sounds/Pop.wav"), "Pop");
}

TEST_F(AudioCatalogTest, AMissingClipNamesItsAddress) {
  try {
    catalog_->Load<AudioClip>("SE/Missing");
    FAIL();
  } catch (const CatalogException& e) {
    EXPECT_EQ(e.Address(), "SE/Missing");
    EXPECT_NE(std::string(e.what()).find("SE/Missing"), std::string::npos);
  }
}

TEST_F(AudioCatalogTest, AnUndecodableFileIsAnErrorNotACrash) {
  try {
    catalog_->Load<AudioClip>("SE/Broken");
    FAIL();
  } catch (const CatalogException& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("SE/Broken"), std::string::npos) << m;
    // The decoder's reason is carried inside the CatalogException, so one message tells both which
    // address failed and why.
    EXPECT_NE(m.find("Cannot decode Ogg Vorbis"), std::string::npos) << m;
  }
}

// Data read before the first scene names the sounds of every mini-game: while preparation is
// deferred they are made ready only when first used, or on a worker by a scene load that names them.
TEST_F(AudioCatalogTest, DeferredSoundsDecodeOnFirstUseAndMatchAPlainLoad) {
  AudioClip* plain = catalog_->Load<AudioClip>("SE/Tap");
  // Shares ownership of the samples, so they outlive the Release below. The clip pointer `plain`
  // isn't used after it.
  const std::shared_ptr<const AudioBuffer> expected = plain->Pcm();
  // Drops the prepared clip so that the deferred load has to make a new one.
  catalog_->Release("SE/Tap");
  AudioClip* deferred = nullptr;
  {
    Catalog::DeferredPreparation defer(*catalog_);
    deferred = catalog_->Load<AudioClip>("SE/Tap");
  }
  ASSERT_NE(deferred, nullptr);
  // Leaving the scope doesn't prepare what was loaded inside it; the clip stays unready until
  // something asks about it.
  EXPECT_FALSE(deferred->IsReady());
  EXPECT_FLOAT_EQ(deferred->Length(), 0.25f);  // any question about the sound makes it ready
  EXPECT_TRUE(deferred->IsReady());
  EXPECT_EQ(deferred->Frequency(), 44100);
  ASSERT_NE(deferred->Pcm(), nullptr);
  EXPECT_EQ(deferred->Pcm()->Frames(), expected->Frames());
  // A buffer may keep its samples as 16-bit or as float, so both vectors are compared: the
  // deferred path must give the same form as well as the same values.
  EXPECT_EQ(deferred->Pcm()->samples16, expected->samples16);
  EXPECT_EQ(deferred->Pcm()->samples, expected->samples);
  // Outside the scope loads prepare at once again.
  catalog_->Release("SE/Tap");
  EXPECT_TRUE(catalog_->Load<AudioClip>("SE/Tap")->IsReady());
}

TEST_F(AudioCatalogTest, ADeferredSoundThatDoesNotDecodeIsLoggedOnceAndSilent) {
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  AudioClip* broken = nullptr;
  {
    Catalog::DeferredPreparation defer(*catalog_);
    broken = catalog_->Load<AudioClip>("SE/Broken");  // the file is not read yet: no error
  }
  EXPECT_TRUE(errors.empty());
  engine_->CreateScene("Audio");
  auto holder = SceneObject::Create("Speaker");
  auto* source = holder->AddComponent<AudioSource>();
  // This is the first use, so the file is read and the decode fails here. The questions that
  // follow get empty answers without a second error being logged.
  source->PlayOneShot(broken);  // neither throws nor plays
  EXPECT_EQ(broken->Pcm(), nullptr);
  EXPECT_EQ(broken->Stream(), nullptr);
  EXPECT_EQ(broken->PlayFrames(), 0);
  EXPECT_EQ(broken->Length(), 0.0f);
  // Done before the assertions, because a failing ASSERT returns at once and the sink refers to
  // the local `errors`.
  Log::ResetSink();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SE/Broken"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Cannot decode Ogg Vorbis"), std::string::npos) << errors[0];
}

TEST_F(AudioCatalogTest, ASceneLoadNamingADeferredSoundDecodesItOnAWorker) {
  RegisterAudioTypes();
  {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the catalog is told of it.
    std::ofstream(root_ / "Speaker.scene.json")
        << R"({"objects": [{"name": "Speaker", "components": [{"type": "puddle.AudioSource", "fields": {"clip": "SE/Tap", "playOnAwake": false}}]}]})";
  }
  // The root was added in SetUp, before this file existed, so it is registered by itself.
  catalog_->AddFile(root_ / "Speaker.scene.json");
  AudioClip* tap = nullptr;
  {
    Catalog::DeferredPreparation defer(*catalog_);
    tap = catalog_->Load<AudioClip>("SE/Tap");
  }
  ASSERT_FALSE(tap->IsReady());
  Task<Ref<Scene>> load = catalog_->LoadSceneAsync("Speaker", LoadSceneMode::Single);
  // Loading advances while the engine steps. The bound of 20 makes a load that never completes
  // fail the assertion below instead of hanging the test.
  for (int i = 0; i < 20 && !load.IsCompleted(); ++i) engine_->Step(1 / 60.f);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  // Asked before Length, which would itself make the sound ready and hide a load that hadn't done
  // so.
  EXPECT_TRUE(tap->IsReady()) << "the load prepared the sound before building the scene";
  // The scene's source refers to the very clip loaded earlier, not to a second copy.
  EXPECT_EQ(load.GetResult()->Find("Speaker")->GetComponent<AudioSource>()->clip.Get(), tap);
  EXPECT_FLOAT_EQ(tap->Length(), 0.25f);
}

}  // namespace
}  // namespace puddle
