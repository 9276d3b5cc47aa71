/*
 * Runs the game from tap to slide. Start notes where the areas stand, fills the play area and
 * subscribes to its taps. An item tap raises that item's count and starts an await for the end of
 * its scene; each end lowers the count, and at 0 the item joins tappedItemList_. Once no scene is
 * running, either the idle movements start again or the slide to the other set begins.
 * CheckContent stands apart and only reads the scene's fields.
 */
#include "games/game12/presenter/GamePresenter.hpp"

#include <algorithm>

#include "engine/task/Waits.hpp"
#include "games/common/ObservableAwait.hpp"
#include "games/common/ViewLookup.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game12::Presenter {

using Model::AreaType;
using Model::CollectionType;
using Model::ItemType;

View::Game::Area& GamePresenter::Area(AreaType areaType) const {
  return Common::FindFirst(
      areaList, [areaType](const View::Game::Area& a) { return a.AreaType() == areaType; },
      [areaType] { return "game 12 has no " + std::string(puddle::EnumName(areaType)) + " area"; });
}

int GamePresenter::ItemTapCount(ItemType itemType) const {
  // Uses find because [] would insert and cannot be called on a const map; a type without an entry
  // counts as 0.
  auto it = itemTapCountDictionary_.find(itemType);
  return it == itemTapCountDictionary_.end() ? 0 : it->second;
}

void GamePresenter::Start() {
  for (ItemType type : Trellin::EnumUtility::GetValues<ItemType>()) itemTapCountDictionary_[type] = 0;
  // Must be read before the first slide, since MoveToNextAsync puts the areas back on these
  // positions. Every AreaType is looked up, so the scene needs both areas.
  for (AreaType type : Trellin::EnumUtility::GetValues<AreaType>()) areaOriginalPositions_[type] = Area(type).Position();
  ApplyCollectionTypeToArea(AreaType::Play);
  PlayAreaStartObservingEvents();
  PlayAreaStartWaiting();
}

void GamePresenter::ApplyCollectionTypeToArea(AreaType areaType) {
  const std::vector<ItemType> set = collectionDictionary[currentCollection_];
  std::vector<Model::ItemModel> models;
  // The models keep the order of itemModelList, not that of the set, and a type with two entries
  // there is passed on twice.
  for (const auto& model : itemModelList)
    if (std::find(set.begin(), set.end(), model.ItemType()) != set.end()) models.push_back(model);
  auto& area = Area(areaType);
  area.ApplyItemModelList(models);
  area.ApplySlimeColor(slimeColorDictionary_.at(currentCollection_));
}

void GamePresenter::PlayAreaStartObservingEvents() {
  auto& play = PlayArea();
  // Subscribed once, and to the play area only. After a slide the same area is back in place with
  // the new set, so these subscriptions serve both sets.
  play.ItemWillTapAsObservable().Subscribe([this](const ItemType& type) { HandleItemWillTap(type); }).AddTo(*this);
  play.SlimeWillTapAsObservable().Subscribe([this](const puddle::Unit&) { HandleSlimeWillTap(); }).AddTo(*this);
}

void GamePresenter::PlayAreaStartWaiting() {
  auto& play = PlayArea();
  play.SlimeStartWaiting();
  play.ItemAllStartWaiting();
}

void GamePresenter::HandleItemWillTap(ItemType itemType) {
  // Counted first, so that a scene ended by this very tap does not look like the last one: a
  // second tap on Cup makes 1 into 2, and the old scene's end brings it back to 1.
  ++itemTapCountDictionary_[itemType];
  auto& play = PlayArea();
  play.ItemAllStopWaitingWithout(itemType);
  play.ItemPerformTap(itemType);
  play.SlimeStopWaiting();
  play.SlimeSpeakItemVoice(itemType);
  AwaitItemSceneEndAsync(itemType, DestroyCancellationToken()).Forget();
}

// One frame later, so that the stop of a scene this tap wound up is not taken for the end of the
// new one; then the first end of a scene with this item.
puddle::Task<void> GamePresenter::AwaitItemSceneEndAsync(ItemType itemType, puddle::CancellationToken token) {
  co_await puddle::WaitNextFrame(token);
  auto self = puddle::Ref<GamePresenter>(this);
  const ItemType finished = co_await Common::FirstAsync<ItemType>(
      self->PlayArea().ItemTapAnimationDidFinishAsObservable(), [itemType](const ItemType& t) { return t == itemType; }, token);
  self->HandleItemTapAnimationDidFinish(finished);
}

void GamePresenter::HandleItemTapAnimationDidFinish(ItemType itemType) {
  int& count = itemTapCountDictionary_[itemType];
  // The floor keeps the count from going negative if this is called without a counted tap.
  // Example: Cup and Spoon are tapped, both at 1. Cup's end makes it 0 and lists Cup, but Spoon's
  // 1 makes the loop below return; Spoon's end lists Spoon and goes on.
  count = std::max(0, count - 1);
  if (count == 0 && std::find(tappedItemList_.begin(), tappedItemList_.end(), itemType) == tappedItemList_.end())
    tappedItemList_.push_back(itemType);
  for (const auto& [type, running] : itemTapCountDictionary_)
    if (running > 0) return;
  // Reached only with all counts at 0, so the slide does not cut off a counted scene. The list
  // holds each type once, so using Cup twice adds one, not two.
  if (static_cast<int>(tappedItemList_.size()) == TappedItemCountForTransition) {
    PerformMoveToNext();
    return;
  }
  auto& play = PlayArea();
  play.ItemAllStartWaiting();
  play.SlimeStartWaiting();
}

void GamePresenter::HandleSlimeWillTap() {
  // A slime tap touches neither the counts nor the list of used items, so it brings the slide no
  // nearer.
  const auto animation = Trellin::EnumerableExtensions::RandomOne(Trellin::EnumUtility::GetValues<Model::SlimeTapAnimation>());
  auto& play = PlayArea();
  play.SlimePerformTapAnimation(animation);
  play.SlimeSpeakTapVoice();
}

void GamePresenter::SwitchCollection() {
  switch (currentCollection_) {
    case CollectionType::Dish: currentCollection_ = CollectionType::Poop; break;
    case CollectionType::Poop: currentCollection_ = CollectionType::Dish; break;
    default:
      throw puddle::ArgumentOutOfRangeException(
          "currentCollection", "Game 12 has no set " + std::to_string(static_cast<int>(currentCollection_)) + ".");
  }
  tappedItemList_.clear();
}

void GamePresenter::PerformMoveToNext() {
  (void)Trellin::EventPreventer::Prevent();  // released at the end of the slide
  // Comes before MoveToNextAsync, which fills the transition area from currentCollection_.
  SwitchCollection();
  MoveToNextAsync(DestroyCancellationToken()).Forget();
}

puddle::Task<void> GamePresenter::MoveToNextAsync(puddle::CancellationToken token) {
  // The transition area gets the new set while the play area still shows the old one, so both are
  // seen during the slide.
  ApplyCollectionTypeToArea(AreaType::Transition);
  PlayArea().ItemAllStopWaiting();
  if (soundPlayer) soundPlayer->PlayOneShot(audioClipTransition);
  auto self = puddle::Ref<GamePresenter>(this);
  co_await Trellin::TimelinePlayerExtensions::PlayAsync(timelineMoveToNext, token);
  // The play area takes over the new set and both areas return to their starting positions, ready
  // for the next slide. Waiting starts only after that, on the new items.
  self->ApplyCollectionTypeToArea(AreaType::Play);
  for (const auto& [area, position] : self->areaOriginalPositions_) self->Area(area).SetPosition(position);
  self->PlayAreaStartWaiting();
  Trellin::EventPreventer::Release();
}

std::vector<std::string> GamePresenter::CheckContent() const {
  std::vector<std::string> problems;
  // The smallest item list of all areas, because each set is shown in both. SIZE_MAX means that no
  // area had an itemArea, and the room check is then skipped.
  size_t room = SIZE_MAX;
  for (const auto& area : areaList)
    if (area && area->itemArea) room = std::min(room, area->itemArea->itemList.size());
  for (CollectionType set : Trellin::EnumUtility::GetValues<CollectionType>()) {
    const std::string name(puddle::EnumName(set));
    std::vector<ItemType> items;
    // Only the first pair with this key is read. A set without a pair stays empty and is reported
    // below as having too few items.
    for (const auto& pair : collectionDictionary.keyValuePairs)
      if (pair.key == set) {
        items = pair.value;
        break;
      }
    size_t models = 0;
    for (ItemType type : items) {
      const bool modelled = std::any_of(itemModelList.begin(), itemModelList.end(),
                                        [type](const Model::ItemModel& m) { return m.ItemType() == type; });
      if (!modelled)
        problems.push_back("the set " + name + " names " + std::string(puddle::EnumName(type)) +
                           ", which has no entry in itemModelList");
      // Counts entries, not types, because ApplyCollectionTypeToArea shows every matching entry.
      models += static_cast<size_t>(std::count_if(itemModelList.begin(), itemModelList.end(),
                                                  [type](const Model::ItemModel& m) { return m.ItemType() == type; }));
    }
    // Sorted first because unique removes only neighbouring repeats. Cup, Cup, Spoon, Fork leaves
    // 3, which is below 4 and is reported, as a repeated item is listed only once in play.
    std::vector<ItemType> distinct = items;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (static_cast<int>(distinct.size()) < TappedItemCountForTransition)
      problems.push_back("the set " + name + " has " + std::to_string(distinct.size()) + " different items; it needs " +
                         std::to_string(TappedItemCountForTransition) + " to slide on to the other set");
    if (room != SIZE_MAX && models > room)
      problems.push_back("the set " + name + " shows " + std::to_string(models) + " items; an area has room for " +
                         std::to_string(room));
  }
  return problems;
}

}  // namespace Quibblo::Game12::Presenter
