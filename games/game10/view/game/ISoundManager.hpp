#pragma once
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Object.hpp"

namespace Quibblo::Game10::View::Game {

// One-shot sounds of the game, on one audio source.
class ISoundManager {
 public:
  virtual ~ISoundManager() = default;
  // A missing clip plays nothing.
  virtual void PlaySound(puddle::Ref<puddle::AudioClip> clip) = 0;
};

}  // namespace Quibblo::Game10::View::Game
