/*
 * Binds game 18's two view classes, its presenter and its interactor to their kTypeName strings in
 * the shared registry.
 */
#include "games/game18/Game18Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game18/interactor/GameInteractor.hpp"
#include "games/game18/presenter/GamePresenter.hpp"
#include "games/game18/view/game/SlimeArea.hpp"
#include "games/game18/view/game/SlimeNormal.hpp"

namespace Quibblo::Game18 {

void RegisterGame18Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterComponent<View::Game::SlimeNormal>(View::Game::SlimeNormal::kTypeName);
  r.RegisterComponent<View::Game::SlimeArea>(View::Game::SlimeArea::kTypeName);
  // The concrete presenter is what gets registered, though GameInteractor knows it only as an
  // IGamePresenter.
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game18
