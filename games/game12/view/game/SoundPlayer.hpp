#pragma once
// An audio source for the scene's own sounds (the slide to the other set).
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Game12::View::Game {

class SoundPlayer : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game12.View.Game.SoundPlayer";
  static void Bind(puddle::BinderOf<SoundPlayer> auto& b) { b.Field("audioSource", &SoundPlayer::audioSource); }

  // Stops what the source plays, then plays `clip` as its clip.
  void PlaySound(puddle::Ref<puddle::AudioClip> clip);
  void PlayOneShot(puddle::Ref<puddle::AudioClip> audioClip);
  // Completes when the source has gone quiet (the token ends the wait, not the sound).
  puddle::Task<void> PlayOneShotAsync(puddle::Ref<puddle::AudioClip> audioClip, puddle::CancellationToken token);

  puddle::Ref<puddle::AudioSource> audioSource;

 private:
  puddle::AudioSource& Source() const;
};

}  // namespace Quibblo::Game12::View::Game
