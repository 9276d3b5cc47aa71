/*
 * Makes a marker from each signal that names a registered marker type and publishes it to the
 * subscribers; other signals are dropped.
 */
#include "trellin/Timeline/ObservableTimelineMarkerReceiver.hpp"

namespace Quibblo::Trellin {

void ObservableTimelineMarkerReceiver::OnNotify(puddle::PlayableDirector&, const puddle::TrackDefinition&,
                                                const puddle::SignalMarker& signal) {
  std::unique_ptr<MarkerBase> marker = MarkerTypes::Create(signal);
  if (!marker) return;
  markerSubject_.OnNext(std::shared_ptr<const MarkerBase>(std::move(marker)));
}

}  // namespace Quibblo::Trellin
