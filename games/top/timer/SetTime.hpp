#pragma once
// The timer page: six choices (off, 10, 20, 30, 45, 60 minutes) for the scene manager's play-time
// countdown, each button's selection indicator showing which one is set, and a short confirmation.
#include <array>

#include "engine/anim/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Enum.hpp"
#include "engine/task/Task.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

class SetTime : public puddle::Component {
 public:
  // The names of the indicator's states: "Disable" marks the chosen button.
  PUDDLE_NESTED_ENUM(DisableButton, Disable = 0, Enable = 1)

  puddle::Ref<Quibblo::Trellin::UI::BasicButton> OffBtn, TenMinBtn, TwentyMinBtn, ThirtyMinBtn, FortyFiveBtn, SixtyBtn;
  puddle::Ref<puddle::SceneObject> CompleteDialog;
  puddle::Ref<puddle::PlayableDirector> DismissLoading;
  puddle::Ref<puddle::PlayableDirector> PresenceLoading;
  puddle::Ref<puddle::SceneObject> BlockingPanel;
  bool FirstPlayTimeline = false;

  void OnClickOffButton() { Choose(0); }
  void OnClickTenMinButton() { Choose(10); }
  void OnClickTwentyMinButton() { Choose(20); }
  void OnClickThirtyMinButton() { Choose(30); }
  void OnClickFortyFiveButton() { Choose(45); }
  void OnClickSixtyButton() { Choose(60); }

  void SetEnableButton();
  void ResetAllDisableButton();
  puddle::Task<void> PlayCompleteDialogAnimation();
  puddle::Task<void> FirstPlayCompleteDialogAnimation();

  // The indicator of a button: the animation state machine on the second child of its parent.
  static puddle::Animator* IndicatorOf(const puddle::Ref<Quibblo::Trellin::UI::BasicButton>& button);

  template <class B>
  static void Bind(B& b) {
    b.Field("OffBtn", &SetTime::OffBtn);
    b.Field("TenMinBtn", &SetTime::TenMinBtn);
    b.Field("TwentyMinBtn", &SetTime::TwentyMinBtn);
    b.Field("ThirtyMinBtn", &SetTime::ThirtyMinBtn);
    b.Field("FortyFiveBtn", &SetTime::FortyFiveBtn);
    b.Field("SixtyBtn", &SetTime::SixtyBtn);
    b.Field("CompleteDialog", &SetTime::CompleteDialog);
    b.Field("DismissLoading", &SetTime::DismissLoading);
    b.Field("PresenceLoading", &SetTime::PresenceLoading);
    b.Field("BlockingPanel", &SetTime::BlockingPanel);
    b.Field("FirstPlayTimeline", &SetTime::FirstPlayTimeline);
  }

 protected:
  void Start() override;

 private:
  void Choose(int minutes);
  const puddle::Ref<Quibblo::Trellin::UI::BasicButton>& ButtonFor(int minutes) const;
  static void PlayIndicator(const puddle::Ref<Quibblo::Trellin::UI::BasicButton>& button, DisableButton state);
  void ShowDialog(bool shown);
};

}  // namespace Quibblo::Top
