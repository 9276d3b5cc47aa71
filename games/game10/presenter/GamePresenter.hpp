#pragma once
// Game 10's presenter: pops balloons to free the slimes inside. A pop plays the tap and burst
// sounds, the freed slime calls its colour, and once every balloon has popped and the last call
// has had time to end, the set moves out and a new set with new colours moves in.
#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game10/view/game/BalloonObjectCollection.hpp"
#include "games/common/SoundManager.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game10::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game10.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("BalloonMoveIn", &GamePresenter::BalloonMoveIn);
    b.Field("BalloonMoveOut", &GamePresenter::BalloonMoveOut);
    b.Field("balloonObjectCollection", &GamePresenter::balloonObjectCollection);
    b.Field("soundManager", &GamePresenter::soundManager);
  }

  // The seconds the move-out waits after a pop ended: the freed slime's call, or 0 without one.
  static double CallLength(const puddle::Ref<puddle::AudioClip>& voice);

  puddle::Ref<puddle::PlayableDirector> BalloonMoveIn;
  puddle::Ref<puddle::PlayableDirector> BalloonMoveOut;
  puddle::Ref<View::Game::BalloonObjectCollection> balloonObjectCollection;
  puddle::Ref<Common::SoundManager> soundManager;

 protected:
  void Start() override;

 private:
  View::Game::IBalloonObjectCollection& Balloons() const;
  Common::ISoundManager& Sound() const;
  void OnPopped();
  void OnSlimeFreed(Common::Slime::SlimeColor color);
  static void PlayFromStart(const puddle::Ref<puddle::PlayableDirector>& player);
};

}  // namespace Quibblo::Game10::Presenter
