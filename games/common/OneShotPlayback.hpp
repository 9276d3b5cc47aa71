#pragma once
// Waiting one-shot playback: starts the clip, then completes on the first frame check that finds
// the source silent. The token ends the wait; the sound itself plays on.
#include "engine/audio/AudioSource.hpp"
#include "engine/task/Task.hpp"
#include "engine/task/Waits.hpp"

namespace Quibblo::Common {

inline puddle::Task<void> PlayOneShotAndWaitAsync(puddle::Ref<puddle::AudioSource> source,
                                                  puddle::Ref<puddle::AudioClip> clip, float volumeScale,
                                                  puddle::CancellationToken token) {
  if (auto* s = source.Get()) s->PlayOneShot(clip, volumeScale);
  co_await puddle::WaitWhile([source] { return source && source->IsPlaying(); }, token);
}

}  // namespace Quibblo::Common
