/*
 * Declares the component that decides what happens in game 1 and leaves the doing to an
 * IGamePresenter. The public fields are filled through Bind, while the private state holds the
 * chosen layout and the slimes now changing. Awake sets everything up in order, and the tap
 * subscription made there leads to the remaining steps.
 */
#pragma once
// The rules of game 1: one layout of drifting slimes; a tapped slime stops, morphs into a shape
// from the pattern list, holds it, morphs back and drifts on. Taps on a changing slime are ignored.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game01/model/ShapeColliderDictionary.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"
#include "games/game01/model/SlimeSpeed.hpp"
#include "games/game01/presenter/IGamePresenter.hpp"

namespace Quibblo::Game01::Interactor {

class GameInteractor : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) {
    b.Field("audioClipTap", &GameInteractor::audioClipTap);
    b.Field("gamePresenter", &GameInteractor::gamePresenter);
    b.Field("slimeColliderRadiusDictionary", &GameInteractor::slimeColliderRadiusDictionary);
    b.Field("slimeSpeed", &GameInteractor::slimeSpeed);
    b.Field("slimeShapePatternList", &GameInteractor::slimeShapePatternList);
    b.Field("slimeTransformWaitSeconds", &GameInteractor::slimeTransformWaitSeconds);
  }

  const Model::SlimeSpeed& SlimeSpeed() const { return slimeSpeed; }
  float SlimeTransformWaitSeconds() const { return slimeTransformWaitSeconds; }
  int CurrentLayoutPatternIndex() const { return currentLayoutPatternIndex_; }
  const std::vector<int>& SlimeTransformingIndexList() const { return slimeTransformingIndexList_; }

  void DetermineCurrentLayoutPatternIndex();
  void ActiveCurrentLayoutPattern();
  void StartObservingSlimeWillTap();
  void HandleSlimeWillTap(int slimeIndex);
  void DoSlimeTransform(int slimeIndex);

  puddle::Ref<puddle::AudioClip> audioClipTap;
  // Required: GamePresenter() throws InvalidOperationException while this is unset, so Awake
  // cannot get past its first step.
  puddle::Ref<Presenter::IGamePresenter> gamePresenter;
  // Needs a radius for Base as well as for the shapes in slimeShapePatternList, because a morph
  // looks up the radius of its target and the way back targets Base.
  Trellin::EnumSerializableDictionary<Common::Slime::SlimeNormalShapeType, float> slimeColliderRadiusDictionary;
  Model::SlimeSpeed slimeSpeed;
  // One entry is drawn for each morph, so listing a shape twice doubles its chance. An empty list
  // makes the morph throw.
  std::vector<Common::Slime::SlimeNormalShapeType> slimeShapePatternList;
  // Seconds the shape is held between the end of the first morph and the start of the second, in
  // scaled game time.
  float slimeTransformWaitSeconds = 3;

 protected:
  void Awake() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;
  bool IsTransforming(int slimeIndex) const;
  puddle::Task<void> DoSlimeTransformAsync(int slimeIndex, puddle::CancellationToken token);

  int currentLayoutPatternIndex_ = 0;
  // Slime indices within the current layout, from the accepted tap until the morph back ends.
  std::vector<int> slimeTransformingIndexList_;
};

}  // namespace Quibblo::Game01::Interactor
