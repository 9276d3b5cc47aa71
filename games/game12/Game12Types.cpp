/*
 * Ties each component class of game 12 to its kTypeName in the single shared TypeRegistry. It has
 * to run before content naming these types is loaded.
 */
#include "games/game12/Game12Types.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/game12/presenter/GamePresenter.hpp"
#include "games/game12/view/game/Area.hpp"
#include "games/game12/view/game/Item.hpp"
#include "games/game12/view/game/ItemArea.hpp"
#include "games/game12/view/game/SlimeController.hpp"
#include "games/game12/view/game/SoundPlayer.hpp"

namespace Quibblo::Game12 {

void RegisterGame12Types() {
  auto& r = puddle::TypeRegistry::Instance();
  // A new component needs a line here as well. ItemModel has none because it is a plain struct,
  // held by value in the presenter's itemModelList.
  r.RegisterComponent<View::Game::Item>(View::Game::Item::kTypeName);
  r.RegisterComponent<View::Game::ItemArea>(View::Game::ItemArea::kTypeName);
  r.RegisterComponent<View::Game::SlimeController>(View::Game::SlimeController::kTypeName);
  r.RegisterComponent<View::Game::Area>(View::Game::Area::kTypeName);
  r.RegisterComponent<View::Game::SoundPlayer>(View::Game::SoundPlayer::kTypeName);
  r.RegisterComponent<Presenter::GamePresenter>(Presenter::GamePresenter::kTypeName);
}

}  // namespace Quibblo::Game12
