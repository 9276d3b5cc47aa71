#pragma once
// A dish of one kind of food at one place on the table; a tap on it, while it takes taps, reports
// its place.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/game09/model/FoodPosition.hpp"
#include "games/game09/model/FoodType.hpp"
#include "games/common/SoundManager.hpp"

namespace Quibblo::Game09::View::Game {

class Food : public puddle::Component, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.View.Game.Food";
  static void Bind(puddle::BinderOf<Food> auto& b) {
    b.Field("foodPos", &Food::foodPos);
    b.Field("foodType", &Food::foodType);
    b.Field("spriteRenderer", &Food::spriteRenderer);
    b.Field("soundManager", &Food::soundManager);
  }

  // Shows the master data's picture of `type`.
  void SetFoodType(Model::FoodType type);
  void SetEnableTap(bool enable) { enableTap = enable; }
  bool EnableTap() const { return enableTap; }
  Model::FoodPosition GetFoodPosition() const { return foodPos; }
  puddle::Observable<Model::FoodPosition> OnFoodClickAsObservable() const { return clickedSubject.AsObservable(); }
  void OnPointerDown(puddle::PointerEventData& eventData) override;

  Model::FoodPosition foodPos = Model::FoodPosition::Left;
  Model::FoodType foodType = Model::FoodType::Vegetables;
  puddle::Ref<puddle::SpriteRenderer> spriteRenderer;
  puddle::Ref<Common::SoundManager> soundManager;

 protected:
  void Awake() override { SetFoodType(foodType); }
  void OnDestroy() override { clickedSubject.OnCompleted(); }

 private:
  puddle::Subject<Model::FoodPosition> clickedSubject;
  bool enableTap = true;
};

}  // namespace Quibblo::Game09::View::Game
