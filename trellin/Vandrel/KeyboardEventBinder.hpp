#pragma once
// Lets a hardware key (the Android back key, Escape, by default) press a button, but only a button
// that is really visible and uncovered at its place on the screen: the key press is cast like a
// pointer at the button's screen point, and only when the topmost hit leads to the button itself
// does the button get the pointer down.
#include <optional>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Input.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Vandrel::Trellin {

class KeyboardEventBinder : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Vandrel.Trellin.KeyboardEventBinder";
  static void Bind(puddle::Binder<KeyboardEventBinder>& b);

  puddle::Ref<Quibblo::Trellin::UI::BasicButton> basicButton;
  puddle::Key keyCode = puddle::Key::Escape;

  // The button's point on the screen, by the render mode of the canvas above it; none without a
  // canvas or camera. A render mode this binder does not know is an ArgumentOutOfRangeException.
  std::optional<puddle::Vector2> ButtonScreenPoint() const;
  // What the key does: true when the button got the pointer down.
  bool PressIfUncovered();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Vandrel::Trellin
