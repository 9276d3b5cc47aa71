/*
 * Turns an area type into its view or its series of timelines by searching the bound collections,
 * and plays one timeline of a series by index. Both lookups supply a message naming the half, for
 * when nothing matches.
 */
#include "games/game02/presenter/GamePresenter.hpp"

#include <string>

#include "games/common/ViewLookup.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game02::Presenter {

View::Game::IArea& GamePresenter::Area(Model::AreaType area) const {
  return Common::FindFirst(
      areaList, [area](const View::Game::IArea& a) { return a.AreaType() == area; },
      [area] { return "game 2 has no " + std::string(puddle::EnumName(area)) + " area"; });
}

const std::vector<puddle::Ref<puddle::PlayableDirector>>& GamePresenter::Series(Model::AreaType area) const {
  return Common::FindFirst(
             timelineForAreaDictionary.keyValuePairs, [area](const auto& pair) { return pair.key == area; },
             [area] { return "game 2 has no series for the " + std::string(puddle::EnumName(area)) + " area"; })
      .value;
}

int GamePresenter::GetStepsCountForArea(Model::AreaType area) const { return static_cast<int>(Series(area).size()); }

puddle::Task<void> GamePresenter::PerformStep(Model::AreaType area, int stepIndex, puddle::CancellationToken token) {
  const auto& series = Series(area);
  // Checked before the cast to size_t, which would turn -1 into a huge index. With three scenes, 0
  // to 2 pass. This is a plain function and not a coroutine, so the exception leaves at the call
  // itself.
  if (stepIndex < 0 || stepIndex >= static_cast<int>(series.size()))
    throw puddle::ArgumentOutOfRangeException("stepIndex", "The " + std::string(puddle::EnumName(area)) +
                                                               " area of game 2 has no scene " + std::to_string(stepIndex) + ".");
  return Trellin::TimelinePlayerExtensions::PlayAsync(series[static_cast<size_t>(stepIndex)], std::move(token));
}

}  // namespace Quibblo::Game02::Presenter
