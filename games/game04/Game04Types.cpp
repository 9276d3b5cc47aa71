/*
 * Enters six component classes of game 4 in the registry, from the slime containers and the fall
 * dispatcher to the row, the presenter and the interactor.
 */
#include "games/game04/Game04Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game04/interactor/GameInteractor.hpp"
#include "games/game04/presenter/GamePresenter.hpp"
#include "games/game04/view/game/Area.hpp"
#include "games/game04/view/game/SlimeContainerMaterial.hpp"
#include "games/game04/view/game/SlimeContainerProduct.hpp"
#include "games/game04/view/game/TimelineFallDispatcher.hpp"

namespace Quibblo::Game04 {

void RegisterGame04Types() {
  auto& r = puddle::TypeRegistry::Instance();
  // Each class is registered under its own kTypeName, so the name is written in one place only. A
  // new component of this game needs its own line here to be registered by this function.
  r.RegisterComponent<View::Game::SlimeContainerMaterial>(View::Game::SlimeContainerMaterial::kTypeName);
  r.RegisterComponent<View::Game::SlimeContainerProduct>(View::Game::SlimeContainerProduct::kTypeName);
  r.RegisterComponent<View::Game::TimelineFallDispatcher>(View::Game::TimelineFallDispatcher::kTypeName);
  r.RegisterComponent<View::Game::Area>(View::Game::Area::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game04
