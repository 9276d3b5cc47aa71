/*
 * Takes the set of the current colour from the table and spreads it over the slime's sprites, eye
 * outlines and particles. SetColor stores the colour before painting because ApplyColorSet reads
 * it from the field, as does the deferred first paint from Awake.
 */
#include "games/common/slime/SlimeColorRenderer.hpp"

#include "engine/content/TypeRegistry.hpp"

namespace Quibblo::Common::Slime {

void SlimeColorRenderer::Bind(puddle::Binder<SlimeColorRenderer>& b) {
  b.Field("colorSetData", &SlimeColorRenderer::colorSetData);
  b.Field("color", &SlimeColorRenderer::color);
  b.Field("partsRendererList", &SlimeColorRenderer::partsRendererList);
  b.Field("eyeOutlineList", &SlimeColorRenderer::eyeOutlineList);
  b.Field("particleList", &SlimeColorRenderer::particleList);
}

void SlimeColorRenderer::SetColor(SlimeColor value) {
  color = value;
  ApplyColorSet();
}

void SlimeColorRenderer::ApplyColorSet() {
  const SlimeColorSetData* table = colorSetData.Get();
  if (table == nullptr) return;
  const SlimeColorSet& set = table->Find(color);
  for (const auto& partsRenderer : partsRendererList) {
    for (const auto& renderer : partsRenderer.spriteRendererList) {
      // Looked up inside the inner loop, so a part with no renderers listed needs no entry in the
      // set.
      puddle::Color partColor = set[partsRenderer.parts];
      if (auto* r = renderer.Get()) r->SetColor(partColor);
    }
  }
  for (const auto& outline : eyeOutlineList)
    if (auto* o = outline.Get()) o->SetActive(set.eyeOutline);
  // Read even when there are no particles, so a set without a Body entry always raises here at the
  // latest.
  puddle::Color body = set[SlimeParts::Body];
  for (const auto& particle : particleList)
    if (auto* p = particle.Get()) p->main.startColor = puddle::MinMaxColor(body);
}

}  // namespace Quibblo::Common::Slime
