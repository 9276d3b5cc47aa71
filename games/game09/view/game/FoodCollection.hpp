#pragma once
// The dishes on the table: one stream of taps, and taps switched per place.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game09/view/game/Food.hpp"

namespace Quibblo::Game09::View::Game {

class FoodCollection : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.View.Game.FoodCollection";
  static void Bind(puddle::BinderOf<FoodCollection> auto& b) { b.Field("foods", &FoodCollection::foods); }

  puddle::Observable<Model::FoodPosition> OnFoodClickAsObservable() const;
  // Every dish at `position` takes taps, or not.
  void SetEnableTap(bool enable, Model::FoodPosition position);

  std::vector<puddle::Ref<Food>> foods;
};

}  // namespace Quibblo::Game09::View::Game
