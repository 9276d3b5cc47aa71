#pragma once
// The items of one area, in display order.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game12/model/ItemModel.hpp"
#include "games/game12/view/game/Item.hpp"

namespace Quibblo::Game12::View::Game {

class ItemArea : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game12.View.Game.ItemArea";
  static void Bind(puddle::BinderOf<ItemArea> auto& b) { b.Field("itemList", &ItemArea::itemList); }

  // The first item of that kind; InvalidOperationException when none shows it.
  Item& GetItem(Model::ItemType itemType) const;
  // Item i takes the kind and pictures of model i; InvalidOperationException when there are more
  // models than items (nothing is changed then).
  void ApplyItemModelList(const std::vector<Model::ItemModel>& itemModelList);
  void PerformTap(Model::ItemType itemType) { GetItem(itemType).PerformTap(); }
  void AllStartWaiting();
  void AllStopWaiting();
  void AllStopWaitingWithout(Model::ItemType itemType);
  puddle::Observable<Model::ItemType> ItemWillTapAsObservable() const;
  puddle::Observable<Model::ItemType> ItemDidTapAsObservable() const;

  std::vector<puddle::Ref<Item>> itemList;
};

}  // namespace Quibblo::Game12::View::Game
