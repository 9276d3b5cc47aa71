/*
 * Enters game 15's types in the engine's registry under their kTypeName. MasterData goes in
 * through RegisterAsset as a data asset, while the slime, its container, the dust types and the
 * presenter go in through RegisterComponent, so a type added to the game has to use the call for
 * its sort.
 */
#include "games/game15/Game15Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game15/model/MasterData.hpp"
#include "games/game15/presenter/GamePresenter.hpp"
#include "games/game15/view/game/Dust.hpp"
#include "games/game15/view/game/DustControll.hpp"
#include "games/game15/view/game/Slime.hpp"
#include "games/game15/view/game/SlimeContainer.hpp"

namespace Quibblo::Game15 {

void RegisterGame15Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::Dust>(View::Game::Dust::kTypeName);
  r.RegisterComponent<View::Game::DustControll>(View::Game::DustControll::kTypeName);
  r.RegisterComponent<View::Game::Slime>(View::Game::Slime::kTypeName);
  r.RegisterComponent<View::Game::SlimeContainer>(View::Game::SlimeContainer::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game15
