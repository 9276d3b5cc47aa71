// slime-parade: picks the platform backend, registers every component type and runs the loop.
#include "engine/anim/AnimationContent.hpp"
#include "engine/anim/AnimationSamples.hpp"
#include "engine/audio/AudioFrameHook.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/platform/Application.hpp"
#include "engine/samples/AudioSamples.hpp"
#include "engine/samples/PhysicsSamples.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/samples/RenderSamples.hpp"
#include "engine/samples/SampleTypes.hpp"
#include "games/common/CommonTypes.hpp"
#include "games/game01/Game01Types.hpp"
#include "games/game18/Game18Types.hpp"
#include "games/top/DisableAnalytics.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/TopTypes.hpp"
#include "engine/ui/UiTypes.hpp"
#include "trellin/TrellinTypes.hpp"
#include "trellin/UI/TrellinUiTypes.hpp"

int main(int argc, char** argv) {
  puddle::ApplicationConfig config;
  config.name = "slime-parade";
  config.contentRoots = {SLIME_CONTENT_SOURCE_DIR, SLIME_CONTENT_BAKED_DIR};
#ifndef NDEBUG
  config.developmentBuild = true;
#endif
  puddle::RegisterSampleTypes();
  puddle::RegisterAudioTypes();
  puddle::RegisterPhysicsTypes();
  puddle::RegisterAudioSampleTypes();
  puddle::RegisterPhysicsSampleTypes();
  puddle::RegisterRenderTypes();
  puddle::RegisterUiTypes();
  puddle::RegisterRenderSampleTypes();
  puddle::RegisterSdlPlatform();
  puddle::InstallRenderAutomationHooks();
  puddle::InstallUiAutomationHooks();
  config.catalogSetup.push_back([] { puddle::RegisterRenderCatalogKinds(puddle::Catalog::Current()); });
  Quibblo::Trellin::RegisterTrellinTypes();
  Quibblo::Trellin::UI::RegisterTrellinUiTypes();
  config.catalogSetup.push_back([] { puddle::RegisterAudioCatalogKinds(puddle::Catalog::Current()); });
  config.beforeFirstScene.push_back([] { puddle::StartAudio(); });
  puddle::RegisterAnimationTypes();
  puddle::RegisterAnimationSampleTypes();
  config.catalogSetup.push_back([] { puddle::RegisterAnimationContent(); });
  Quibblo::Top::RegisterTopTypes();
  Quibblo::Common::RegisterCommonTypes();
  Quibblo::Game01::RegisterGame01Types();
  Quibblo::Game18::RegisterGame18Types();
  config.beforeFirstScene.push_back([] { Quibblo::Top::SceneManager::Initialize(); });
  config.beforeFirstScene.push_back([] { DisableAnalytics::OnRuntimeMethodLoad(); });
  return puddle::Application::Run(argc, argv, std::move(config));
}
