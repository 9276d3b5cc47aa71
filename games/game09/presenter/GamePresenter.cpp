#include "games/game09/presenter/GamePresenter.hpp"

#include "engine/task/ComponentTasks.hpp"
#include "games/game09/model/MasterData.hpp"
#include "trellin/Core/MusicPlayer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/ServiceContainer.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game09::Presenter {

using Model::FoodPosition;

// On the first frame: the level window has shown its default by then, and shows the run's level now.
void GamePresenter::Start() {
  // Only a scene opened directly (the developer's --scene) has not come through the scene loader,
  // which makes the registry of the run: make it here then.
  if (!Trellin::ServiceContainer::Current()) Trellin::ServiceContainer::InitializeInstance(Trellin::PersistentData::Current());
  gameStateService_ = &GetServiceContainer().Resolve<Model::GameStateService>();
  State().OnLevelChangeAsObservable().Subscribe([this](const puddle::Unit&) { ShowLevel(); }).AddTo(*this);
  // A visit that begins at the top level (the child left during the slide, before the level was
  // reset) begins the stage again: otherwise every tap would be ignored for the rest of the run.
  if (State().IsLevelMax()) State().ResetLevel();
  ShowLevel();  // the run's level, not the default
  PlayAllIdle();
  if (foodCollection)
    foodCollection->OnFoodClickAsObservable()
        .Subscribe([this](const FoodPosition& position) { OnFoodTap(position); })
        .AddTo(*this);
  for (FoodPosition position : Trellin::EnumUtility::GetValues<FoodPosition>()) {
    if (auto feeding = FoodClickedTimelines[position])
      feeding->StoppedAsObservable()
          .Subscribe([this, position](const puddle::Ref<puddle::PlayableDirector>&) { OnFeedingEnd(position); })
          .AddTo(*this);
  }
  if (SlimeLevelUP) SlimeLevelUP->StoppedAsObservable().Subscribe([this](const auto&) { OnLevelUpEnd(); }).AddTo(*this);
  if (NextStageOnLevelMax)
    NextStageOnLevelMax->StoppedAsObservable().Subscribe([this](const auto&) { OnStageEnd(); }).AddTo(*this);
}

void GamePresenter::ShowLevel() {
  if (slimeLevelWindow) slimeLevelWindow->setLevel(State().GetSlimeLevel());
}

void GamePresenter::PlayAllIdle() {
  for (FoodPosition position : Trellin::EnumUtility::GetValues<FoodPosition>())
    if (auto idle = FoodWaitTimelines[position]) idle->Play();
}

void GamePresenter::StopAllIdle() {
  for (FoodPosition position : Trellin::EnumUtility::GetValues<FoodPosition>())
    if (auto idle = FoodWaitTimelines[position]) idle->Stop();
}

void GamePresenter::OnFoodTap(FoodPosition position) {
  if (State().IsLevelMax()) return;
  if (foodCollection) foodCollection->SetEnableTap(false, position);
  StopAllIdle();
  State().IncrementFoodCount();
  if (auto feeding = FoodClickedTimelines[position]) feeding->Play();
}

void GamePresenter::OnFeedingEnd(FoodPosition position) {
  if (foodCollection) foodCollection->SetEnableTap(true, position);
  auto master = Model::MasterData::Current();
  const int need = master ? master->NeedFoodCount : Model::MasterData{}.NeedFoodCount;
  if (State().GetSlimeFoodCount() >= need) {
    // Feedings made while this one ran count for the next level.
    State().UseFoodCount(need);
    if (master) Trellin::MusicPlayer::Current().PlayMEAsync(master->ME_LevelUp).Forget();
    State().SlimeLevelUp();
    if (SlimeLevelUP) SlimeLevelUP->Play();
  } else {
    PlayAllIdle();
  }
}

void GamePresenter::OnLevelUpEnd() {
  puddle::DelayThen(*this, kAfterLevelUp, [this] {
    if (!State().IsLevelMax()) {
      PlayAllIdle();
      return;
    }
    puddle::DelayThen(*this, kBeforeSlide, [this] {
      auto master = Model::MasterData::Current();
      if (soundManager && master) soundManager->PlaySound(master->SE_ShowTransition);
      if (NextWindow) NextWindow->SetActive(true);
      if (NextStageOnLevelMax) NextStageOnLevelMax->Play();
      puddle::DelayThen(*this, kSlideToReset, [this] { State().ResetLevel(); });
    });
  });
}

void GamePresenter::OnStageEnd() {
  PlayAllIdle();
  State().ResetLevel();
  if (MainWindow) MainWindow->SetLocalPosition({0, 0, 0});
  if (NextWindow) {
    NextWindow->SetLocalPosition({15, 0, 0});
    NextWindow->SetActive(false);
  }
}

}  // namespace Quibblo::Game09::Presenter
