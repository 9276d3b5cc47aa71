/*
 * Guards the two references an area forwards to, so that an unset slime or signal receiver raises
 * an error with the area's scene path instead of being dereferenced.
 */
#include "games/game02/view/game/Area.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game02::View::Game {

ISlimeNormal& Area::Slime() const {
  if (!slimeNormal) throw puddle::InvalidOperationException("The area '" + Owner().Path() + "' has no slime.");
  return *slimeNormal;
}

puddle::Observable<puddle::Unit> Area::DidEnableTapSignalAsObservable() {
  if (!timelineSignalReceiver)
    throw puddle::InvalidOperationException("The area '" + Owner().Path() + "' has no timeline signal receiver.");
  return timelineSignalReceiver->DidReceiveAsObservable(kEnableTapSignal);
}

}  // namespace Quibblo::Game02::View::Game
