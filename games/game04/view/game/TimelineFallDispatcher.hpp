#pragma once
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game04/view/game/ITimelineFallDispatcher.hpp"

namespace Quibblo::Game04::View::Game {

class TimelineFallDispatcher : public puddle::Component, public ITimelineFallDispatcher {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game04.View.Game.TimelineFallDispatcher";
  static void Bind(puddle::BinderOf<TimelineFallDispatcher> auto& b) {
    b.Field("slimeIndex", &TimelineFallDispatcher::slimeIndex);
    b.Field("timelineFallList", &TimelineFallDispatcher::timelineFallList);
  }

  int SlimeIndex() const override { return slimeIndex; }
  int FallCount() const override { return static_cast<int>(timelineFallList.size()); }
  // Plays fall `fallIndex` (by list position) and completes when it has finished; an index outside
  // the list is an ArgumentOutOfRangeException.
  puddle::Task<void> PerformFallAsync(int fallIndex, puddle::CancellationToken token) override;

  int slimeIndex = 0;
  std::vector<puddle::Ref<puddle::PlayableDirector>> timelineFallList;
};

}  // namespace Quibblo::Game04::View::Game
