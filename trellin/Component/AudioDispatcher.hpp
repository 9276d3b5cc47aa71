#pragma once
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace Quibblo::Trellin {

// Plays one-shot sounds on an audio source from scene events (animation events, signals).
class AudioDispatcher : public puddle::Component {
 public:
  static void Bind(puddle::Binder<AudioDispatcher>& b);

  // One-shot of `clip` at volume scale 1; overlapping sounds are allowed.
  void PlayAudioClip(puddle::Ref<puddle::AudioClip> clip);
  // The same by catalog address, for events that carry a name.
  void PlayAudioClipByAddress(const std::string& address);

  puddle::Ref<puddle::AudioSource> audioSource;

 protected:
  void Awake() override;
};

}  // namespace Quibblo::Trellin
