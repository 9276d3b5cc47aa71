#pragma once
// What a presenter or a view may do with a game's sound manager.
#include "engine/audio/AudioClip.hpp"
#include "engine/rx/Observable.hpp"

namespace Quibblo::Common {

class ISoundManager {
 public:
  virtual ~ISoundManager() = default;
  // One-shot: a new sound overlaps the ones still ringing; a missing clip plays nothing.
  virtual void PlaySound(const puddle::Ref<puddle::AudioClip>& clip) = 0;
  // Each clip as it starts (what the child hears, in order).
  virtual puddle::Observable<puddle::Ref<puddle::AudioClip>> PlayedAsObservable() const = 0;
};

}  // namespace Quibblo::Common
