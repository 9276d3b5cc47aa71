/*
 * Ties a close button to a coroutine that ends in a deactivated dialog. The references are filled
 * through Bind, and Start makes the tap subscription that calls the coroutine.
 */
#pragma once
// Closes a dialog with its dismiss animations: canvas and container first, the dialog 0.8 s later.
#include "engine/anim/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/task/Task.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

class DialogCloseButton : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> CloseButton;
  // Deactivated at the end of the close, not destroyed.
  puddle::Ref<puddle::SceneObject> Dialog;
  puddle::Ref<puddle::Animator> CanvasAnimator;
  puddle::Ref<puddle::Animator> DialogAnimator;
  puddle::Ref<puddle::Animator> ContainerAnimator;

  // The two-second throttle belongs to the subscription made in Start, so a direct call starts the
  // sequence whenever it is made.
  puddle::Task<void> OnClickCloseButton();

  template <class B>
  static void Bind(B& b) {
    b.Field("CloseButton", &DialogCloseButton::CloseButton);
    b.Field("Dialog", &DialogCloseButton::Dialog);
    b.Field("CanvasAnimator", &DialogCloseButton::CanvasAnimator);
    b.Field("DialogAnimator", &DialogCloseButton::DialogAnimator);
    b.Field("ContainerAnimator", &DialogCloseButton::ContainerAnimator);
  }

 protected:
  void Start() override;
};

}  // namespace Quibblo::Top
