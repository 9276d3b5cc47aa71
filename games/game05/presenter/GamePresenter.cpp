/*
 * Passes the requests of the game's rules on to the scene's items, slime and timelines or to the
 * input blocker, and merges the taps of all items into one stream keyed by item. The scene
 * references are checked at each use and the two dictionaries read anew at each call, so nothing
 * has to be set up before the first request. A missing item, slime or timeline throws at the call
 * itself, because the methods here return the tasks of others and are no coroutines.
 */
#include "games/game05/presenter/GamePresenter.hpp"

#include <string>
#include <vector>

#include "games/game05/view/game/SlimeAnimations.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game05::Presenter {

using Model::ItemType;

// Checks every entry before returning, so a single empty slot fails even a request for another
// item: with Bell unset, stopping Maracas throws too.
std::map<ItemType, puddle::Ref<View::Game::Item>> GamePresenter::Items() {
  auto items = itemDictionary.ToDictionary();
  for (const auto& [type, item] : items)
    if (!item)
      throw puddle::InvalidOperationException("Game 5 has no item for " + std::string(puddle::EnumName(type)) +
                                              " in its itemDictionary.");
  return items;
}

View::Game::IItem& GamePresenter::Item(ItemType itemType) {
  auto items = Items();
  // A key absent from the map makes at throw std::out_of_range. The returned reference is to the
  // item itself, not to the local map's entry.
  return *items.at(itemType);
}

View::Game::ISlimeNormal& GamePresenter::Slime() const {
  if (!slime) throw puddle::InvalidOperationException("The GamePresenter of game 5 has no slime set.");
  return *slime;
}

// The handle is not kept: the request is released by EventHandlingResume, or by the reset of the
// next scene load when the scene is left mid-action.
void GamePresenter::EventHandlingPrevent() { (void)Trellin::EventPreventer::Prevent(); }
void GamePresenter::EventHandlingResume() { Trellin::EventPreventer::Release(); }

void GamePresenter::ItemAllStop() {
  for (const auto& [type, item] : Items()) item->Stop();
}

void GamePresenter::ItemAllWait() {
  for (const auto& [type, item] : Items()) item->Wait();
}

void GamePresenter::ItemStop(ItemType itemType) { Item(itemType).Stop(); }

puddle::Observable<ItemType> GamePresenter::ItemWillTapAsObservable() {
  std::vector<puddle::Observable<ItemType>> taps;
  for (const auto& [type, item] : Items()) {
    // The key is copied into the lambda, which runs at later taps, when the map from Items is
    // gone.
    ItemType key = type;
    taps.push_back(item->WillTapAsObservable().Select([key](const puddle::Unit&) { return key; }));
  }
  return puddle::Observable<ItemType>::MergeAll(std::move(taps));
}

puddle::Task<void> GamePresenter::PerformItemActionAsync(ItemType itemType, puddle::CancellationToken token) {
  auto timelines = itemTypeTimelineDictionary.ToDictionary();
  auto found = timelines.find(itemType);
  if (found == timelines.end() || !found->second)
    throw puddle::InvalidOperationException("Game 5 has no action timeline for " + std::string(puddle::EnumName(itemType)) + ".");
  return Trellin::TimelinePlayerExtensions::PlayAsync(found->second, std::move(token));
}

puddle::Observable<puddle::Unit> GamePresenter::SlimeWillTapAsObservable() { return Slime().WillTapAsObservable(); }

void GamePresenter::SlimeWait() { Slime().Wait(); }

puddle::Task<void> GamePresenter::SlimeAnimationAsync(Model::SlimeAnimationPattern pattern, puddle::CancellationToken token) {
  // The reactions hold no state, so one instance of each serves every call and outlives the tasks
  // it starts.
  static const View::Game::SlimeJumpAnimation jump;
  static const View::Game::SlimeLaughAnimation laugh;
  static const View::Game::SlimeReadAnimation read;
  switch (pattern) {
    case Model::SlimeAnimationPattern::Jump: return Slime().AnimationAsync(jump, std::move(token));
    case Model::SlimeAnimationPattern::Laugh: return Slime().AnimationAsync(laugh, std::move(token));
    case Model::SlimeAnimationPattern::Read: return Slime().AnimationAsync(read, std::move(token));
  }
  // Reached only by a number cast to the enum, such as 3, since the three named values return
  // above.
  throw puddle::ArgumentOutOfRangeException(
      "pattern", "Game 5 has no slime animation for the pattern " + std::to_string(static_cast<int>(pattern)) + ".");
}

puddle::Task<void> GamePresenter::SlimePlayVoiceAtRandomAsync(puddle::CancellationToken token) {
  return Slime().PlayVoiceAtRandomAsync(std::move(token));
}

puddle::Task<void> GamePresenter::SlimeTransformAsync(Common::Slime::SlimeNormalShapeType from,
                                                      Common::Slime::SlimeNormalShapeType to, puddle::CancellationToken token) {
  return Slime().TransformAsync(from, to, std::move(token));
}

}  // namespace Quibblo::Game05::Presenter
