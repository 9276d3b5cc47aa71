#pragma once
// Plays the game's one-shot sounds on its audio source.
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game17/view/game/ISoundManager.hpp"

namespace Quibblo::Game17::View::Game {

class SoundManager : public puddle::Component, public ISoundManager {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game17.View.Game.SoundManager";
  static void Bind(puddle::Binder<SoundManager>& b) {
    b.Field("audioSource", &SoundManager::audioSource);
    b.Field("volumeScale", &SoundManager::volumeScale);
  }

  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip) override {
    if (clip && audioSource) audioSource->PlayOneShot(clip, volumeScale);
  }

  puddle::Ref<puddle::AudioSource> audioSource;
  // A child beats the drums as fast as fingers go: the sounds are mixed below full volume
  // so that a drum roll stays clear of the mixer's limiter.
  float volumeScale = 1.0f;
};

}  // namespace Quibblo::Game17::View::Game
