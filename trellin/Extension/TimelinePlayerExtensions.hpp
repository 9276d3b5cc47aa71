#pragma once
// Playing a timeline and continuing when it has finished, where "finished" follows the player's
// wrap mode: hold — the time has reached the end; loop — never; none — the player has torn its
// graph down and gone back to time 0. Also binding tracks and adjusting clips before playing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Exception.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "trellin/Timeline/ObservableTimelineMarkerReceiver.hpp"

namespace Quibblo::Trellin::TimelinePlayerExtensions {

using Player = puddle::Ref<puddle::PlayableDirector>;

bool IsFinished(const Player& player);
// Completes at once (successfully) when the token is already cancelled; a later cancellation stops
// the player (unless it holds its last frame) and ends the wait with a cancellation error.
puddle::Task<void> WaitForFinishAsync(Player player, puddle::CancellationToken token = {});
puddle::Observable<puddle::Unit> WaitForFinishAsObservable(Player player);

puddle::Task<void> PlayAsync(Player player, puddle::CancellationToken token = {});
puddle::Task<void> PlayAsync(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset,
                             puddle::CancellationToken token = {});
puddle::Task<void> PlayAsync(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset, puddle::DirectorWrapMode wrapMode,
                             puddle::CancellationToken token = {});
// Start the player when subscribed, then one item at the finish.
puddle::Observable<puddle::Unit> PlayAsObservable(Player player);
puddle::Observable<puddle::Unit> PlayAsObservable(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset);
puddle::Observable<puddle::Unit> PlayAsObservable(Player player, puddle::Ref<puddle::TimelineAsset> timelineAsset,
                                                  puddle::DirectorWrapMode wrapMode);

using TrackPredicate = std::function<bool(const puddle::TrackDefinition&)>;
using ClipPredicate = std::function<bool(const puddle::TimelineClip&)>;

void SetGenericBinding(const Player& player, const std::string& trackName, puddle::Ref<puddle::Object> value);
void SetGenericBinding(const Player& player, const TrackPredicate& keyPredicate, puddle::Ref<puddle::Object> value);

namespace detail {
// The first clip that the selectors accept, or null.
puddle::TimelineClip* FindClip(const Player& player, const TrackPredicate& track, const ClipPredicate& clip);
TrackPredicate TrackNamed(std::string name);
ClipPredicate ClipNamed(std::string name);
}  // namespace detail

// Calls `callback` with the selected clip's asset as a TPlayableAsset (null for a clip without
// asset); nothing happens when no track or clip matches. An asset of another type is an error.
template <class TPlayableAsset>
void SetClipParameter(const Player& player, const TrackPredicate& trackPredicate, const ClipPredicate& clipPredicate,
                      const std::function<void(TPlayableAsset*)>& callback) {
  puddle::TimelineClip* clip = detail::FindClip(player, trackPredicate, clipPredicate);
  if (!clip) return;
  if (!clip->asset) {
    callback(nullptr);
    return;
  }
  auto* asset = dynamic_cast<TPlayableAsset*>(clip->asset.get());
  if (!asset) {
    throw puddle::InvalidOperationException(std::string("Unable to cast the clip '") + clip->displayName + "' of type " +
                                            clip->asset->TypeName() + " to the requested asset type.");
  }
  callback(asset);
}
template <class TPlayableAsset>
void SetClipParameter(const Player& player, const std::string& trackName, const std::string& clipName,
                      const std::function<void(TPlayableAsset*)>& callback) {
  SetClipParameter<TPlayableAsset>(player, detail::TrackNamed(trackName), detail::ClipNamed(clipName), callback);
}
template <class TPlayableAsset>
void SetClipParameter(const Player& player, const std::string& trackName, const ClipPredicate& clipPredicate,
                      const std::function<void(TPlayableAsset*)>& callback) {
  SetClipParameter<TPlayableAsset>(player, detail::TrackNamed(trackName), clipPredicate, callback);
}
template <class TPlayableAsset>
void SetClipParameter(const Player& player, const TrackPredicate& trackPredicate, const std::string& clipName,
                      const std::function<void(TPlayableAsset*)>& callback) {
  SetClipParameter<TPlayableAsset>(player, trackPredicate, detail::ClipNamed(clipName), callback);
}

// The receiver on the player's object (added and registered on every output if there is none).
puddle::Ref<ObservableTimelineMarkerReceiver> EnsureMarkerReceiver(const Player& player);

// When subscribed: the markers of type TMarker the player passes.
template <class TMarker>
puddle::Observable<std::shared_ptr<const TMarker>> OnReceiveTimelineMarkerAsObservable(Player player) {
  return puddle::Observable<std::shared_ptr<const TMarker>>(
      [player](const puddle::Observer<std::shared_ptr<const TMarker>>& down) {
        puddle::Ref<ObservableTimelineMarkerReceiver> receiver = EnsureMarkerReceiver(player);
        if (!receiver) {
          down.OnCompleted();
          return puddle::Disposable{};
        }
        return receiver->template OnReceiveMarkerAsObservable<TMarker>().Subscribe(down);
      });
}

}  // namespace Quibblo::Trellin::TimelinePlayerExtensions
