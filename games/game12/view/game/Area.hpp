/*
 * Puts one face on an item area and a slime, so the presenter speaks to an area and not to its
 * parts. Calls pass straight through Items() and Slime(), which throw if the reference is missing.
 * Apart from its type and the two references it stores nothing; counts and the current set live in
 * the presenter.
 */
#pragma once
// One set of slime and items: the play area, or the area with the other set that slides in.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game12/model/AreaType.hpp"
#include "games/game12/view/game/ItemArea.hpp"
#include "games/game12/view/game/SlimeController.hpp"

namespace Quibblo::Game12::View::Game {

class Area : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game12.View.Game.Area";
  static void Bind(puddle::BinderOf<Area> auto& b) {
    b.Field("areaType", &Area::areaType);
    b.Field("itemArea", &Area::itemArea);
    b.Field("slimeController", &Area::slimeController);
  }

  Model::AreaType AreaType() const { return areaType; }
  puddle::Vector3 Position() const;
  void SetPosition(puddle::Vector3 position);
  void ApplyItemModelList(const std::vector<Model::ItemModel>& itemModelList) { Items().ApplyItemModelList(itemModelList); }
  void ApplySlimeColor(Common::Slime::SlimeColor color) { Slime().SetColor(color); }
  void ItemPerformTap(Model::ItemType itemType) { Items().PerformTap(itemType); }
  void ItemAllStartWaiting() { Items().AllStartWaiting(); }
  void ItemAllStopWaiting() { Items().AllStopWaiting(); }
  // Leaves out the tapped item because Item::PerformTap ends that item's waiting itself, without
  // its stop movement.
  void ItemAllStopWaitingWithout(Model::ItemType itemType) { Items().AllStopWaitingWithout(itemType); }
  puddle::Observable<Model::ItemType> ItemWillTapAsObservable() const { return Items().ItemWillTapAsObservable(); }
  // The end is reported by the slime, not by the item: the slime's scene decides when a tap is
  // over.
  puddle::Observable<Model::ItemType> ItemTapAnimationDidFinishAsObservable() const {
    return Slime().ItemTapAnimationDidFinishAsObservable();
  }
  puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() const { return Slime().WillTapAsObservable(); }
  void SlimePerformTapAnimation(Model::SlimeTapAnimation animation) { Slime().PerformTapAnimation(animation); }
  void SlimeStartWaiting() { Slime().StartWaiting(); }
  void SlimeStopWaiting() { Slime().StopWaiting(); }
  void SlimeSpeakItemVoice(Model::ItemType itemType) { Slime().SpeakItemVoice(itemType); }
  void SlimeSpeakTapVoice() { Slime().SpeakTapVoice(); }

  // An area whose type is not set in the scene counts as the play area.
  Model::AreaType areaType = Model::AreaType::Play;
  puddle::Ref<ItemArea> itemArea;
  puddle::Ref<SlimeController> slimeController;

 private:
  ItemArea& Items() const;
  SlimeController& Slime() const;
};

}  // namespace Quibblo::Game12::View::Game
