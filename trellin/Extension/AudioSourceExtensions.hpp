#pragma once
// Awaitable playback on any audio source: start it, then wait while the source reports playing
// (checked right after starting, then once per frame). The token ends the wait, not the sound. The
// stream forms end their wait when the source's object is destroyed.
#include "engine/audio/AudioSource.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Trellin::AudioSourceExtensions {

puddle::Task<void> PlayAsync(puddle::Ref<puddle::AudioSource> source, puddle::CancellationToken token = {});
puddle::Task<void> PlayDelayedAsync(puddle::Ref<puddle::AudioSource> source, float delay, puddle::CancellationToken token = {});
puddle::Task<void> PlayScheduledAsync(puddle::Ref<puddle::AudioSource> source, double time, puddle::CancellationToken token = {});
puddle::Task<void> PlayOneShotAsync(puddle::Ref<puddle::AudioSource> source, puddle::Ref<puddle::AudioClip> audioClip,
                                    float volumeScale, puddle::CancellationToken token = {});
// Waits while the source is playing.
puddle::Task<void> WaitWhilePlayingAsync(puddle::Ref<puddle::AudioSource> source, puddle::CancellationToken token = {});

// Start when subscribed; one item when the playback has ended, then completion.
puddle::Observable<puddle::Unit> PlayAsObservable(puddle::Ref<puddle::AudioSource> source);
puddle::Observable<puddle::Unit> PlayDelayedAsObservable(puddle::Ref<puddle::AudioSource> source, float delay);
puddle::Observable<puddle::Unit> PlayScheduledAsObservable(puddle::Ref<puddle::AudioSource> source, double time);
puddle::Observable<puddle::Unit> PlayOneShotAsObservable(puddle::Ref<puddle::AudioSource> source,
                                                         puddle::Ref<puddle::AudioClip> audioClip, float volumeScale);

}  // namespace Quibblo::Trellin::AudioSourceExtensions
