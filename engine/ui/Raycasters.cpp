/*
 * Turns a pointer position into hit records, from the graphics of one canvas or from the 2D
 * colliders a camera sees. When there is a camera, a point outside its pixel rectangle hits
 * nothing; otherwise the point is mapped into the world and tested against the candidates there.
 * Hits are appended to the caller's list, which is neither cleared nor sorted here, with the
 * layer, order and distance needed to rank them against those of other raycasters.
 */
#include "engine/ui/Raycasters.hpp"

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SortingLayers.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

namespace puddle {

Canvas* GraphicRaycaster::GetCanvas() const { return Owner().GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() const {
  Canvas* c = GetCanvas();
  return c ? c->EventCamera() : nullptr;
}

bool GraphicRaycaster::IsOverlay() const {
  Canvas* c = GetCanvas();
  return c != nullptr && c->DrawsAsOverlay();
}

int GraphicRaycaster::OverlayOrder() const {
  Canvas* c = GetCanvas();
  return c ? c->sortingOrder : 0;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* canvas = GetCanvas();
  if (canvas == nullptr || !canvas->IsActiveAndEnabled()) return;
  const Vector2 screen = eventData.position;
  // Without an event camera there is no pixel rectangle to check, and the hits below get distance
  // 0.
  Camera* cam = canvas->EventCamera();
  if (cam != nullptr && !cam->PixelRect().Contains(screen)) return;
  const Vector3 world = canvas->ScreenToWorld(screen);
  const int layer = canvas->SortingLayerRank();
  std::vector<Graphic*> graphics = canvas->GraphicsInOrder();
  for (size_t i = 0; i < graphics.size(); ++i) {
    Graphic* g = graphics[i];
    if (!g->raycastTarget) continue;
    const SceneObject& o = g->Owner();
    if (!CanvasGroup::AllowsRaycasts(o)) continue;
    const Matrix3x2& m = o.LocalToWorldMatrix();
    // A matrix with a determinant of zero has no inverse, so this test must come before the point
    // is mapped into the graphic's space.
    if (std::fabs(m.Determinant()) < 1e-12f) continue;  // scaled to nothing
    Vector2 local = m.Inverse().MultiplyPoint({world.x, world.y});
    if (!g->HitTest(local)) continue;
    RaycastResult r;
    r.gameObject = Ref<SceneObject>(const_cast<SceneObject*>(&o));
    r.module = Ref<BaseRaycaster>(this);
    r.distance = cam ? o.Position().z - cam->Owner().Position().z : 0.0f;
    r.sortingLayer = layer;
    r.sortingOrder = canvas->sortingOrder;
    // The index counts skipped graphics too: if the middle one of three is no raycast target, the
    // other two get depths 0 and 2, still in drawing order.
    r.depth = static_cast<int>(i);
    r.screenPosition = screen;
    r.worldPosition = {world.x, world.y, o.Position().z};
    results.push_back(r);
  }
}

Camera* Physics2DRaycaster::EventCamera() const { return Owner().GetComponent<Camera>(); }

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Camera* cam = EventCamera();
  if (cam == nullptr || !cam->IsActiveAndEnabled()) return;
  const Vector2 screen = eventData.position;
  if (!cam->PixelRect().Contains(screen)) return;
  Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // A layer must be in both masks: cullingMask 0b0111 with eventMask 0b0110 leaves 0b0110.
  int mask = static_cast<int>(cam->cullingMask & eventMask);
  for (const Ref<Collider2D>& ref : Physics2D::OverlapPointAll({world.x, world.y}, mask)) {
    Collider2D* collider = ref.Get();
    if (collider == nullptr || !collider->IsActiveAndEnabled()) continue;
    SceneObject& o = collider->Owner();
    RaycastResult r;
    r.gameObject = Ref<SceneObject>(&o);
    r.module = Ref<BaseRaycaster>(this);
    r.distance = o.Position().z - cam->Owner().Position().z;
    // Colliders sort with the sprite drawn on their object, so the picture on top takes the tap.
    if (auto* sprite = o.GetComponent<SortedRenderer>()) {
      r.sortingLayer = sprite->SortingLayerRank();
      r.sortingOrder = sprite->sortingOrder;
    } else {
      // Without a sorted renderer the collider ranks in the default layer, and sortingOrder keeps
      // its initial 0.
      r.sortingLayer = SortingLayers::Rank("Default");
    }
    r.screenPosition = screen;
    r.worldPosition = {world.x, world.y, o.Position().z};
    results.push_back(r);
  }
}

}  // namespace puddle
