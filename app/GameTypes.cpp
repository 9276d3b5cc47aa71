/*
 * Gathers the registration calls of the engine, the samples, the framework, the shell and the
 * games behind two functions. Types are registered once per process behind a flag, while content
 * kinds are added to whichever catalog the caller passes.
 */
#include "app/GameTypes.hpp"

#include "engine/anim/AnimationContent.hpp"
#include "engine/samples/AnimationSamples.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/platform/ContentKinds.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/samples/AudioSamples.hpp"
#include "engine/samples/PhysicsSamples.hpp"
#include "engine/samples/RenderSamples.hpp"
#include "engine/samples/SampleTypes.hpp"
#include "engine/ui/UiTypes.hpp"
#include "games/common/CommonTypes.hpp"
#include "games/EveryGame.hpp"
#include "games/top/TopTypes.hpp"
#include "trellin/TrellinTypes.hpp"
#include "trellin/UI/TrellinUiTypes.hpp"

namespace slime {

void RegisterGameTypes() {
  // Once per process: tests and benchmarks call it from every fixture.
  static bool registered = false;
  if (registered) return;
  // Set before the calls below, so a nested or later call returns at once, even if one of the
  // registrations threw.
  registered = true;
  puddle::RegisterSampleTypes();
  puddle::RegisterAudioTypes();
  puddle::RegisterPhysicsTypes();
  puddle::RegisterAudioSampleTypes();
  puddle::RegisterPhysicsSampleTypes();
  puddle::RegisterRenderTypes();
  puddle::RegisterUiTypes();
  puddle::RegisterRenderSampleTypes();
  puddle::RegisterAnimationTypes();
  puddle::RegisterAnimationSampleTypes();
  Quibblo::Trellin::RegisterTrellinTypes();
  Quibblo::Trellin::UI::RegisterTrellinUiTypes();
  Quibblo::Top::RegisterTopTypes();
  Quibblo::Common::RegisterCommonTypes();
  RegisterEveryGameTypes();
}

// Has no once-only flag, unlike the types: the kinds go to the catalog given, so a second catalog
// needs its own call.
void RegisterGameCatalogKinds(puddle::Catalog& catalog) { puddle::RegisterEngineContentKinds(catalog); }

}  // namespace slime
