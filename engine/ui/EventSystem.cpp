/*
 * Turns each frame's touches into pointer events for scene objects. Raycasters and event systems
 * register themselves while enabled, and the first active event system runs Process from an engine
 * input hook. For each touch, Process updates the pointer's stored state, raycasts at its position
 * and passes the topmost hit to the press, move, drag or release step. That state lives in
 * pointers_ from the first sight of a finger until it lifts, and the steps hand press, drag and
 * hover targets to one another through it.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"

namespace puddle {

namespace {

std::vector<Ref<BaseRaycaster>>& RaycasterRegistry() {
  static std::vector<Ref<BaseRaycaster>> list;
  return list;
}
std::vector<Ref<EventSystem>>& EventSystemRegistry() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}

// Two presses on the same handler within this time count as a double click.
constexpr double kMultiClickSeconds = 0.3;

}  // namespace

void BaseRaycaster::OnEnable() {
  RaycasterRegistry().push_back(Ref<BaseRaycaster>(this));
  // A scene with raycasters but no event system ignores every tap; say so once, a frame later
  // (the event system may come later in the same document).
  static bool warned = false;
  if (!warned) {
    Invoke([] {
      // Several raycasters enabled together each queue this check, so the flag is tested again
      // here and only the first one logs.
      if (!warned && EventSystem::Current() == nullptr) {
        warned = true;
        Log::Warning("Pointer raycasters are enabled but no EventSystem is: taps reach nothing.");
      }
    });
  }
}

void BaseRaycaster::OnDisable() {
  ObjectId id = Id();
  std::erase_if(RaycasterRegistry(), [id](const Ref<BaseRaycaster>& r) { return r.Id() == id || !r; });
}

std::vector<BaseRaycaster*> BaseRaycaster::AllRaycasters() {
  std::vector<BaseRaycaster*> out;
  for (const auto& r : RaycasterRegistry())
    if (BaseRaycaster* p = r.Get(); p && p->IsActiveAndEnabled()) out.push_back(p);
  return out;
}

// Registration order decides: a later event system takes over only while the earlier ones are
// inactive.
EventSystem* EventSystem::Current() {
  for (const auto& s : EventSystemRegistry())
    if (EventSystem* e = s.Get(); e && e->IsActiveAndEnabled()) return e;
  return nullptr;
}

void EventSystem::OnEnable() {
  EventSystemRegistry().push_back(Ref<EventSystem>(this));
  if (Engine::HasCurrent()) {
    // Pointer events go out after the frame's input and before physics and updates.
    Ref<EventSystem> self(this);
    // The hook holds a Ref, not this, so it can find the component gone. The test against Current
    // keeps two enabled systems from both delivering the same touch.
    hook_ = Engine::Current().AddPhaseHook(EnginePhase::Input, "EventSystem", [self] {
      EventSystem* es = self.Get();
      if (es && es == Current()) es->Process();
    });
  }
}

void EventSystem::OnDisable() {
  if (hook_ != 0 && Engine::HasCurrent()) Engine::Current().RemovePhaseHook(hook_);
  hook_ = 0;
  pointers_.clear();
  ObjectId id = Id();
  std::erase_if(EventSystemRegistry(), [id](const Ref<EventSystem>& s) { return s.Id() == id || !s; });
}

void EventSystem::OnDestroy() {
  // OnDisable leaves hook_ at 0, so a hook already removed there is not removed twice.
  if (hook_ != 0 && Engine::HasCurrent()) Engine::Current().RemovePhaseHook(hook_);
  hook_ = 0;
}

// Orders hits topmost first, one criterion at a time. Overlays beat camera hits; then overlays
// compare their order and the others their camera's depth, higher first. Sorting layer, sorting
// order and depth follow, also higher first, and at last the smaller distance wins. Full ties keep
// the order the raycasters reported them in.
void EventSystem::SortResults(std::vector<RaycastResult>& results) {
  struct SortKey {
    bool overlay;
    int overlayOrder;
    float cameraDepth;
  };
  auto keyOf = [](const RaycastResult& r) {
    BaseRaycaster* m = r.module.Get();
    // A hit whose raycaster is gone sorts behind those of ordinary cameras.
    if (m == nullptr) return SortKey{false, 0, -1e30f};
    Camera* cam = m->EventCamera();
    return SortKey{m->IsOverlay(), m->OverlayOrder(), cam ? cam->depth : -1e30f};
  };
  std::stable_sort(results.begin(), results.end(), [&](const RaycastResult& a, const RaycastResult& b) {
    SortKey ka = keyOf(a), kb = keyOf(b);
    if (ka.overlay != kb.overlay) return ka.overlay;
    if (ka.overlay && ka.overlayOrder != kb.overlayOrder) return ka.overlayOrder > kb.overlayOrder;
    if (!ka.overlay && ka.cameraDepth != kb.cameraDepth) return ka.cameraDepth > kb.cameraDepth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.distance < b.distance;
  });
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  // Process reuses one vector for all touches, so the previous touch's hits must go first.
  results.clear();
  for (BaseRaycaster* r : BaseRaycaster::AllRaycasters()) r->Raycast(eventData, results);
  SortResults(results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Lifted fingers are erased from the map, so only pointers still being tracked can match.
  for (const auto& [id, data] : pointers_)
    if ((pointerId < 0 || id == pointerId) && data.pointerCurrentRaycast.IsValid()) return true;
  return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  // Hits have to be tested against current rectangles, not those left from the last drawing.
  Canvas::ForceUpdateCanvases();
  std::vector<RaycastResult> hits;
  // Copy: handlers may change the touch list (they cannot, but scenes may load during a handler).
  const std::vector<Touch> touches = Input::Touches();
  for (const Touch& touch : touches) {
    // Creates an empty state for a finger not seen before.
    PointerEventData& data = pointers_[touch.fingerId];
    data.pointerId = touch.fingerId;
    // The delta needs the old position, so it is computed before the next line overwrites it: from
    // x 100 to 112 gives 12. A new touch has no old position and gets zero.
    data.delta = touch.phase == TouchPhase::Began ? Vector2{} : touch.position - data.position;
    data.position = touch.position;
    // Must follow the position update, since the raycasters read the position from data.
    RaycastAll(data, hits);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Ref<SceneObject> hit = data.pointerCurrentRaycast.gameObject;
    switch (touch.phase) {
      case TouchPhase::Began:
        // The Ref is read again for each step, because a handler run by one step may destroy the
        // object the next would use.
        ProcessPress(data, hit.Get());
        ProcessMove(data, hit.Get());
        // The pointer has not moved yet, so a drag starts here only if the threshold is 0 or a
        // handler has switched useDragThreshold off.
        ProcessDrag(data);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        ProcessMove(data, hit.Get());
        ProcessDrag(data);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        ProcessRelease(data, hit.Get(), touch.phase == TouchPhase::Canceled);
        // The steps work on a reference into this map, so the entry may go only after the release
        // step is done.
        pointers_.erase(touch.fingerId);
        break;
    }
  }
}

void EventSystem::ProcessPress(PointerEventData& data, SceneObject* hitObject) {
  Ref<SceneObject> hit(hitObject);
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // Enter events go out before pointer down, so a handler is hovered by the time it is pressed.
  if (data.pointerEnter != hit) HandleExitAndEnter(data, hit.Get());

  // The event climbs from the hit object, so a press on a button's label can be taken by the
  // button.
  SceneObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Something that only clicks still counts as pressed, so that its click arrives.
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
  Ref<SceneObject> pressedRef(pressed);
  double now = Time::UnscaledTimeSinceStart();
  if (pressedRef && pressedRef == data.pointerPress && now - data.clickTime < kMultiClickSeconds) ++data.clickCount;
  else data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressedRef;
  data.rawPointerPress = hit;
  // Looked up separately from the press: on a button inside a draggable list, the button can be
  // the press target and the list the drag target.
  data.pointerDrag = Ref<SceneObject>(ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get()));
}

void EventSystem::ProcessRelease(PointerEventData& data, SceneObject* hitObject, bool canceled) {
  Ref<SceneObject> hit(hitObject);
  // Goes to the object that took the press, wherever the finger lifts, and also when the touch is
  // canceled. A canceled touch gets no click.
  ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // A click needs the release over the same handler that took the press.
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
  if (!canceled && data.eligibleForClick && data.pointerPress && data.pointerPress.Get() == clickHandler)
    ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // An end is sent only for a drag that began; a finger that stayed within the threshold sends
  // neither event.
  if (data.pointerDrag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
  // A lifted finger is over nothing any more.
  HandleExitAndEnter(data, nullptr);
}

void EventSystem::ProcessMove(PointerEventData& data, SceneObject* hit) { HandleExitAndEnter(data, hit); }

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.pointerDrag) return;
  if (!data.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares, which saves the root. With a threshold of 10, a move of (6, 7) gives 85 <
    // 100 and waits, while (6, 8) gives 100 and starts the drag.
    if (data.useDragThreshold && (data.position - data.pressPosition).SqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  if (!data.dragging) return;
  // A drag takes the pointer over from the press: the pressed object hears its pointer up now.
  if (data.pointerPress && data.pointerPress != data.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  if (data.IsPointerMoving() || data.delta == Vector2{})
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Moves the hover from one object to another, telling only the objects whose state changes. A null
// newEnterObject means the pointer is over nothing.
void EventSystem::HandleExitAndEnter(PointerEventData& data, SceneObject* newEnterObject) {
  Ref<SceneObject> newEnter(newEnterObject);
  if (!newEnter || !data.pointerEnter) {
    // The list is taken out of data before any handler runs, so the loop does not depend on what
    // handlers do to data.hovered.
    std::vector<Ref<SceneObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    for (const auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  // A finger resting on the same object sends no events.
  if (data.pointerEnter && data.pointerEnter == newEnter) return;

  // Objects above both the old and the new one stay entered.
  std::vector<Ref<SceneObject>> oldChain, newChain;
  for (SceneObject* o = data.pointerEnter.Get(); o; o = o->Parent()) oldChain.emplace_back(o);
  for (SceneObject* o = newEnter.Get(); o; o = o->Parent()) newChain.emplace_back(o);
  Ref<SceneObject> common;
  // Finds the nearest shared ancestor. Going from Label under Button under Panel to Icon under
  // Panel, it is Panel: Label and Button get exits, Icon gets an enter, and Panel hears nothing.
  for (const auto& a : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), a) != newChain.end()) {
      common = a;
      break;
    }
  }
  for (const auto& o : oldChain) {
    if (common && o == common) break;
    ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    std::erase_if(data.hovered, [&](const Ref<SceneObject>& h) { return h == o || !h; });
  }
  // Set between the two loops, so exit handlers still see the old object and enter handlers the
  // new one.
  data.pointerEnter = newEnter;
  for (const auto& o : newChain) {
    if (common && o == common) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    data.hovered.push_back(o);
  }
}

}  // namespace puddle
