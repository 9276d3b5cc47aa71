/*
 * Enters game 13's classes in the shared TypeRegistry, MasterData as an asset and the scene
 * classes as components. Each goes in under its own kTypeName, so changing that string changes the
 * name its content has to use.
 */
#include "games/game13/Game13Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game13/model/MasterData.hpp"
#include "games/game13/presenter/GamePresenter.hpp"
#include "games/game13/view/game/SlimeManager.hpp"
#include "games/game13/view/game/TouchArea.hpp"
#include "games/game13/view/game/TowerTimelineManager.hpp"

namespace Quibblo::Game13 {

void RegisterGame13Types() {
  auto& r = puddle::TypeRegistry::Instance();
  r.RegisterAsset<Model::MasterData>(Model::MasterData::kTypeName);
  r.RegisterComponent<View::Game::TowerTimelineManager>(View::Game::TowerTimelineManager::kTypeName);
  r.RegisterComponent<View::Game::TouchArea>(View::Game::TouchArea::kTypeName);
  r.RegisterComponent<View::Game::SlimeManager>(View::Game::SlimeManager::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game13
