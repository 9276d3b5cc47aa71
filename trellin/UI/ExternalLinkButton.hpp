#pragma once
// A button that opens an outside web page, but only behind the parental gate: a tap presents the
// gate, and only a pass of that presentation opens the page, once, in the system browser. Only
// http and https addresses are ever handed to the platform.
#include <string>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Trellin::UI {

class ExternalLinkButton : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.ExternalLinkButton";
  static void Bind(puddle::Binder<ExternalLinkButton>& b);

  puddle::Ref<BasicButton> basicButton;
  puddle::Ref<ParentalGatePanel> parentalGatePanel;
  std::string url;

  // Whether `address` may be opened: an absolute http or https address.
  static bool IsOpenableAddress(const std::string& address);

 protected:
  void Awake() override;

 private:
  void OpenPage();
  int awaitedPresentation_ = -1;  // the gate presentation whose pass opens the page
};

}  // namespace Quibblo::Trellin::UI
