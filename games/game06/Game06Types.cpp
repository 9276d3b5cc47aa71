/*
 * Enters the three view components, the presenter and the interactor of game 6 in the engine's
 * type registry, each under the kTypeName its class declares. A component added to the game needs
 * its own line here for this function to register it.
 */
#include "games/game06/Game06Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game06/interactor/GameInteractor.hpp"
#include "games/game06/presenter/GamePresenter.hpp"
#include "games/game06/view/game/Area.hpp"
#include "games/game06/view/game/ButtonCharacter.hpp"
#include "games/game06/view/game/SlimeNormal.hpp"

namespace Quibblo::Game06 {

void RegisterGame06Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterComponent<View::Game::ButtonCharacter>(View::Game::ButtonCharacter::kTypeName);
  r.RegisterComponent<View::Game::SlimeNormal>(View::Game::SlimeNormal::kTypeName);
  r.RegisterComponent<View::Game::Area>(View::Game::Area::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game06
