/*
 * Keeps the paint blobs in the scene and the points left to cover in step: Paint adds a blob and
 * strikes off the points near it, and Reset clears both. Points are stored relative to
 * PaintParent, so AddPoint expects them in that form, while Paint takes a world position and
 * converts it.
 */
#include "games/game16/view/game/PaintControl.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Catalog.hpp"

namespace Quibblo::Game16::View::Game {

void PaintControl::SetMask(const puddle::SpriteRenderer& target) {
  if (!mask) return;
  mask->SetSprite(target.Sprite());
  mask->Owner().SetPosition(target.Owner().Position());
}

void PaintControl::SetPaintEnable(bool enable) {
  paintEnable = enable;
  if (mask) mask->Owner().SetActive(enable);
}

// A repeated point is dropped, so it counts once towards completion.
void PaintControl::AddPoint(puddle::Vector2 point) {
  if (std::find(localPoints.begin(), localPoints.end(), point) == localPoints.end()) localPoints.push_back(point);
}

bool PaintControl::Paint(puddle::Vector2 worldPos) {
  if (!paintEnable) return false;
  puddle::Ref<puddle::SceneObject> blob =
      puddle::Catalog::Current().Instantiate(PaintPrefab, PaintParent, puddle::Vector3{worldPos.x, worldPos.y, 0});
  if (blob) {
    if (auto* renderer = blob->GetComponentInChildren<puddle::SpriteRenderer>(true)) renderer->SetColor(paintColor);
  }
  const puddle::Vector3 origin = PaintParent ? PaintParent->Position() : Owner().Position();
  const puddle::Vector2 local{worldPos.x - origin.x, worldPos.y - origin.y};
  // The test is strict: for a tap at (0, 0) the point (1.5, 0) goes, but (2, 0) stays.
  std::erase_if(localPoints, [local](puddle::Vector2 p) { return std::hypot(p.x - local.x, p.y - local.y) < PaintRadius; });
  return true;
}

// Counts active children only, which leaves out blobs that Reset has switched off but that are not
// yet destroyed.
int PaintControl::BlobCount() const {
  int count = 0;
  if (PaintParent) {
    for (const auto& child : PaintParent->Children()) count += child->ActiveSelf() ? 1 : 0;
  }
  return count;
}

void PaintControl::Reset() {
  localPoints = {};
  if (!PaintParent) return;
  for (const auto& child : PaintParent->Children()) {
    child->SetActive(false);  // gone from the picture at once; destroyed at the end of the frame
    puddle::Destroy(child.get());
  }
}

}  // namespace Quibblo::Game16::View::Game
