#pragma once
// The legal notice page's way in and out. The way in records the page it was opened from in the
// scene manager; the way back returns there.
#include <string>

#include "engine/core/Component.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

class TokushohouCustomLoadSceneButton : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> Btn;
  std::string SceneName = "Top";

  void OnClickButton();

  template <class B>
  static void Bind(B& b) {
    b.Field("Btn", &TokushohouCustomLoadSceneButton::Btn);
    b.Field("SceneName", &TokushohouCustomLoadSceneButton::SceneName);
  }

 protected:
  void Start() override;
};

class TokushohouBackButtonController : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> Btn;

  void OnClickButton();

  template <class B>
  static void Bind(B& b) {
    b.Field("Btn", &TokushohouBackButtonController::Btn);
  }

 protected:
  void Start() override;
};

}  // namespace Quibblo::Top
