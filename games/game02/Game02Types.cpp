/*
 * Enters game 2's view, presenter and interactor components in the engine's shared type registry,
 * each under the kTypeName its own class declares, so that a name is spelled out in one place
 * only.
 */
#include "games/game02/Game02Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game02/interactor/GameInteractor.hpp"
#include "games/game02/presenter/GamePresenter.hpp"
#include "games/game02/view/game/Area.hpp"
#include "games/game02/view/game/SlimeNormal.hpp"

namespace Quibblo::Game02 {

void RegisterGame02Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterComponent<View::Game::SlimeNormal>(View::Game::SlimeNormal::kTypeName);
  r.RegisterComponent<View::Game::Area>(View::Game::Area::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game02
