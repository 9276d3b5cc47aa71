/*
 * Enters game 14's data asset and its three components in the registry that
 * TypeRegistry::Instance() hands out, each under the kTypeName its class declares, so a name
 * changed there needs no change here.
 */
#include "games/game14/Game14Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game14/model/MasterData.hpp"
#include "games/game14/presenter/GamePresenter.hpp"
#include "games/game14/view/game/hanabiBloom.hpp"
#include "games/game14/view/game/hanabiStart.hpp"

namespace Quibblo::Game14 {

void RegisterGame14Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::hanabiStart>(View::Game::hanabiStart::kTypeName);
  r.RegisterComponent<View::Game::hanabiBloom>(View::Game::hanabiBloom::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game14
