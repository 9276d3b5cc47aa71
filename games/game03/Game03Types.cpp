/*
 * Makes game 3's box, area, presenter and interactor known to the engine's shared type registry,
 * using the kTypeName constant of each class as its key, so that a renamed constant carries over
 * by itself.
 */
#include "games/game03/Game03Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game03/interactor/GameInteractor.hpp"
#include "games/game03/presenter/GamePresenter.hpp"
#include "games/game03/view/game/Area.hpp"
#include "games/game03/view/game/Box.hpp"

namespace Quibblo::Game03 {

void RegisterGame03Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterComponent<View::Game::Box>(View::Game::Box::kTypeName);
  r.RegisterComponent<View::Game::Area>(View::Game::Area::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game03
