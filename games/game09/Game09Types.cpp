/*
 * Enters game 9's data asset and its scene components in the engine's type registry, each under
 * its own kTypeName. A new component of this game needs a line here too.
 */
#include "games/game09/Game09Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game09/model/MasterData.hpp"
#include "games/game09/presenter/GamePresenter.hpp"
#include "games/game09/view/game/Food.hpp"
#include "games/game09/view/game/FoodCollection.hpp"
#include "games/game09/view/game/Slime.hpp"
#include "games/game09/view/game/SlimeLevelWindow.hpp"

namespace Quibblo::Game09 {

void RegisterGame09Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::Food>(View::Game::Food::kTypeName);
  r.RegisterComponent<View::Game::FoodCollection>(View::Game::FoodCollection::kTypeName);
  r.RegisterComponent<View::Game::Slime>(View::Game::Slime::kTypeName);
  // SlimeManager has no include of its own name; its declaration comes in through one of the
  // headers above.
  r.RegisterComponent<View::Game::SlimeManager>(View::Game::SlimeManager::kTypeName);
  r.RegisterComponent<View::Game::SlimeLevelWindow>(View::Game::SlimeLevelWindow::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game09
