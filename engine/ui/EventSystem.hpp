#pragma once
// The event system: every frame it turns touches into pointer events. A touch's press goes to the
// nearest pointer-down handler at or above the topmost hit object; its release sends pointer up to
// that handler and a click if it ends on the same one; moving past the drag threshold begins a
// drag; a pointer leaving an object (or lifting off) sends pointer exit.
#include <map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace puddle {

template <class T>
class Binder;

class BaseRaycaster : public Component {
 public:
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  // The camera that turns screen points into the raycaster's world; null for screen overlays.
  virtual Camera* EventCamera() const = 0;
  // Overlay canvases are above everything a camera draws; among them, higher sorting orders win.
  virtual bool IsOverlay() const { return false; }
  virtual int OverlayOrder() const { return 0; }

  static std::vector<BaseRaycaster*> AllRaycasters();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class EventSystem : public Component {
 public:
  static void Bind(Binder<EventSystem>& b);
  int pixelDragThreshold = 10;

  // The enabled event system that processes input (the first one enabled).
  static EventSystem* Current();

  // Every raycaster's hits at the pointer, topmost first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  static void SortResults(std::vector<RaycastResult>& results);
  // Whether the pointer (−1: any) is over something a raycaster hits.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The state of a pointer that is down or was last seen (null if unknown).
  const PointerEventData* GetPointer(int pointerId) const;

  // Processes this frame's touches (the engine calls it after input, before physics and updates).
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ProcessPress(PointerEventData& data, SceneObject* hit);
  void ProcessRelease(PointerEventData& data, SceneObject* hit, bool canceled);
  void ProcessMove(PointerEventData& data, SceneObject* hit);
  void ProcessDrag(PointerEventData& data);
  void HandleExitAndEnter(PointerEventData& data, SceneObject* newEnter);

  std::map<int, PointerEventData> pointers_;
  int hook_ = 0;
};

}  // namespace puddle
