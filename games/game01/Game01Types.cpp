/*
 * Enters six component classes of game 1 in the engine's shared type registry, each under the name
 * held in its own kTypeName constant.
 */
#include "games/game01/Game01Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game01/interactor/GameInteractor.hpp"
#include "games/game01/presenter/GamePresenter.hpp"
#include "games/game01/view/game/LayoutPattern.hpp"
#include "games/game01/view/game/SlimeAnimationEventReceiver.hpp"
#include "games/game01/view/game/SlimeContainer.hpp"
#include "games/game01/view/game/Wall.hpp"

namespace Quibblo::Game01 {

void RegisterGame01Types() {
  auto& r = puddle::TypeRegistry::Instance();
  // The key is read from the class itself, so changing a kTypeName changes the registered name
  // without an edit here. A further component needs its own call in this function.
  r.RegisterComponent<View::Game::SlimeAnimationEventReceiver>(View::Game::SlimeAnimationEventReceiver::kTypeName);
  r.RegisterComponent<View::Game::SlimeContainer>(View::Game::SlimeContainer::kTypeName);
  r.RegisterComponent<View::Game::LayoutPattern>(View::Game::LayoutPattern::kTypeName);
  r.RegisterComponent<View::Game::Wall>(View::Game::Wall::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game01
