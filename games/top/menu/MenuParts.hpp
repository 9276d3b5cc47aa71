#pragma once
// The small parts of the header menu: the menu button's opening animation, the game-change button,
// one entry of the panel, the open and close buttons' effect on the panel's input, and the page arrows.
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

// On the menu button: each tap (at most one a second) plays the menu's opening state.
class PlayMenuAnimation : public puddle::Component {
 public:
  puddle::Ref<puddle::Animator> MenuAnimation;
  std::string AnimationName;
  puddle::Ref<puddle::SceneObject> BlockingMask;
  bool OnBlockingMask = false;

  void SetAnimationName(const std::string& animationName) { AnimationName = animationName; }
  void OnClickMenuButton();
  puddle::Observable<puddle::Unit> MenuButtonSubject() const { return menuButtonSubject_.AsObservable(); }
  const puddle::Ref<Quibblo::Trellin::UI::BasicButton>& MenuButton() const { return menuButton_; }

  template <class B>
  static void Bind(B& b) {
    b.Field("MenuAnimation", &PlayMenuAnimation::MenuAnimation);
    b.Field("AnimationName", &PlayMenuAnimation::AnimationName);
    b.Field("BlockingMask", &PlayMenuAnimation::BlockingMask);
    b.Field("OnBlockingMask", &PlayMenuAnimation::OnBlockingMask);
  }

 protected:
  void Start() override;

 private:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> menuButton_;
  puddle::Subject<puddle::Unit> menuButtonSubject_;
};

class GameChangeButton : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> ChangeButton;

  void OnClickChangeButton() { gameChangeButtonSubject_.OnNext(puddle::Unit{}); }
  puddle::Observable<puddle::Unit> GameChangeButtonSubject() const { return gameChangeButtonSubject_.AsObservable(); }

  template <class B>
  static void Bind(B& b) {
    b.Field("ChangeButton", &GameChangeButton::ChangeButton);
  }

 protected:
  void Start() override;

 private:
  puddle::Subject<puddle::Unit> gameChangeButtonSubject_;
};

// One entry of the panel: tappable, or greyed out under its mask.
class MenuButton : public puddle::Component {
 public:
  puddle::Ref<puddle::CanvasGroup> canvasGroup;
  puddle::Ref<puddle::SceneObject> blockingMask;

  const puddle::Ref<puddle::CanvasGroup>& CanvasGroup() const { return canvasGroup; }
  const puddle::Ref<puddle::SceneObject>& BlockingMask() const { return blockingMask; }
  void SetTapEnabled(bool value);

  template <class B>
  static void Bind(B& b) {
    b.Field("canvasGroup", &MenuButton::canvasGroup);
    b.Field("blockingMask", &MenuButton::blockingMask);
  }
};

// The panel's close button: the panel lets touches through from the pointer down on.
class CloseButton : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> button;
  puddle::Ref<puddle::CanvasGroup> menuGroup;

  template <class B>
  static void Bind(B& b) {
    b.Field("button", &CloseButton::button);
    b.Field("menuGroup", &CloseButton::menuGroup);
  }

 protected:
  void Awake() override;
};

// The menu button: the panel becomes touchable from the pointer down on.
class ShowMenuButton : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> button;
  puddle::Ref<puddle::CanvasGroup> menuGroup;

  template <class B>
  static void Bind(B& b) {
    b.Field("button", &ShowMenuButton::button);
    b.Field("menuGroup", &ShowMenuButton::menuGroup);
  }

 protected:
  void Awake() override;
};

// A page arrow: interactable again each time it is shown (undoing its button's self-prevention).
class ArrowButton : public puddle::Component {
 public:
  puddle::Ref<puddle::CanvasGroup> canvasGroup;
  const puddle::Ref<puddle::CanvasGroup>& CanvasGroup() const { return canvasGroup; }

  template <class B>
  static void Bind(B& b) {
    b.Field("canvasGroup", &ArrowButton::canvasGroup);
  }

 protected:
  void OnEnable() override;
};

}  // namespace Quibblo::Top
