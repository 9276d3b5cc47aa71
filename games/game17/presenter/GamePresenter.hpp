#pragma once
// Game 17's presenter: a struck drum sounds and the slime drums on it; a tapped slime turns square
// or spiky at random and says one of its lines. Every tap is taken at any time.
#include "engine/content/Binding.hpp"
#include "games/game17/view/game/Slime.hpp"
#include "games/common/SoundManager.hpp"
#include "games/game17/view/game/TaikoCollection.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game17::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game17.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("slime", &GamePresenter::slime);
    b.Field("taikoCollection", &GamePresenter::taikoCollection);
    b.Field("soundManager", &GamePresenter::soundManager);
  }

  puddle::Ref<View::Game::Slime> slime;
  puddle::Ref<View::Game::TaikoCollection> taikoCollection;
  puddle::Ref<Common::SoundManager> soundManager;

 protected:
  void Awake() override;

 private:
  void HandleTaikoClicked(Model::TaikoType type);
  void HandleSlimeClicked();
  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip);
  View::Game::ISlime& Slime() const { return *slime; }
};

}  // namespace Quibblo::Game17::Presenter
