/*
 * Checks how a slime gets its spoken name and its voice: a table maps kind and colour to a text
 * and a clip, a reader takes both keys from the components beside it, and a voice player picks
 * from its own list. The clips are generated tones, so no audio files are needed. Reader and voice
 * player start sound through an audio source that they get or add on first use. A missing key or
 * an empty list throws instead of staying silent.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioFrameHook.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/common/slime/SlimeNameReader.hpp"
#include "games/common/slime/SlimeNameSetData.hpp"
#include "games/common/slime/SlimeTypeProvider.hpp"
#include "games/common/slime/SlimeVoicePlayer.hpp"
#include "tests/engine/audio/AudioTestClips.hpp"

namespace Quibblo::Common::Slime {
namespace {

using puddle::Ref;

// Builds a mono 16-bit WAV in memory and decodes it as a real file would be. The default half
// second gives 11025 samples at 22050 Hz.
std::unique_ptr<puddle::AudioClip> Tone(double hz, const std::string& name, double seconds = 0.5) {
  auto wav =
      puddle::testclips::MakeWav({puddle::testclips::WavEncoding::Pcm16, 1, 22050}, puddle::testclips::Sine(hz, seconds, 22050));
  return puddle::AudioClip::FromBytes(wav, name);
}

class SlimeNamesAndVoicesTest : public ::testing::Test {
 protected:
  SlimeNamesAndVoicesTest() {
    engine.SetActiveScene(&engine.CreateScene("Test"));
    puddle::AttachAudioToEngine();
    red = Tone(440, "Voice/Name/Normal/Red");
    blue = Tone(550, "Voice/Name/Normal/Blue");
    redFizzet = Tone(660, "Voice/Name/Fizzet/Red");
    // The entries only borrow the clips, which the fixture owns. The fourth repeats the key of the
    // first with another clip and text, so a lookup that took the last match would be noticed.
    table.slimeNameList = {{SlimeType::Normal, SlimeColor::Red, red.get(), "あかスライム"},
                           {SlimeType::Normal, SlimeColor::Blue, blue.get(), "あおスライム"},
                           {SlimeType::Fizzet, SlimeColor::Red, redFizzet.get(), "あかフィズェット"},
                           {SlimeType::Normal, SlimeColor::Red, blue.get(), "にばんめ"}};
    table.SetAddress("SlimeNameSetData");
  }

  // Members are destroyed in reverse order: the table goes before the clips it points to, and the
  // engine goes last.
  puddle::Engine engine;
  std::unique_ptr<puddle::AudioClip> red, blue, redFizzet;
  SlimeNameSetData table;
};

TEST_F(SlimeNamesAndVoicesTest, TheTableIsLookedUpByKindAndColourAndTheFirstEntryWins) {
  EXPECT_EQ(table.GetSlimeName(SlimeType::Normal, SlimeColor::Red), "あかスライム");
  EXPECT_EQ(table.GetSlimeName(SlimeType::Fizzet, SlimeColor::Red), "あかフィズェット");
  EXPECT_EQ(table.GetSlimeNameAudioClip(SlimeType::Normal, SlimeColor::Blue).Get(), blue.get());
  EXPECT_THROW(table.GetNameSet(SlimeType::Crovan, SlimeColor::Red), puddle::InvalidOperationException);
}

TEST_F(SlimeNamesAndVoicesTest, AReaderSaysTheNameOfTheColourItShowsNow) {
  auto slime = puddle::SceneObject::Create("Slime");
  auto* colour = slime->AddComponent<SlimeColorRenderer>();
  colour->color = SlimeColor::Red;
  slime->AddComponent<SlimeTypeProvider>()->slimeType = SlimeType::Normal;
  auto* reader = slime->AddComponent<SlimeNameReader>();
  reader->slimeNameSetData = &table;
  EXPECT_EQ(reader->GetSlimeNameAudioClip().Get(), red.get());
  // The colour changes after a lookup has been made, so a reader that remembered its first clip
  // would fail here.
  colour->SetColor(SlimeColor::Blue);
  EXPECT_EQ(reader->GetSlimeNameAudioClip().Get(), blue.get());

  // Playback begins within the call, before any frame is stepped; the returned task ends only when
  // the sound does.
  auto reading = reader->ReadAsync(1.0f, {});
  ASSERT_NE(reader->audioSource.Get(), nullptr);  // got or added on first use
  EXPECT_TRUE(reader->audioSource->IsPlaying());
  engine.StepFrames(10);
  EXPECT_FALSE(reading.IsCompleted());
  engine.StepFrames(30);  // the half-second name is over
  EXPECT_TRUE(reading.IsCompletedSuccessfully());
}

TEST_F(SlimeNamesAndVoicesTest, ASlimeWithoutKindOrMissingFromTheTableCannotSayItsName) {
  auto slime = puddle::SceneObject::Create("Slime");
  slime->AddComponent<SlimeColorRenderer>()->color = SlimeColor::Gray;
  auto* reader = slime->AddComponent<SlimeNameReader>();
  reader->slimeNameSetData = &table;
  EXPECT_THROW(reader->Read(1.0f), puddle::InvalidOperationException);  // no kind provider
  // The kind is left at its default, which does not matter: no kind has a Gray entry.
  slime->AddComponent<SlimeTypeProvider>();
  EXPECT_THROW(reader->Read(1.0f), puddle::InvalidOperationException);  // Gray is not in the table
  // A failed read may or may not have created the source, but it must not have started it.
  EXPECT_TRUE(reader->audioSource == nullptr || !reader->audioSource->IsPlaying());
}

TEST_F(SlimeNamesAndVoicesTest, VoicesArePickedFromTheListAndAnEmptyListIsOutOfRange) {
  auto slime = puddle::SceneObject::Create("Slime");
  auto* voice = slime->AddComponent<SlimeVoicePlayer>();
  EXPECT_THROW(voice->PlayAtRandom(), puddle::ArgumentOutOfRangeException);
  // With a single clip the random pick has one possible result.
  voice->audioClipVoiceList = {red.get()};
  voice->PlayAtRandom();
  ASSERT_NE(voice->audioSource.Get(), nullptr);
  EXPECT_TRUE(voice->audioSource->IsPlaying());
}

}  // namespace
}  // namespace Quibblo::Common::Slime
