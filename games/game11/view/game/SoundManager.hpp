/*
 * Forwards a clip to the bound audio source, behind the ISoundManager interface so that callers
 * need not know the source.
 */
#pragma once
// Plays the game's one-shot sounds on its audio source.
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game11/view/game/ISoundManager.hpp"

namespace Quibblo::Game11::View::Game {

class SoundManager : public puddle::Component, public ISoundManager {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game11.View.Game.SoundManager";
  static void Bind(puddle::Binder<SoundManager>& b) { b.Field("audioSource", &SoundManager::audioSource); }

  // Without a clip or an audio source the call does nothing, so callers need not check either.
  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip) override {
    if (clip && audioSource) audioSource->PlayOneShot(clip);
  }

  puddle::Ref<puddle::AudioSource> audioSource;
};

}  // namespace Quibblo::Game11::View::Game
