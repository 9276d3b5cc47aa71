#pragma once
// The rules of game 6: the buttons show one row of the syllabary in a random order; a tapped
// button is read aloud while the slime mouths its vowel; once every character of the row has been
// read the next row slides in (あ … わ, then あ again). A tapped slime changes shape and back and
// says something. The reading and the shape change in progress each run under a token that a newer
// one of their kind, and the end of the game, cancel.
#include <map>
#include <string>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/task/ComponentTasks.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"
#include "games/game06/model/AreaType.hpp"
#include "games/game06/model/CharacterData.hpp"
#include "games/game06/presenter/IGamePresenter.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game06::Interactor {

class GameInteractor : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game06.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) {
    b.Field("characterDataList", &GameInteractor::characterDataList);
    b.Field("enabledSlimeShapeTypeList", &GameInteractor::enabledSlimeShapeTypeList);
    b.Field("gamePresenter", &GameInteractor::gamePresenter);
    b.Field("rowSlimeColorDictionary", &GameInteractor::rowSlimeColorDictionary);
    b.Field("slimeTransformRestoreWait", &GameInteractor::slimeTransformRestoreWait);
  }

  // How long the slime keeps its new shape, in seconds.
  double SlimeTransformRestoreWait() const { return slimeTransformRestoreWait; }
  Model::Row CurrentRow() const { return currentRow_; }
  // The characters of the current row, in the table's order.
  std::vector<Model::Character> CurrentRowCharacterList() const;
  const std::vector<Model::Character>& CharacterPositionList() const { return characterPositionList_; }
  const std::vector<Model::Character>& CharacterTappedList() const { return characterTappedList_; }
  const std::map<Model::AreaType, puddle::Vector3>& AreaOriginalPositionDictionary() const { return areaOriginalPositions_; }

  void UpdateCurrentRow();
  void DecideCharacterPositions();
  void SetCharacterSprites(Model::AreaType area);
  void SetSlimeColor(Model::AreaType area);
  void StartGame();
  void HandleCharacterWillTap(int index);
  void HandleSlimeWillTap();
  bool ShouldMoveNext() const;
  void PrepareNextGame();

  std::vector<Model::CharacterData> characterDataList;
  std::vector<Common::Slime::SlimeNormalShapeType> enabledSlimeShapeTypeList;
  puddle::Ref<Presenter::IGamePresenter> gamePresenter;
  Trellin::EnumSerializableDictionary<Model::Row, Common::Slime::SlimeColor> rowSlimeColorDictionary;
  float slimeTransformRestoreWait = 2;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;
  // The first entry of the table for that character; InvalidOperationException when there is none.
  const Model::CharacterData& DataOf(Model::Character character) const;
  int CurrentRowLength() const { return static_cast<int>(characterPositionList_.size()); }
  puddle::Task<void> ReadCharacterAsync(int index, puddle::CancellationToken token);
  puddle::Task<void> TransformSlimeAsync(puddle::CancellationToken token);
  puddle::Task<void> SlimeMakeTransformAsync(puddle::CancellationToken token);
  puddle::Task<void> PrepareNextGameAsync(puddle::CancellationToken token);

  std::map<Model::AreaType, puddle::Vector3> areaOriginalPositions_;
  std::vector<Model::Character> characterPositionList_;
  std::vector<Model::Character> characterTappedList_;
  Model::Row currentRow_ = Model::Row::わ;  // the first round moves on to あ
  puddle::CompositeDisposable gameDisposable_;
  puddle::RenewableCancellation reading_{*this};
  puddle::RenewableCancellation transform_{*this};
};

}  // namespace Quibblo::Game06::Interactor
