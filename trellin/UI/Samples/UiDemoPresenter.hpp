#pragma once
// Wires the framework UI demo scenes: one button changes the scene behind the curtain, one opens the
// parental gate (and shows its answer), and a link button opens a page only after a pass.
#include <string>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Graphic.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Trellin::UI::Samples {

class UiDemoPresenter : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.Samples.UiDemoPresenter";
  static void Bind(puddle::Binder<UiDemoPresenter>& b);

  puddle::Ref<BasicButton> curtainButton;  // loads nextSceneName behind the curtain
  puddle::Ref<BasicButton> gateButton;     // presents the gate
  puddle::Ref<ParentalGatePanel> parentalGatePanel;
  puddle::Ref<puddle::Text> statusText;
  std::string nextSceneName;

  int Passes() const { return passes_; }
  int Fails() const { return fails_; }

 protected:
  void Start() override;

 private:
  void ShowStatus(const std::string& text);
  int passes_ = 0;
  int fails_ = 0;
};

}  // namespace Quibblo::Trellin::UI::Samples
