/*
 * Turns playback on an audio source into tasks and streams. Each task form starts the sound and
 * then hands over to one shared wait that polls the source. Each stream form wraps its task form
 * in AsStream, which supplies a token tied to the source's object and translates the task's
 * outcome into stream events.
 */
#include "trellin/Extension/AudioSourceExtensions.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/task/Waits.hpp"

namespace Quibblo::Trellin::AudioSourceExtensions {

using puddle::AudioSource;
using puddle::Ref;

namespace {

// A reference that yields null counts as not playing, so a wait on a vanished source ends instead
// of running on.
bool IsPlaying(const Ref<AudioSource>& source) {
  AudioSource* s = source.Get();
  return s && s->IsPlaying();
}

// The token that ends a stream form's wait: cancelled when the source's object is destroyed.
puddle::CancellationToken ObjectLifetimeToken(const Ref<AudioSource>& source) {
  // Shared with the destruction callback, which may fire long after this function has returned.
  auto cts = std::make_shared<puddle::CancellationTokenSource>();
  if (AudioSource* s = source.Get()) {
    s->Owner().OnDestroyed([cts] { cts->Cancel(); });
  } else {
    // There is no object to watch, so the token is handed out already cancelled.
    cts->Cancel();
  }
  return cts->Token();
}

// Nothing runs until someone subscribes, and each subscription calls `start` again, so two
// subscribers start the playback twice.
puddle::Observable<puddle::Unit> AsStream(std::function<puddle::Task<void>(puddle::CancellationToken)> start,
                                          Ref<AudioSource> source) {
  return puddle::Observable<puddle::Unit>([start, source](const puddle::Observer<puddle::Unit>& down) {
    // Disposing the subscription only clears this flag: the completion callback then stays silent,
    // but neither the task nor the sound is stopped.
    auto alive = std::make_shared<bool>(true);
    puddle::Task<void> task = start(ObjectLifetimeToken(source));
    task.OnCompleted([task, down, alive] {
      if (!*alive) return;
      try {
        // Rethrows the task's failure, which selects the outcome: a normal end gives one item and
        // completion, a cancellation gives completion without an item, and anything else gives an
        // error.
        task.GetResult();
      } catch (const puddle::OperationCanceledException&) {
        down.OnCompleted();  // the source's object went away
        return;
      } catch (...) {
        down.OnError(std::current_exception());
        return;
      }
      down.OnNext(puddle::Unit{});
      down.OnCompleted();
    });
    return puddle::Disposable::Create([alive] { *alive = false; });
  });
}

}  // namespace

puddle::Task<void> WaitWhilePlayingAsync(Ref<AudioSource> source, puddle::CancellationToken token) {
  auto wait = puddle::WaitWhile([source] { return IsPlaying(source); }, token);
  co_await wait;
}

puddle::Task<void> PlayAsync(Ref<AudioSource> source, puddle::CancellationToken token) {
  // Starting comes first; otherwise the wait's first check could see an idle source and return at
  // once.
  source->Play();
  puddle::Task<void> wait = WaitWhilePlayingAsync(source, token);
  co_await wait;
}

puddle::Task<void> PlayDelayedAsync(Ref<AudioSource> source, float delay, puddle::CancellationToken token) {
  // The delay is not added to the wait, whose end depends solely on what the source reports.
  source->PlayDelayed(delay);
  puddle::Task<void> wait = WaitWhilePlayingAsync(source, token);
  co_await wait;
}

puddle::Task<void> PlayScheduledAsync(Ref<AudioSource> source, double time, puddle::CancellationToken token) {
  source->PlayScheduled(time);
  puddle::Task<void> wait = WaitWhilePlayingAsync(source, token);
  co_await wait;
}

puddle::Task<void> PlayOneShotAsync(Ref<AudioSource> source, Ref<puddle::AudioClip> audioClip, float volumeScale,
                                    puddle::CancellationToken token) {
  // The wait watches the source, not this clip, so another sound keeping the same source playing
  // prolongs it.
  source->PlayOneShot(audioClip, volumeScale);
  puddle::Task<void> wait = WaitWhilePlayingAsync(source, token);
  co_await wait;
}

puddle::Observable<puddle::Unit> PlayAsObservable(Ref<AudioSource> source) {
  // The source is passed twice: the lambda plays it, and AsStream ties the token to its object.
  return AsStream([source](puddle::CancellationToken t) { return PlayAsync(source, t); }, source);
}
puddle::Observable<puddle::Unit> PlayDelayedAsObservable(Ref<AudioSource> source, float delay) {
  return AsStream([source, delay](puddle::CancellationToken t) { return PlayDelayedAsync(source, delay, t); }, source);
}
puddle::Observable<puddle::Unit> PlayScheduledAsObservable(Ref<AudioSource> source, double time) {
  return AsStream([source, time](puddle::CancellationToken t) { return PlayScheduledAsync(source, time, t); }, source);
}
puddle::Observable<puddle::Unit> PlayOneShotAsObservable(Ref<AudioSource> source, Ref<puddle::AudioClip> audioClip,
                                                         float volumeScale) {
  return AsStream([source, audioClip,
                   volumeScale](puddle::CancellationToken t) { return PlayOneShotAsync(source, audioClip, volumeScale, t); },
                  source);
}

}  // namespace Quibblo::Trellin::AudioSourceExtensions
