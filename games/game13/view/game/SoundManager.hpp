/*
 * Starts clips as one-shots on the bound source and publishes each on a stream that ends when the
 * component is destroyed.
 */
#pragma once
// Game 13's one-shot sounds, all on one audio source; each clip it starts is also reported.
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"

namespace Quibblo::Game13::View::Game {

class SoundManager : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game13.View.Game.SoundManager";
  static void Bind(puddle::Binder<SoundManager>& b) { b.Field("audioSource", &SoundManager::audioSource); }

  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip) {
    // With no source or no clip the call does nothing and reports nothing, so subscribers never
    // receive an empty clip.
    if (!audioSource || !clip) return;
    audioSource->PlayOneShot(clip);
    // Sent after the clip is handed to the source, so a subscriber hears of it once playback was
    // requested.
    played_.OnNext(clip);
  }
  puddle::Observable<puddle::Ref<puddle::AudioClip>> PlayedAsObservable() const { return played_.AsObservable(); }

  puddle::Ref<puddle::AudioSource> audioSource;

 protected:
  void OnDestroy() override { played_.OnCompleted(); }

 private:
  puddle::Subject<puddle::Ref<puddle::AudioClip>> played_;
};

}  // namespace Quibblo::Game13::View::Game
