/*
 * Gathers the render, audio and animation kinds in one call, all registered in the catalog passed
 * in.
 */
#include "engine/platform/ContentKinds.hpp"

#include "engine/anim/AnimationContent.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/render/RenderTypes.hpp"

namespace puddle {

void RegisterEngineContentKinds(Catalog& catalog) {
  RegisterRenderCatalogKinds(catalog);
  RegisterAudioCatalogKinds(catalog);
  RegisterAnimationContent(catalog);
}

}  // namespace puddle
