/*
 * Gives the area's calls their item area and slime, throwing with the scene path when one is not
 * set, and reads and moves the position of the area's own object.
 */
#include "games/game12/view/game/Area.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game12::View::Game {

ItemArea& Area::Items() const {
  if (!itemArea) throw puddle::InvalidOperationException("The area '" + Owner().Path() + "' has no itemArea set.");
  return *itemArea;
}

SlimeController& Area::Slime() const {
  if (!slimeController) throw puddle::InvalidOperationException("The area '" + Owner().Path() + "' has no slimeController set.");
  return *slimeController;
}

puddle::Vector3 Area::Position() const { return Owner().Position(); }
void Area::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }

}  // namespace Quibblo::Game12::View::Game
