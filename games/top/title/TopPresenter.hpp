#pragma once
// The title screen: the play button fades the title music and opens a random mini-game (once per
// visit); the settings button presents the parental gate, whose pass opens the settings top page.
#include <memory>

#include "engine/rx/Subject.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Title::Presenter {

class TopPresenter : public Quibblo::Trellin::PresenterBase {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> PlayButton;
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> SettingsButton;
  puddle::Ref<Quibblo::Trellin::UI::ParentalGatePanel> ParentalGatePanel;

  // Signals the end of the title music's fade-out (replays its one value).
  const std::shared_ptr<puddle::ReplaySubject<puddle::Unit>>& FadeOutSubject() const { return fadeOutSubject_; }

  template <class B>
  static void Bind(B& b) {
    b.Field("PlayButton", &TopPresenter::PlayButton);
    b.Field("SettingsButton", &TopPresenter::SettingsButton);
    b.Field("ParentalGatePanel", &TopPresenter::ParentalGatePanel);
  }

 protected:
  void Start() override;

 private:
  void PrepareLoadGameScene();
  void OnClickPlayButton();
  void OnClickSettingsButton();
  void OnSuccessParentalGate();

  std::shared_ptr<puddle::ReplaySubject<puddle::Unit>> fadeOutSubject_;
};

}  // namespace Quibblo::Title::Presenter
