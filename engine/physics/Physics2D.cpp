/*
 * Forwards scene-wide queries and settings to the current PhysicsWorld2D, which Get() creates on
 * first use. Layer masks become contact filters on the way, and the single-result queries take the
 * front entry of the full result. Ray hits arrive sorted by the world, while point hits are put in
 * order here.
 */
#include "engine/physics/Physics2D.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld2D.hpp"

namespace puddle {

namespace {
ContactFilter2D QueryFilter(int layerMask) {
  ContactFilter2D f = ContactFilter2D::NoFilter();  // queries hit triggers
  // With kAllLayers the layer test stays off entirely, so objects whose layer lies outside 0 to 31
  // are found too; a set mask would drop them.
  if (layerMask != kAllLayers) f.SetLayerMask(layerMask);
  return f;
}
}  // namespace

Vector2 Physics2D::Gravity() { return PhysicsWorld2D::Get().Gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld2D::Get().SetGravity(gravity); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto hits = PhysicsWorld2D::Get().Raycast(origin, direction, distance, QueryFilter(layerMask));
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return PhysicsWorld2D::Get().Raycast(origin, direction, distance, QueryFilter(layerMask));
}

Ref<Collider2D> Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? Ref<Collider2D>() : all.front();
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> found = PhysicsWorld2D::Get().OverlapPoint(point, QueryFilter(layerMask));
  // Box2D reports in tree order, which shifts as bodies move; the object handle makes ties repeatable.
  std::vector<std::pair<Collider2D*, size_t>> ordered;
  for (size_t i = 0; i < found.size(); ++i) ordered.emplace_back(found[i], i);
  // Smaller z comes first, and at equal z the larger handle index. Colliders with (z, index) of
  // (0, 4), (0, 9) and (-1, 2) come out as index 2, 9, 4.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    float za = a.first->Owner().Position().z, zb = b.first->Owner().Position().z;
    if (za != zb) return za < zb;
    return a.first->Id().index > b.first->Id().index;
  });
  std::vector<Ref<Collider2D>> out;
  for (auto& [c, i] : ordered) out.emplace_back(c);
  return out;
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, std::span<Ref<Collider2D>> results) {
  return collider.OverlapCollider(filter, results);
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, std::vector<Ref<Collider2D>>& results) {
  return collider.OverlapCollider(filter, results);
}

}  // namespace puddle
