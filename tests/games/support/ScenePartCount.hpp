#pragma once
// Scene objects and components of the active scene, inactive ones included: what play must not
// pile up.
#include <cstddef>
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::GamesTesting {

inline size_t ScenePartCount(puddle::Engine& engine) {
  size_t n = 0;
  std::function<void(const puddle::SceneObject&)> visit = [&](const puddle::SceneObject& o) {
    n += 1 + o.Components().size();
    for (const auto& child : o.Children()) visit(*child);
  };
  for (const puddle::SceneObject* root : engine.ActiveScene()->GetRootObjects()) visit(*root);
  return n;
}

}  // namespace Quibblo::GamesTesting
