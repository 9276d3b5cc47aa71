/*
 * Makes game 5's two view classes, its presenter and its interactor known to the engine's shared
 * type registry, each under its class's own kTypeName.
 */
#include "games/game05/Game05Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game05/interactor/GameInteractor.hpp"
#include "games/game05/presenter/GamePresenter.hpp"
#include "games/game05/view/game/Item.hpp"
#include "games/game05/view/game/SlimeNormal.hpp"

namespace Quibblo::Game05 {

// A component class added to game 5 needs its own line here to be registered along with the
// others.
void RegisterGame05Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterComponent<View::Game::Item>(View::Game::Item::kTypeName);
  r.RegisterComponent<View::Game::SlimeNormal>(View::Game::SlimeNormal::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game05
