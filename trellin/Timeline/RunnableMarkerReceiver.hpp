#pragma once
// Beside a timeline player: runs every runnable marker the player passes.
#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace Quibblo::Trellin {

class RunnableMarkerReceiver : public puddle::Component, public puddle::INotificationReceiver {
 public:
  static void Bind(puddle::Binder<RunnableMarkerReceiver>& b);

  void OnNotify(puddle::PlayableDirector& origin, const puddle::TrackDefinition& track,
                const puddle::SignalMarker& marker) override;

  puddle::Ref<puddle::PlayableDirector> timelinePlayer;

 protected:
  // Rebuilds the player's graph and registers on every output that has no runnable receiver yet.
  void Awake() override;
};

}  // namespace Quibblo::Trellin
