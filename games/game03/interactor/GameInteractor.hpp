#pragma once
// The rules of game 3: the child taps one box of the row; it opens and its content comes out while
// the others shut; then the row slides on and a row in the next colour scheme, with new contents,
// takes its place.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/content/ContentCheck.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/task/Task.hpp"
#include "games/game03/model/BoxContentChoice.hpp"
#include "games/game03/model/Game03Enums.hpp"
#include "games/game03/presenter/IGamePresenter.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game03::Interactor {

class GameInteractor : public puddle::Component, public puddle::IContentCheck {
 public:
  using AreaType = Model::AreaType;
  using BoxColorSet = Model::BoxColorSet;
  using ColorDictionary = Trellin::EnumSerializableDictionary<Model::BoxColorItem, puddle::Color>;
  static constexpr const char* kTypeName = "Quibblo.Game03.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) {
    b.Field("audioClipTap", &GameInteractor::audioClipTap);
    b.Field("audioClipTransition", &GameInteractor::audioClipTransition);
    b.Field("boxColorSetDictionary", &GameInteractor::boxColorSetDictionary);
    b.Field("boxContentChoiceList", &GameInteractor::boxContentChoiceList);
    b.Field("gamePresenter", &GameInteractor::gamePresenter);
  }

  const std::map<AreaType, puddle::Vector3>& AreaOriginalPositionDictionary() const { return areaOriginalPositions_; }
  BoxColorSet CurrentColorSet() const { return currentColorSet_; }
  const std::vector<Model::BoxContentType>& CurrentContentList() const { return currentContentList_; }

  // One choice per box, every choice able to draw something, a timeline for everything it can
  // draw, and a visible colour for every part in every scheme.
  std::vector<std::string> CheckContent() const override;

  puddle::Ref<puddle::AudioClip> audioClipTap;
  puddle::Ref<puddle::AudioClip> audioClipTransition;
  Trellin::EnumSerializableDictionary<BoxColorSet, ColorDictionary> boxColorSetDictionary;
  std::vector<Model::BoxContentChoice> boxContentChoiceList;
  puddle::Ref<Presenter::IGamePresenter> gamePresenter;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;
  Presenter::BoxColors ColorsOf(BoxColorSet set) const;
  void PrepareBoxContent();
  void StartGame();
  void HandleBoxWillTap(int boxIndex);
  void HandleBoxWillOpen(int boxIndex);
  puddle::Task<void> PrepareNextGameAsync(puddle::CancellationToken token);
  void UpdateToNextColorSet();

  std::map<AreaType, puddle::Vector3> areaOriginalPositions_;
  BoxColorSet currentColorSet_ = BoxColorSet::Red;
  std::vector<Model::BoxContentType> currentContentList_;
  // The single-item subscriptions of the round in progress.
  puddle::CompositeDisposable roundDisposable_;
};

}  // namespace Quibblo::Game03::Interactor
