#pragma once
// Starts a scene's background music on its first frame; the music already playing goes on when
// the scene asks for the same clip (unless ignoreSameAudioClip is off).
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace Quibblo::Trellin {

class MusicDirector : public puddle::Component {
 public:
  static void Bind(puddle::Binder<MusicDirector>& b);

  puddle::Ref<puddle::AudioClip> audioClip;
  bool ignoreSameAudioClip = true;

 protected:
  void Start() override;
};

}  // namespace Quibblo::Trellin
