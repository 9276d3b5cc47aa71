#pragma once
// The common shape of the back-key handlers: every frame in which the escape key (the Android back
// key) went down, at most one press per interval, and only while the handler's condition holds, the
// BasicButton on the handler's own object is pressed from code. No handler acts under the time-up
// curtain except the curtain's own.
#include "engine/core/Component.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

class BackKeyHandler : public puddle::Component {
 public:
  // Public so that tests and the tour can press the back key without a keyboard.
  void OnPressButton();

 protected:
  virtual double IntervalSeconds() const = 0;
  virtual bool ConditionHolds() const = 0;
  void Start() override;
};

// Back on a page or in a game: only when the header menu is closed and no parental gate is shown.
class CustomHeaderBackKey final : public BackKeyHandler {
 public:
  template <class B>
  static void Bind(B&) {}

 protected:
  double IntervalSeconds() const override { return 0.5; }
  bool ConditionHolds() const override;
};

// Back on a settings page: only when no parental gate is shown.
class CustomKeyEventHandler final : public BackKeyHandler {
 public:
  template <class B>
  static void Bind(B&) {}

 protected:
  double IntervalSeconds() const override { return 2.0; }
  bool ConditionHolds() const override;
};

// Inside a parental gate (on its close button): only while that very gate is shown.
class CustomParentalGateBackKey final : public BackKeyHandler {
 public:
  template <class B>
  static void Bind(B&) {}

 protected:
  double IntervalSeconds() const override { return 0.5; }
  bool ConditionHolds() const override;
};

}  // namespace Quibblo::Top
