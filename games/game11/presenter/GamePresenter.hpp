#pragma once
// Game 11's presenter: rings the note of every bell pressed, from the master data's clips. The bells
// play their own movements; there are no rounds and nothing is random.
#include "engine/content/Binding.hpp"
#include "games/game11/view/game/HandbellCollection.hpp"
#include "games/common/SoundManager.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game11::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game11.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("handbellCollection", &GamePresenter::handbellCollection);
    b.Field("soundManager", &GamePresenter::soundManager);
  }

  puddle::Ref<View::Game::HandbellCollection> handbellCollection;
  puddle::Ref<Common::SoundManager> soundManager;

 protected:
  void Awake() override;

 private:
  void HandlePress(Model::HandbellPitch pitch);
};

}  // namespace Quibblo::Game11::Presenter
