/*
 * Sends the markers a timeline player passes through one subject, from which each caller takes a
 * stream narrowed to its own marker type. OnNotify feeds the subject, and OnDestroy completes it.
 */
#pragma once
// Beside a timeline player: the markers it passes as a stream.
#include <memory>

#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "trellin/Timeline/MarkerBase.hpp"

namespace Quibblo::Trellin {

class ObservableTimelineMarkerReceiver : public puddle::Component, public puddle::INotificationReceiver {
 public:
  void OnNotify(puddle::PlayableDirector& origin, const puddle::TrackDefinition& track,
                const puddle::SignalMarker& marker) override;

  // Markers of type TMarker (or derived).
  template <class TMarker>
  requires std::is_base_of_v<MarkerBase, TMarker> puddle::Observable<std::shared_ptr<const TMarker>> OnReceiveMarkerAsObservable()
  const {
    // Where lets through only markers that cast to TMarker, so the cast in Select cannot give
    // null. The cast pointer shares ownership with the original marker.
    return markerSubject_.AsObservable()
        .Where([](const std::shared_ptr<const MarkerBase>& m) { return dynamic_cast<const TMarker*>(m.get()) != nullptr; })
        .Select([](const std::shared_ptr<const MarkerBase>& m) { return std::dynamic_pointer_cast<const TMarker>(m); });
  }

 protected:
  void OnDestroy() override { markerSubject_.OnCompleted(); }

 private:
  puddle::Subject<std::shared_ptr<const MarkerBase>> markerSubject_;
};

}  // namespace Quibblo::Trellin
