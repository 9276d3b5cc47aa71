#include "app/GameTypes.hpp"

#include "engine/anim/AnimationContent.hpp"
#include "engine/anim/AnimationSamples.hpp"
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
#include "games/game01/Game01Types.hpp"
#include "games/game18/Game18Types.hpp"
#include "games/top/TopTypes.hpp"
#include "trellin/TrellinTypes.hpp"
#include "trellin/UI/TrellinUiTypes.hpp"

namespace slime {

void RegisterGameTypes() {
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
  Quibblo::Game01::RegisterGame01Types();
  Quibblo::Game18::RegisterGame18Types();
}

void RegisterGameCatalogKinds(puddle::Catalog& catalog) {
  puddle::RegisterEngineContentKinds(catalog);
}

}  // namespace slime
