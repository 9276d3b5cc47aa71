#pragma once
// Raycasters: what a pointer hits. The graphic raycaster tests the raycast-target graphics of its
// canvas (topmost in drawing order first, skipping groups that let pointers through); the 2D
// physics raycaster tests colliders under the point in its camera's world.
#include "engine/ui/EventSystem.hpp"

namespace puddle {

template <class T>
class Binder;

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
 public:
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* EventCamera() const override;
  bool IsOverlay() const override;
  int OverlayOrder() const override;

 private:
  Canvas* GetCanvas() const;
};

class Physics2DRaycaster : public BaseRaycaster {
 public:
  static void Bind(Binder<Physics2DRaycaster>& b);
  uint32_t eventMask = ~0u;  // layers that receive pointer events

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  // The camera on the same object.
  Camera* EventCamera() const override;
};

}  // namespace puddle
