#pragma once
// Input blocking: one process-wide count of open prevention requests; while it is above 0 every
// EventPreventer in the open scenes switches the touch-receiving parts it holds off (raycasters and
// colliders disabled, canvas groups not interactable, graphics no raycast targets), and back on
// when the count returns to 0. Every scene load resets the count. (The engine is 2D: there are no
// 3D colliders to hold.)
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/rx/FrameStreams.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"

namespace Quibblo::Trellin {

class EventPreventer : public puddle::Component {
 public:
  static void Bind(puddle::Binder<EventPreventer>& b);

  // The number of open requests (never below 0); tells its value at subscription, then changes.
  static puddle::ReactiveProperty<int>& PreventRequestCount();
  static bool IsPrevented() { return PreventRequestCount().Value() > 0; }

  // Opens a request; disposing the handle closes it (a second disposal does nothing).
  static puddle::Disposable Prevent();
  // Every item of `observable` releases one request (for as long as it emits); then opens one.
  template <class T>
  static puddle::Disposable PreventUntil(const puddle::Observable<T>& observable) {
    observable.Subscribe([](const T&) { Release(); });
    return Prevent();
  }
  static puddle::Disposable PreventUntilDestroy(puddle::Ref<puddle::SceneObject> object);
  static puddle::Disposable PreventUntilDestroy(puddle::Ref<puddle::Component> component);
  static void Release();
  static void ResetPrevention();

  static void ChangeEventPrevention(const puddle::Ref<puddle::BaseRaycaster>& target, bool prevention);
  static void ChangeEventPrevention(const puddle::Ref<puddle::CanvasGroup>& target, bool prevention);
  static void ChangeEventPrevention(const puddle::Ref<puddle::Graphic>& target, bool prevention);
  static void ChangeEventPrevention(const puddle::Ref<puddle::Collider2D>& target, bool prevention);

  // Applies `prevention` to every held object, list by list.
  void ChangeEventPrevention(bool prevention);
  void Register(puddle::Ref<puddle::BaseRaycaster> raycaster);
  void Register(puddle::Ref<puddle::CanvasGroup> canvasGroup);
  void Register(puddle::Ref<puddle::Graphic> graphic);
  void Register(puddle::Ref<puddle::Collider2D> collider2D);

  const std::vector<puddle::Ref<puddle::Collider2D>>& Collider2Ds() const { return collider2Ds; }

  std::vector<puddle::Ref<puddle::BaseRaycaster>> raycasters;
  std::vector<puddle::Ref<puddle::CanvasGroup>> canvasGroups;
  std::vector<puddle::Ref<puddle::Graphic>> graphics;
  std::vector<puddle::Ref<puddle::Collider2D>> collider2Ds;

 protected:
  void Awake() override;

 private:
  template <class T>
  void RegisterInto(std::vector<puddle::Ref<T>>& list, puddle::Ref<T> item);
};

}  // namespace Quibblo::Trellin
