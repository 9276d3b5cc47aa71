/*
 * Makes the component classes of game 8 known to the engine's type registry, pairing each class
 * with the name it declares itself as kTypeName.
 */
#include "games/game08/Game08Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game08/interactor/GameInteractor.hpp"
#include "games/game08/presenter/GamePresenter.hpp"
#include "games/game08/view/game/ArrangementPattern.hpp"
#include "games/game08/view/game/LightMask.hpp"
#include "games/game08/view/game/Slime.hpp"
#include "games/game08/view/game/SlimeNameRenderer.hpp"

namespace Quibblo::Game08 {

void RegisterGame08Types() {
  auto& r = puddle::TypeRegistry::Instance();
  // The name is read from the class, so it is spelled in one place; a new component needs its own
  // line here.
  r.RegisterComponent<View::Game::Slime>(View::Game::Slime::kTypeName);
  r.RegisterComponent<View::Game::ArrangementPattern>(View::Game::ArrangementPattern::kTypeName);
  r.RegisterComponent<View::Game::LightMask>(View::Game::LightMask::kTypeName);
  r.RegisterComponent<View::Game::SlimeNameRenderer>(View::Game::SlimeNameRenderer::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
  r.RegisterComponent<Interactor::GameInteractor>(Interactor::GameInteractor::kTypeName);
}

}  // namespace Quibblo::Game08
