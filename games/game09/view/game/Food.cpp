/*
 * Puts the master data's sprite for a food type on the dish and turns an accepted press into an
 * event carrying the dish's place.
 */
#include "games/game09/view/game/Food.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "games/game09/model/MasterData.hpp"

namespace Quibblo::Game09::View::Game {

void Food::SetFoodType(Model::FoodType type) {
  foodType = type;
  auto master = Model::MasterData::Current();
  // The type is kept even when no sprite can be shown yet.
  if (master && spriteRenderer) spriteRenderer->SetSprite(master->FoodSprites[type]);
}

void Food::OnPointerDown(puddle::PointerEventData&) {
  if (enableTap) {
    clickedSubject.OnNext(foodPos);
  } else {
    puddle::Debug::Log("not enableTap Food : " + Owner().Name());
  }
}

}  // namespace Quibblo::Game09::View::Game
