/*
 * Plays timelines on a director and waits for their end, as tasks or streams, and also binds
 * tracks, finds clips and attaches a marker receiver. The play forms start the director and then
 * share WaitForFinishAsync, which polls IsFinished once per frame. What counts as finished depends
 * on the director's wrap mode, read afresh on each poll.
 */
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

#include <limits>

#include "engine/core/SceneObject.hpp"
#include "engine/task/Waits.hpp"

namespace Quibblo::Trellin::TimelinePlayerExtensions {

using puddle::DirectorWrapMode;
using puddle::PlayableDirector;

namespace {

// The smallest double above zero, so `x < kSmallestPositive` means x is zero or negative. With a
// duration of 2.0, a time of 2.0 leaves 0 and passes, while 1.75 leaves 0.25 and does not.
constexpr double kSmallestPositive = std::numeric_limits<double>::denorm_min();

// Each subscription starts its own task. Unlike a normal end, which gives one item and completion,
// every exception becomes an error, cancellation included.
puddle::Observable<puddle::Unit> TaskAsStream(std::function<puddle::Task<void>()> start) {
  return puddle::Observable<puddle::Unit>([start](const puddle::Observer<puddle::Unit>& down) {
    // Disposing the subscription clears this flag, which silences the stream but leaves the player
    // running.
    auto alive = std::make_shared<bool>(true);
    puddle::Task<void> task = start();
    task.OnCompleted([task, down, alive] {
      if (!*alive) return;
      try {
        task.GetResult();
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

bool IsFinished(const Player& player) {
  PlayableDirector* p = player.Get();
  // A missing or dying player counts as finished, so no wait hangs on it.
  if (!p || p->IsDestroyRequested()) return true;
  switch (p->ExtrapolationMode()) {
    // A held timeline keeps its graph, so the end is recognised by the time having reached the
    // duration.
    case DirectorWrapMode::Hold: return p->IsGraphValid() && p->Duration() - p->Time() < kSmallestPositive;
    // A loop has no end of its own; a wait on it lasts until the token is cancelled, the player
    // goes away or its mode changes.
    case DirectorWrapMode::Loop: return false;
    case DirectorWrapMode::None:
      // Here the end is the opposite of Hold: the graph is gone and the player is paused with its
      // time back at zero.
      return !p->IsGraphValid() && p->State() == puddle::PlayState::Paused && p->Time() < kSmallestPositive;
  }
  // Reached only by a mode value outside the three cases, since each of them returns.
  throw puddle::ArgumentOutOfRangeException(
      "ExtrapolationMode",
      "The player's wrap mode " + std::to_string(static_cast<int>(p->ExtrapolationMode())) + " is none of hold, loop and none.");
}

puddle::Task<void> WaitForFinishAsync(Player player, puddle::CancellationToken token) {
  // A token cancelled beforehand ends the wait quietly, without an exception and without stopping
  // the player.
  if (token.IsCancellationRequested()) co_return;
  puddle::CancellationTokenRegistration registration = token.Register([player] {
    PlayableDirector* p = player.Get();
    if (!p) return;
    // A held timeline that has already reached its end is left as it is; cancelling stops the
    // player in the other cases.
    if (p->ExtrapolationMode() == DirectorWrapMode::Hold && IsFinished(player)) return;
    p->Stop();
  });
  while (!IsFinished(player)) co_await puddle::WaitNextFrame(token);
  // Once the wait is over, a later cancellation of the same token must not stop whatever the
  // player is playing by then.
  registration.Dispose();
}

puddle::Observable<puddle::Unit> WaitForFinishAsObservable(Player player) {
  return TaskAsStream([player] { return WaitForFinishAsync(player, {}); });
}

puddle::Task<void> PlayAsync(Player player, puddle::CancellationToken token) {
  // Play has to precede the wait: in mode None a stopped player can already satisfy IsFinished,
  // and the wait would end at once.
  player->Play();
  puddle::Task<void> wait = WaitForFinishAsync(player, token);
  co_await wait;
}

puddle::Task<void> PlayAsync(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset, puddle::CancellationToken token) {
  player->Play(timelineAsset);
  puddle::Task<void> wait = WaitForFinishAsync(player, token);
  co_await wait;
}

puddle::Task<void> PlayAsync(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset, DirectorWrapMode wrapMode,
                             puddle::CancellationToken token) {
  // The wait takes the mode from the player, not from this argument.
  player->Play(timelineAsset, wrapMode);
  puddle::Task<void> wait = WaitForFinishAsync(player, token);
  co_await wait;
}

puddle::Observable<puddle::Unit> PlayAsObservable(Player player) {
  return TaskAsStream([player] { return PlayAsync(player, puddle::CancellationToken{}); });
}
puddle::Observable<puddle::Unit> PlayAsObservable(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset) {
  return TaskAsStream([player, timelineAsset] { return PlayAsync(player, timelineAsset, puddle::CancellationToken{}); });
}
puddle::Observable<puddle::Unit> PlayAsObservable(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset,
                                                  DirectorWrapMode wrapMode) {
  return TaskAsStream(
      [player, timelineAsset, wrapMode] { return PlayAsync(player, timelineAsset, wrapMode, puddle::CancellationToken{}); });
}

void SetGenericBinding(const Player& player, const std::string& trackName, puddle::Ref<puddle::Object> value) {
  player->SetGenericBinding(trackName, value);
}

void SetGenericBinding(const Player& player, const TrackPredicate& keyPredicate, puddle::Ref<puddle::Object> value) {
  puddle::TimelineAsset* asset = player->PlayableAsset().Get();
  // Without an asset there are no tracks to search, so nothing is bound; the same happens when no
  // track matches.
  if (!asset) return;
  for (const auto& track : asset->Definition()->tracks) {
    if (keyPredicate(track)) {
      // The binding is made by the name of the first match, and later matches are ignored.
      player->SetGenericBinding(track.name, value);
      return;
    }
  }
}

namespace detail {

TrackPredicate TrackNamed(std::string name) {
  // The predicate holds its own copy of the name, so it can outlive the caller's string. The
  // comparison is exact and case-sensitive.
  return [name](const puddle::TrackDefinition& t) { return t.name == name; };
}
ClipPredicate ClipNamed(std::string name) {
  return [name](const puddle::TimelineClip& c) { return c.displayName == name; };
}

// The result points into the asset's own definition: the caller does not own it, and a write
// through it changes that definition. Null covers a missing player, asset, track or clip alike.
puddle::TimelineClip* FindClip(const Player& player, const TrackPredicate& trackPredicate, const ClipPredicate& clipPredicate) {
  PlayableDirector* p = player.Get();
  puddle::TimelineAsset* asset = p ? p->PlayableAsset().Get() : nullptr;
  if (!asset) return nullptr;
  for (auto& track : asset->Definition()->tracks) {
    if (!trackPredicate(track)) continue;
    for (auto& clip : track.clips) {
      if (clipPredicate(clip)) return &clip;
    }
    return nullptr;  // only the first matching track is looked at
  }
  return nullptr;
}

}  // namespace detail

puddle::Ref<ObservableTimelineMarkerReceiver> EnsureMarkerReceiver(const Player& player) {
  PlayableDirector* p = player.Get();
  if (!p) return {};
  // Returning the existing receiver keeps repeated calls from registering a second one and
  // delivering each marker twice.
  if (auto* existing = p->Owner().GetComponent<ObservableTimelineMarkerReceiver>()) return existing;
  auto* receiver = p->Owner().AddComponent<ObservableTimelineMarkerReceiver>();
  // Covers the outputs present at this moment; later calls return above and do not register again.
  for (int output = 0; output < p->OutputCount(); ++output) {
    p->AddNotificationReceiver(output, puddle::Ref<puddle::INotificationReceiver>(receiver));
  }
  return receiver;
}

}  // namespace Quibblo::Trellin::TimelinePlayerExtensions
