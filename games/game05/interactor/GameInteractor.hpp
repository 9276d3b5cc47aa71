#pragma once
// The rules of game 5: a tapped item plays its action while the slime reacts as the scene maps it;
// a tapped slime changes into a random shape, speaks, holds the shape and changes back. While either
// plays, the input blocker keeps every other tap away.
#include <chrono>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"
#include "games/game05/model/ItemType.hpp"
#include "games/game05/model/SlimeAnimationPattern.hpp"
#include "games/game05/presenter/IGamePresenter.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game05::Interactor {

class GameInteractor : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game05.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) {
    b.Field("enabledSlimeShapeTypeList", &GameInteractor::enabledSlimeShapeTypeList);
    b.Field("gamePresenter", &GameInteractor::gamePresenter);
    b.Field("itemSlimeAnimationPatternMapping", &GameInteractor::itemSlimeAnimationPatternMapping);
    b.Field("slimeTransformRestoreWait", &GameInteractor::slimeTransformRestoreWait);
  }

  std::chrono::duration<double> SlimeTransformRestoreWait() const {
    return std::chrono::duration<double>(slimeTransformRestoreWait);
  }

  void StartObservingItemWillTap();
  void StartObservingSlimeWillTap();
  void StartWaiting();
  puddle::Task<void> HandleItemWillTap(Model::ItemType itemType, puddle::CancellationToken token);
  puddle::Task<void> HandleSlimeWillTap(puddle::CancellationToken token);
  puddle::Task<void> SlimeMakeTransformAsync(puddle::CancellationToken token);

  std::vector<Common::Slime::SlimeNormalShapeType> enabledSlimeShapeTypeList;
  puddle::Ref<Presenter::IGamePresenter> gamePresenter;
  Trellin::EnumSerializableDictionary<Model::ItemType, Model::SlimeAnimationPattern> itemSlimeAnimationPatternMapping;
  float slimeTransformRestoreWait = 2;

 protected:
  void Awake() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;
};

}  // namespace Quibblo::Game05::Interactor
