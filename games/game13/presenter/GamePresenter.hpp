#pragma once
// Game 13's rules and their views: a tower is built piece by piece, one tap at each wait step;
// after the last piece the tower plays its end, and a new tower (one of the layouts, as the master
// data says) starts.
#include <vector>

#include "engine/content/Binding.hpp"
#include "games/common/SoundManager.hpp"
#include "games/game13/model/MasterData.hpp"
#include "games/game13/view/game/SlimeManager.hpp"
#include "games/game13/view/game/TouchArea.hpp"
#include "games/game13/view/game/TowerTimelineManager.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game13::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game13.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("slimeManager", &GamePresenter::slimeManager);
    b.Field("touchArea", &GamePresenter::touchArea);
    b.Field("timelineManagers", &GamePresenter::timelineManagers);
    b.Field("soundManager", &GamePresenter::soundManager);
  }
  // Taps build the tower up to this many pieces; the last wait then ends the tower by itself.
  static constexpr int kTapSteps = 4;
  // After a piece starts dropping: the fall sound, and the landing that much later again.
  static constexpr double kFallSoundDelaySeconds = 0.2;
  static constexpr double kFallDoneSoundDelaySeconds = 0.8;

  int activeNum() const { return activeNum_; }
  int step() const { return step_; }
  View::Game::TowerTimelineManager& ActiveTimelineManager() const;

  puddle::Ref<View::Game::SlimeManager> slimeManager;
  puddle::Ref<View::Game::TouchArea> touchArea;
  std::vector<puddle::Ref<View::Game::TowerTimelineManager>> timelineManagers;
  puddle::Ref<Common::SoundManager> soundManager;

 protected:
  void Start() override;

 private:
  const Model::MasterData& Master() const;
  void ChooseLayout();
  void HandleTap();
  void NextStep();
  void HandleTowerEnd();
  void PlayDropSounds();
  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip);

  int activeNum_ = 0;
  int step_ = 0;
};

}  // namespace Quibblo::Game13::Presenter
