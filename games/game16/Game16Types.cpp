/*
 * Enters game 16's master data as an asset, and its paint layer, slime and presenter as
 * components, in the engine's shared type registry, each under the kTypeName its class declares.
 */
#include "games/game16/Game16Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game16/model/MasterData.hpp"
#include "games/game16/presenter/GamePresenter.hpp"
#include "games/game16/view/game/PaintControl.hpp"
#include "games/game16/view/game/Slime.hpp"

namespace Quibblo::Game16 {

void RegisterGame16Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::PaintControl>(View::Game::PaintControl::kTypeName);
  r.RegisterComponent<View::Game::Slime>(View::Game::Slime::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game16
