/*
 * Plays clips on the audio source set in the scene. PlaySound replaces the source's own clip and
 * cuts off what is playing, while the one-shot calls leave that clip as it is.
 */
#include "games/game12/view/game/SoundPlayer.hpp"

#include "engine/core/SceneObject.hpp"
#include "trellin/Extension/AudioSourceExtensions.hpp"

namespace Quibblo::Game12::View::Game {

puddle::AudioSource& SoundPlayer::Source() const {
  if (!audioSource) throw puddle::InvalidOperationException("The SoundPlayer '" + Owner().Path() + "' has no audioSource set.");
  return *audioSource;
}

void SoundPlayer::PlaySound(puddle::Ref<puddle::AudioClip> clip) {
  // Throws when no source is set, before any playback is touched.
  auto& source = Source();
  if (source.IsPlaying()) source.Stop();
  source.clip = clip;
  source.Play();
}

void SoundPlayer::PlayOneShot(puddle::Ref<puddle::AudioClip> audioClip) { Source().PlayOneShot(audioClip, 1.0f); }

puddle::Task<void> SoundPlayer::PlayOneShotAsync(puddle::Ref<puddle::AudioClip> audioClip, puddle::CancellationToken token) {
  return Trellin::AudioSourceExtensions::PlayOneShotAsync(audioSource, std::move(audioClip), 1.0f, std::move(token));
}

}  // namespace Quibblo::Game12::View::Game
