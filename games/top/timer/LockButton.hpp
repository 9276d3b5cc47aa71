#pragma once
// The time-up curtain's one way out: a tap presents the parental gate; a grown-up who passes it ends
// the curtain and brings the title (the single-scene load removes the curtain and the game under it).
#include "engine/core/Component.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Top {

class LockButton : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> LockBtn;
  puddle::Ref<Quibblo::Trellin::UI::ParentalGatePanel> parentalGatePanel;

  void OnClickLockButton();
  void LoadScene();

  template <class B>
  static void Bind(B& b) {
    b.Field("LockBtn", &LockButton::LockBtn);
    b.Field("parentalGatePanel", &LockButton::parentalGatePanel);
  }

 protected:
  void Start() override;
};

}  // namespace Quibblo::Top
