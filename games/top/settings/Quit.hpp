#pragma once
// The back key on the title quits the application, unless the header menu or a parental gate is open.
// In kiosk mode the back key and the window's close button present a parental gate of their own
// instead, and only its pass quits.
#include "engine/core/Component.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Top {

class Quit : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> btn;
  // The gate that stands before quitting in kiosk mode.
  puddle::Ref<Quibblo::Trellin::UI::ParentalGatePanel> parentalGatePanel;

  void OnClickQuitButton();

  template <class B>
  static void Bind(B& b) {
    b.Field("btn", &Quit::btn);
    b.Field("parentalGatePanel", &Quit::parentalGatePanel);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool presentGate_ = false;
};

}  // namespace Quibblo::Top
