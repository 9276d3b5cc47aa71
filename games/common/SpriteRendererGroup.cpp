/*
 * Pushes the group's stored alpha out to the renderers.
 */
#include "games/common/SpriteRendererGroup.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace Quibblo::Common {

void SpriteRendererGroup::SetAlpha(float value) {
  alpha = value;
  ApplyAlpha();
}

void SpriteRendererGroup::ApplyAlpha() {
  // Looked up afresh on each call, so children added since the last one are faded too.
  for (puddle::SpriteRenderer* renderer : Owner().GetComponentsInChildren<puddle::SpriteRenderer>(true)) {
    puddle::Color c = renderer->Color();
    c.a = alpha;
    renderer->SetColor(c);
  }
}

}  // namespace Quibblo::Common
