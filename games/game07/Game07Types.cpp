/*
 * Enters game 7's master data and its components in the engine's one shared type registry, each
 * under its own kTypeName, the string by which the registry knows the type.
 */
#include "games/game07/Game07Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game07/Wall.hpp"
#include "games/game07/model/MasterData.hpp"
#include "games/game07/presenter/GamePresenter.hpp"
#include "games/game07/view/game/Slime.hpp"

namespace Quibblo::Game07 {

void RegisterGame07Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<Wall>(Wall::kTypeName);
  r.RegisterComponent<View::Game::Slime>(View::Game::Slime::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game07
