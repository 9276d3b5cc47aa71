/*
 * Enters game 10's types in the engine's shared registry, each under its own kTypeName: the master
 * data as an asset, the slime, balloon, balloon collection and presenter as components. The
 * abstract interfaces are not entered, only the concrete classes that implement them.
 */
#include "games/game10/Game10Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game10/model/MasterData.hpp"
#include "games/game10/presenter/GamePresenter.hpp"
#include "games/game10/view/game/BalloonObject.hpp"
#include "games/game10/view/game/BalloonObjectCollection.hpp"
#include "games/game10/view/game/Slime.hpp"

namespace Quibblo::Game10 {

void RegisterGame10Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::Slime>(View::Game::Slime::kTypeName);
  r.RegisterComponent<View::Game::BalloonObject>(View::Game::BalloonObject::kTypeName);
  r.RegisterComponent<View::Game::BalloonObjectCollection>(View::Game::BalloonObjectCollection::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game10
