/*
 * Binds game 17's tuning data, as an asset, and its four scene classes, as components, to their
 * kTypeName strings in the shared registry.
 */
#include "games/game17/Game17Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game17/model/MasterData.hpp"
#include "games/game17/presenter/GamePresenter.hpp"
#include "games/game17/view/game/Slime.hpp"
#include "games/game17/view/game/Taiko.hpp"
#include "games/game17/view/game/TaikoCollection.hpp"

namespace Quibblo::Game17 {

void RegisterGame17Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::Slime>(View::Game::Slime::kTypeName);
  r.RegisterComponent<View::Game::Taiko>(View::Game::Taiko::kTypeName);
  r.RegisterComponent<View::Game::TaikoCollection>(View::Game::TaikoCollection::kTypeName);
  // The name carries the whole namespace path, which keeps this GamePresenter apart from game 18's
  // in the same registry.
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game17
