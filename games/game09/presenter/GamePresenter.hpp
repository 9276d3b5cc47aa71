#pragma once
// Game 9's presenter: a tap on a dish feeds the slime; every NeedFoodCount feedings the slime goes
// up a level with the jingle; at the top level the stage slides on and the level starts again.
// The level and the feedings live in GameStateService, so they outlast the scene.
#include "engine/content/Binding.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game09/model/GameStateService.hpp"
#include "games/game09/view/game/FoodCollection.hpp"
#include "games/game09/view/game/SlimeLevelWindow.hpp"
#include "games/common/SoundManager.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game09::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("FoodWaitTimelines", &GamePresenter::FoodWaitTimelines);
    b.Field("FoodClickedTimelines", &GamePresenter::FoodClickedTimelines);
    b.Field("SlimeLevelUP", &GamePresenter::SlimeLevelUP);
    b.Field("NextStageOnLevelMax", &GamePresenter::NextStageOnLevelMax);
    b.Field("MainWindow", &GamePresenter::MainWindow);
    b.Field("NextWindow", &GamePresenter::NextWindow);
    b.Field("foodCollection", &GamePresenter::foodCollection);
    b.Field("slimeLevelWindow", &GamePresenter::slimeLevelWindow);
    b.Field("soundManager", &GamePresenter::soundManager);
  }

  // Seconds from the end of a level-up to the next step, from the top level to the slide, and from
  // the start of the slide to the level's reset.
  static constexpr double kAfterLevelUp = 0.3;
  static constexpr double kBeforeSlide = 1.0;
  static constexpr double kSlideToReset = 3.9;

  Trellin::EnumSerializableDictionary<Model::FoodPosition, puddle::Ref<puddle::PlayableDirector>> FoodWaitTimelines;
  Trellin::EnumSerializableDictionary<Model::FoodPosition, puddle::Ref<puddle::PlayableDirector>> FoodClickedTimelines;
  puddle::Ref<puddle::PlayableDirector> SlimeLevelUP;
  puddle::Ref<puddle::PlayableDirector> NextStageOnLevelMax;
  puddle::Ref<puddle::SceneObject> MainWindow;
  puddle::Ref<puddle::SceneObject> NextWindow;
  puddle::Ref<View::Game::FoodCollection> foodCollection;
  puddle::Ref<View::Game::SlimeLevelWindow> slimeLevelWindow;
  puddle::Ref<Common::SoundManager> soundManager;

 protected:
  void Start() override;

 private:
  Model::GameStateService& State() const { return *gameStateService_; }
  void PlayAllIdle();
  void StopAllIdle();
  void OnFoodTap(Model::FoodPosition position);
  void OnFeedingEnd(Model::FoodPosition position);
  void OnLevelUpEnd();
  void OnStageEnd();
  void ShowLevel();

  Model::GameStateService* gameStateService_ = nullptr;
};

}  // namespace Quibblo::Game09::Presenter
