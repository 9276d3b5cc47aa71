#pragma once
// Game 12, mealtime and toilet: the whole game. A tapped item plays its tap while the slime plays
// its scene with it; once four different items have been used the scene slides over to the other
// set (the slime's colour follows the set), and back again, for as long as the child stays. A
// tapped slime turns spiky or square and says something.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/content/ContentCheck.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/game12/model/CollectionType.hpp"
#include "games/game12/model/ItemModel.hpp"
#include "games/game12/view/game/Area.hpp"
#include "games/game12/view/game/SoundPlayer.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game12::Presenter {

class GamePresenter : public Trellin::PresenterBase, public puddle::IContentCheck {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game12.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("audioClipTransition", &GamePresenter::audioClipTransition);
    b.Field("areaList", &GamePresenter::areaList);
    b.Field("collectionDictionary", &GamePresenter::collectionDictionary);
    b.Field("itemModelList", &GamePresenter::itemModelList);
    b.Field("soundPlayer", &GamePresenter::soundPlayer);
    b.Field("timelineMoveToNext", &GamePresenter::timelineMoveToNext);
  }
  static constexpr int TappedItemCountForTransition = 4;

  Model::CollectionType CurrentCollection() const { return currentCollection_; }
  const std::vector<Model::ItemType>& TappedItemList() const { return tappedItemList_; }
  // Scenes of that item still running.
  int ItemTapCount(Model::ItemType itemType) const;
  const std::map<Model::AreaType, puddle::Vector3>& AreaOriginalPositionDictionary() const { return areaOriginalPositions_; }
  const std::map<Model::CollectionType, Common::Slime::SlimeColor>& SlimeColorDictionary() const { return slimeColorDictionary_; }

  void ApplyCollectionTypeToArea(Model::AreaType areaType);
  void HandleItemWillTap(Model::ItemType itemType);
  void HandleItemTapAnimationDidFinish(Model::ItemType itemType);
  void HandleSlimeWillTap();
  void PerformMoveToNext();
  // Dish becomes Poop and Poop becomes Dish; the list of used items is emptied.
  void SwitchCollection();

  // Each set has enough items of its own to reach the slide, each with a model, and each area has
  // room for every set.
  std::vector<std::string> CheckContent() const override;

  puddle::Ref<puddle::AudioClip> audioClipTransition;
  std::vector<puddle::Ref<View::Game::Area>> areaList;
  Trellin::EnumSerializableDictionary<Model::CollectionType, std::vector<Model::ItemType>> collectionDictionary;
  std::vector<Model::ItemModel> itemModelList;
  puddle::Ref<View::Game::SoundPlayer> soundPlayer;
  puddle::Ref<puddle::PlayableDirector> timelineMoveToNext;

 protected:
  void Start() override;

 private:
  View::Game::Area& Area(Model::AreaType areaType) const;
  View::Game::Area& PlayArea() const { return Area(Model::AreaType::Play); }
  void PlayAreaStartObservingEvents();
  void PlayAreaStartWaiting();
  puddle::Task<void> AwaitItemSceneEndAsync(Model::ItemType itemType, puddle::CancellationToken token);
  puddle::Task<void> MoveToNextAsync(puddle::CancellationToken token);

  std::map<Model::AreaType, puddle::Vector3> areaOriginalPositions_;
  Model::CollectionType currentCollection_ = Model::CollectionType::Dish;
  std::map<Model::ItemType, int> itemTapCountDictionary_;
  const std::map<Model::CollectionType, Common::Slime::SlimeColor> slimeColorDictionary_{
      {Model::CollectionType::Dish, Common::Slime::SlimeColor::LightGreen},
      {Model::CollectionType::Poop, Common::Slime::SlimeColor::Red}};
  std::vector<Model::ItemType> tappedItemList_;
};

}  // namespace Quibblo::Game12::Presenter
