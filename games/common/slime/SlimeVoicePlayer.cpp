/*
 * Draws one clip from the voice list and plays it as a one-shot, either fire-and-forget or as a
 * task that waits on the playback. Both ways pick the clip before asking for the audio source.
 */
#include "games/common/slime/SlimeVoicePlayer.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "trellin/Extension/AudioSourceExtensions.hpp"

namespace Quibblo::Common::Slime {

puddle::Ref<puddle::AudioClip> SlimeVoicePlayer::PickClip() const {
  if (audioClipVoiceList.empty())
    throw puddle::ArgumentOutOfRangeException("audioClipVoiceList", "The voice list of a SlimeVoicePlayer is empty.");
  // The upper bound is exclusive, so a list of 3 clips draws 0, 1 or 2.
  return audioClipVoiceList[static_cast<size_t>(puddle::Random::Range(0, static_cast<int>(audioClipVoiceList.size())))];
}

puddle::AudioSource& SlimeVoicePlayer::Source() {
  // A source set in the scene wins; otherwise one is found or added once and kept for later calls.
  if (!audioSource) {
    auto* existing = Owner().GetComponent<puddle::AudioSource>();
    audioSource = existing ? existing : Owner().AddComponent<puddle::AudioSource>();
  }
  return *audioSource;
}

void SlimeVoicePlayer::PlayAtRandom() {
  // Picking first means an empty list throws before an AudioSource is added to the object.
  auto clip = PickClip();
  Source().PlayOneShot(clip, 1.0f);
}

puddle::Task<void> SlimeVoicePlayer::PlayAtRandomAsync(puddle::CancellationToken token) {
  auto clip = PickClip();
  puddle::Ref<puddle::AudioSource> source(&Source());
  auto playing = Trellin::AudioSourceExtensions::PlayOneShotAsync(source, clip, 1.0f, token);
  co_await playing;
}

}  // namespace Quibblo::Common::Slime
