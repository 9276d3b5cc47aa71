/*
 * Enters game 11's master data as an asset and its handbell, handbell collection and presenter as
 * components in the engine's one registry, each under the kTypeName its class declares, so names
 * are not spelled out again here.
 */
#include "games/game11/Game11Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game11/model/MasterData.hpp"
#include "games/game11/presenter/GamePresenter.hpp"
#include "games/game11/view/game/Handbell.hpp"
#include "games/game11/view/game/HandbellCollection.hpp"

namespace Quibblo::Game11 {

void RegisterGame11Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::Handbell>(View::Game::Handbell::kTypeName);
  r.RegisterComponent<View::Game::HandbellCollection>(View::Game::HandbellCollection::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game11
