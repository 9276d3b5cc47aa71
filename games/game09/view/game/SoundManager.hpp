#pragma once
// Plays the game's one-shot sounds on its audio source (several may overlap).
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"

namespace Quibblo::Game09::View::Game {

class SoundManager : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.View.Game.SoundManager";
  static void Bind(puddle::Binder<SoundManager>& b) { b.Field("audioSource", &SoundManager::audioSource); }

  void PlaySound(puddle::Ref<puddle::AudioClip> clip) {
    if (!clip || !audioSource) return;
    audioSource->PlayOneShot(clip, 1.0f);
    played_.OnNext(clip);
  }
  // Each clip as it starts (what the child hears, in order).
  puddle::Observable<puddle::Ref<puddle::AudioClip>> PlayedAsObservable() const { return played_.AsObservable(); }

  puddle::Ref<puddle::AudioSource> audioSource;

 private:
  puddle::Subject<puddle::Ref<puddle::AudioClip>> played_;
};

}  // namespace Quibblo::Game09::View::Game
