/*
 * Merges the dishes' taps into one stream and switches tapping by place, skipping empty slots.
 */
#include "games/game09/view/game/FoodCollection.hpp"

namespace Quibblo::Game09::View::Game {

puddle::Observable<Model::FoodPosition> FoodCollection::OnFoodClickAsObservable() const {
  // Built anew on each call, so a dish added to foods later is not in a stream already handed out.
  std::vector<puddle::Observable<Model::FoodPosition>> streams;
  for (const auto& food : foods)
    if (food) streams.push_back(food->OnFoodClickAsObservable());
  return puddle::Observable<Model::FoodPosition>::MergeAll(std::move(streams));
}

void FoodCollection::SetEnableTap(bool enable, Model::FoodPosition position) {
  for (const auto& food : foods)
    if (food && food->GetFoodPosition() == position) food->SetEnableTap(enable);
}

}  // namespace Quibblo::Game09::View::Game
