#pragma once
// Demo components for the audio sample scenes under content/samples/ (AudioDemo).
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace puddle::samples {

// Plays its clips in turn as one-shots on the AudioSource of its object, one every `interval`
// seconds; counts what it played.
class ChimeLoop : public Component {
 public:
  std::vector<Ref<AudioClip>> clips;
  float interval = 1.0f;
  float volumeScale = 1.0f;
  int played = 0;
  static void Bind(Binder<ChimeLoop>& b);

 protected:
  void Start() override;

 private:
  void Chime();
};

}  // namespace puddle::samples

namespace puddle {
void RegisterAudioSampleTypes();
}
