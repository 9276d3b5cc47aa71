#pragma once
// A plain UI button: a click (press and release on it) emits on its click stream while it and the
// canvas groups above it are interactable. Its graphic is tinted darker while pressed and faded
// while not interactable.
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace puddle {

template <class T>
class Binder;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  static void Bind(Binder<Button>& b);
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
  puddle::Color normalColor = puddle::Color::White();
  puddle::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  puddle::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool Interactable() const { return interactable; }
  void SetInteractable(bool v) { interactable = v; }
  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_ && inside_; }

  Observable<Unit> OnClickAsObservable() const { return onClick_.AsObservable(); }
  // Clicks from code, with the same check as a pointer.
  void Click();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  Subject<Unit> onClick_;
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace puddle
