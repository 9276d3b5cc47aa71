#pragma once
// The back key on the title quits the application, unless the header menu or a parental gate is open.
#include "engine/core/Component.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

class Quit : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> btn;

  void OnClickQuitButton();

  template <class B>
  static void Bind(B& b) {
    b.Field("btn", &Quit::btn);
  }

 protected:
  void Update() override;
};

}  // namespace Quibblo::Top
