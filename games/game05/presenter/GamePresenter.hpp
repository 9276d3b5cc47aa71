/*
 * Declares the scene side of the game: Bind exposes three members to be filled from outside, and
 * the private accessors turn two of them into checked references for the overrides. Items and
 * their timelines sit in separate dictionaries under the same ItemType keys, so an item that is to
 * act needs an entry in both.
 */
#pragma once
// Game 5's presenter: reaches the items through IItem and the slime through ISlimeNormal, plays the
// items' action timelines and holds or releases the input blocker.
#include <map>

#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game05/presenter/IGamePresenter.hpp"
#include "games/game05/view/game/Item.hpp"
#include "games/game05/view/game/SlimeNormal.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game05::Presenter {

class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game05.Presenter.GamePresenter";
  // The strings name the fields for the binder independently of the C++ members, so a member can
  // be renamed as long as its string stays.
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("itemDictionary", &GamePresenter::itemDictionary);
    b.Field("slime", &GamePresenter::slime);
    b.Field("itemTypeTimelineDictionary", &GamePresenter::itemTypeTimelineDictionary);
  }

  void EventHandlingPrevent() override;
  void EventHandlingResume() override;
  void ItemAllStop() override;
  void ItemAllWait() override;
  void ItemStop(Model::ItemType itemType) override;
  puddle::Observable<Model::ItemType> ItemWillTapAsObservable() override;
  puddle::Task<void> PerformItemActionAsync(Model::ItemType itemType, puddle::CancellationToken token) override;
  puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() override;
  void SlimeWait() override;
  puddle::Task<void> SlimeAnimationAsync(Model::SlimeAnimationPattern pattern, puddle::CancellationToken token) override;
  puddle::Task<void> SlimePlayVoiceAtRandomAsync(puddle::CancellationToken token) override;
  puddle::Task<void> SlimeTransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                         puddle::CancellationToken token) override;

  Trellin::EnumSerializableDictionary<Model::ItemType, puddle::Ref<View::Game::Item>> itemDictionary;
  // Must be set before any slime request: Slime throws while it is empty.
  puddle::Ref<View::Game::SlimeNormal> slime;
  // Looked up by PerformItemActionAsync alone; a key missing here fails only that item's action,
  // whereas an empty item slot fails every item request.
  Trellin::EnumSerializableDictionary<Model::ItemType, puddle::Ref<puddle::PlayableDirector>> itemTypeTimelineDictionary;

 private:
  // The items by key, read afresh; InvalidOperationException for a key without a live item.
  std::map<Model::ItemType, puddle::Ref<View::Game::Item>> Items();
  View::Game::IItem& Item(Model::ItemType itemType);
  View::Game::ISlimeNormal& Slime() const;
};

}  // namespace Quibblo::Game05::Presenter
