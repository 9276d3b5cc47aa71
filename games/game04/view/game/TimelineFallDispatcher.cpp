/*
 * Plays one fall from the dispatcher's list after checking that its index exists. The returned
 * task is that of the playback, and the cancellation token is handed on to it.
 */
#include "games/game04/view/game/TimelineFallDispatcher.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game04::View::Game {

puddle::Task<void> TimelineFallDispatcher::PerformFallAsync(int fallIndex, puddle::CancellationToken token) {
  // With three falls, 0 to 2 are accepted and 3 throws; with an empty list every index throws.
  if (fallIndex < 0 || fallIndex >= FallCount())
    throw puddle::ArgumentOutOfRangeException("The fall dispatcher '" + Owner().Path() + "' has " + std::to_string(FallCount()) +
                                              " falls; fall " + std::to_string(fallIndex) + " does not exist.");
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineFallList[static_cast<size_t>(fallIndex)], std::move(token));
}

}  // namespace Quibblo::Game04::View::Game
