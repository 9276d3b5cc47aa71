/*
 * Registers itself on the outputs of a timeline player, then makes a marker from each signal and
 * runs it if it is runnable. The player found in Awake is also the one handed to the marker.
 */
#include "trellin/Timeline/RunnableMarkerReceiver.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "trellin/Timeline/RunnableMarkerBase.hpp"

namespace Quibblo::Trellin {

void RunnableMarkerReceiver::Bind(puddle::Binder<RunnableMarkerReceiver>& b) {
  b.Field("timelinePlayer", &RunnableMarkerReceiver::timelinePlayer);
}

void RunnableMarkerReceiver::Awake() {
  if (!timelinePlayer) timelinePlayer = Owner().GetComponent<puddle::PlayableDirector>();
  puddle::PlayableDirector* player = timelinePlayer.Get();
  if (!player) return;
  // The loop below reads the outputs, so the graph is rebuilt before it.
  player->RebuildGraph();
  for (int output = 0; output < player->OutputCount(); ++output) {
    bool hasOne = false;
    for (const auto& r : player->OutputReceivers(output)) hasOne = hasOne || dynamic_cast<RunnableMarkerReceiver*>(r.Get());
    // One runnable receiver per output is enough; a second would run the same marker again.
    if (!hasOne) player->AddNotificationReceiver(output, puddle::Ref<puddle::INotificationReceiver>(this));
  }
}

void RunnableMarkerReceiver::OnNotify(puddle::PlayableDirector&, const puddle::TrackDefinition&,
                                      const puddle::SignalMarker& signal) {
  std::unique_ptr<MarkerBase> marker = MarkerTypes::Create(signal);
  auto* runnable = dynamic_cast<RunnableMarkerBase*>(marker.get());
  if (!runnable) return;
  // Resolve() reads this table, so it must be set before Run(). The marker is destroyed when this
  // method returns, so Run() must not leave callbacks that point to it.
  runnable->ReferenceTable = timelinePlayer;
  runnable->Run();
}

}  // namespace Quibblo::Trellin
