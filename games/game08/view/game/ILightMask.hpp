#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/rx/Observable.hpp"

namespace puddle {
class Collider2D;
}

namespace Quibblo::Game08::View::Game {

// The light the child drags through the dark.
class ILightMask {
 public:
  virtual ~ILightMask() = default;
  // The trigger collider whose contacts find slimes.
  virtual puddle::Ref<puddle::Collider2D> FindCollider() const = 0;
  virtual void SetPosition(puddle::Vector3 position) = 0;
  // World points (in the plane of the light) under the finger as the drag begins, moves and ends.
  virtual puddle::Observable<puddle::Vector3> OnBeginDragAsObservable() const = 0;
  virtual puddle::Observable<puddle::Vector3> OnDragAsObservable() const = 0;
  virtual puddle::Observable<puddle::Vector3> OnEndDragAsObservable() const = 0;
  // The colliders overlapping the light's drag collider now (at most kMaxOverlaps).
  virtual std::vector<puddle::Ref<puddle::Collider2D>> OverlapColliders() const = 0;

  static constexpr int kMaxOverlaps = 10;
};

}  // namespace Quibblo::Game08::View::Game
