#pragma once
// Pointer events: what a raycast hit, the state of one pointer, and the handler interfaces that
// components implement to hear about presses, clicks and drags.
#include "engine/core/Enum.hpp"
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

class BaseRaycaster;

struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<BaseRaycaster> module;
  float distance = 0;
  int sortingLayer = 0;  // drawing rank of the sorting layer
  int sortingOrder = 0;
  int depth = 0;  // drawing order inside a canvas (higher is on top)
  Vector2 screenPosition;
  Vector3 worldPosition;
  bool IsValid() const { return gameObject != nullptr; }
};

PUDDLE_ENUM(PointerButton, Left, Right, Middle)

class PointerEventData {
 public:
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;  // screen pixels, origin bottom-left
  Vector2 delta;
  Vector2 pressPosition;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<SceneObject> pointerEnter;     // the object the pointer is over
  Ref<SceneObject> pointerPress;     // the handler that received the pointer down
  Ref<SceneObject> rawPointerPress;  // the object that was hit at the pointer down
  Ref<SceneObject> pointerDrag;      // the drag handler found at the pointer down
  std::vector<Ref<SceneObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;

  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Sending events to objects: to enabled components of the object implementing the handler.
namespace ExecuteEvents {

template <class Handler>
bool CanHandle(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

// The nearest object at or above `object` with an enabled handler; null when there is none.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->Parent())
    if (o->ActiveInHierarchy() && CanHandle<Handler>(*o)) return o;
  return nullptr;
}

// Calls `call` on every enabled handler of the object; false when there was none. Handlers that
// destroy things (their own object included) are safe: each is looked up again by reference.
template <class Handler, class Call>
bool Execute(const Ref<SceneObject>& target, Call&& call) {
  SceneObject* object = target.Get();
  if (object == nullptr || !object->ActiveInHierarchy()) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object->Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    call(*dynamic_cast<Handler*>(c));
  }
  return !handlers.empty();
}

// Sends to the nearest handler at or above `object`; returns the object that handled it.
template <class Handler, class Call>
SceneObject* ExecuteHierarchy(SceneObject* object, Call&& call) {
  SceneObject* handler = GetEventHandler<Handler>(object);
  if (handler == nullptr) return nullptr;
  Ref<SceneObject> ref(handler);
  Execute<Handler>(ref, call);
  return ref.Get();
}

}  // namespace ExecuteEvents

}  // namespace puddle
