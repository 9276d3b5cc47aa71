#pragma once
// A tappable item: its button sprite squishes and sounds on each pointer down by itself; the item
// idles ("Wait") or holds still ("Stop") on request.
#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/ButtonSprite.hpp"
#include "games/game05/view/game/IItem.hpp"

namespace Quibblo::Game05::View::Game {

class Item : public puddle::Component, public IItem {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game05.View.Game.Item";
  static void Bind(puddle::BinderOf<Item> auto& b) {
    b.Field("animator", &Item::animator);
    b.Field("buttonSprite", &Item::buttonSprite);
    b.Field("itemType", &Item::itemType);
  }
  struct AnimatorParameter {
    static constexpr const char* Stop = "Stop";
    static constexpr const char* Wait = "Wait";
  };

  Model::ItemType ItemType() const override { return itemType; }
  void Stop() override;
  void Wait() override;
  puddle::Observable<puddle::Unit> WillTapAsObservable() override;

  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<Common::ButtonSprite> buttonSprite;
  Model::ItemType itemType = Model::ItemType::Maracas;
};

}  // namespace Quibblo::Game05::View::Game
