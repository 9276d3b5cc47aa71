#pragma once
#include "engine/audio/AudioClip.hpp"

namespace Quibblo::Game17::View::Game {

// Where the game's sounds play.
class ISoundManager {
 public:
  virtual ~ISoundManager() = default;
  // One-shot: a new sound overlaps the ones still ringing.
  virtual void PlaySound(const puddle::Ref<puddle::AudioClip>& clip) = 0;
};

}  // namespace Quibblo::Game17::View::Game
