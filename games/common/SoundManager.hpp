#pragma once
// A game's one-shot sounds on one audio source, mixed at the game's `volumeScale`: a game whose
// sounds pile up (a drum roll, many bells ringing at once) sets it below 1 so that busy play stays
// clear of the mixer's limiter.
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "games/common/ISoundManager.hpp"

namespace Quibblo::Common {

class SoundManager : public puddle::Component, public ISoundManager {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.SoundManager";
  static void Bind(puddle::BinderOf<SoundManager> auto& b) {
    b.Field("audioSource", &SoundManager::audioSource);
    b.Field("volumeScale", &SoundManager::volumeScale);
  }

  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip) override {
    if (!clip || !audioSource) return;
    audioSource->PlayOneShot(clip, volumeScale);
    played_.OnNext(clip);
  }
  puddle::Observable<puddle::Ref<puddle::AudioClip>> PlayedAsObservable() const override { return played_.AsObservable(); }

  puddle::Ref<puddle::AudioSource> audioSource;
  float volumeScale = 1.0f;

 private:
  puddle::Subject<puddle::Ref<puddle::AudioClip>> played_;
};

}  // namespace Quibblo::Common
