/*
 * Passes calls on to the items of one area and merges their tap reports into one stream.
 * ApplyItemModelList gives items their kind, and the lookups by kind compare against what it last
 * set. Empty entries in the list are passed over.
 */
#include "games/game12/view/game/ItemArea.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "games/common/ViewLookup.hpp"

namespace Quibblo::Game12::View::Game {

Item& ItemArea::GetItem(Model::ItemType itemType) const {
  return Common::FindFirst(
      itemList, [itemType](const Item& item) { return item.ItemType() == itemType; },
      [&] { return "the items of '" + Owner().Path() + "' show no " + std::string(puddle::EnumName(itemType)); });
}

void ItemArea::ApplyItemModelList(const std::vector<Model::ItemModel>& itemModelList) {
  // Checked before the loop so that a set that is too large changes no item. Two models for three
  // items are accepted, and the third item keeps its kind and pictures.
  if (itemModelList.size() > itemList.size())
    throw puddle::InvalidOperationException("The items of '" + Owner().Path() + "' are " + std::to_string(itemList.size()) +
                                            "; a set of " + std::to_string(itemModelList.size()) + " does not fit.");
  for (size_t i = 0; i < itemModelList.size(); ++i) {
    Item* item = itemList[i].Get();
    // An empty entry still uses up its model, so model 2 goes to entry 2 even when entry 1 is
    // empty.
    if (item == nullptr) continue;
    item->SetItemType(itemModelList[i].ItemType());
    item->SetSprites(itemModelList[i].Sprite(), itemModelList[i].SpriteOutline());
  }
}

void ItemArea::AllStartWaiting() {
  for (const auto& item : itemList)
    if (auto* i = item.Get()) i->StartWaiting();
}

void ItemArea::AllStopWaiting() {
  for (const auto& item : itemList)
    if (auto* i = item.Get()) i->StopWaiting();
}

void ItemArea::AllStopWaitingWithout(Model::ItemType itemType) {
  for (const auto& item : itemList)
    if (auto* i = item.Get(); i && i->ItemType() != itemType) i->StopWaiting();
}

// The list is read when this is called: an item added later is not in a stream handed out before.
puddle::Observable<Model::ItemType> ItemArea::ItemWillTapAsObservable() const {
  std::vector<puddle::Observable<Model::ItemType>> streams;
  for (const auto& item : itemList)
    if (auto* i = item.Get()) streams.push_back(i->WillTapAsObservable());
  return puddle::Observable<Model::ItemType>::MergeAll(std::move(streams));
}

puddle::Observable<Model::ItemType> ItemArea::ItemDidTapAsObservable() const {
  std::vector<puddle::Observable<Model::ItemType>> streams;
  for (const auto& item : itemList)
    if (auto* i = item.Get()) streams.push_back(i->DidTapAsObservable());
  return puddle::Observable<Model::ItemType>::MergeAll(std::move(streams));
}

}  // namespace Quibblo::Game12::View::Game
