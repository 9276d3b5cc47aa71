/*
 * Ties string type names to the framework's component and data asset classes in the engine's one
 * type registry. Components and assets go through separate registration calls.
 */
#include "trellin/TrellinTypes.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "trellin/Component/AudioDispatcher.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Component/GradientTextureGenerator.hpp"
#include "trellin/Component/MusicDirector.hpp"
#include "trellin/Component/ResolutionAdjuster.hpp"
#include "trellin/Component/SingleAnimation.hpp"
#include "trellin/Core/Launcher.hpp"
#include "trellin/Setting/MasterDataContainer.hpp"
#include "trellin/Setting/SettingContainer.hpp"
#include "trellin/Setting/UriSetting.hpp"
#include "trellin/Timeline/RunnableMarkerReceiver.hpp"

namespace Quibblo::Trellin {

// The strings are independent of the C++ names: after renaming a class, keep its string, or assets
// that use the old name no longer match a registered type.
void RegisterTrellinTypes() {
  auto& registry = puddle::TypeRegistry::Instance();
  registry.RegisterComponent<Launcher>("Quibblo.Trellin.Launcher");
  registry.RegisterComponent<EventPreventer>("Quibblo.Trellin.EventPreventer");
  registry.RegisterComponent<MusicDirector>("Quibblo.Trellin.MusicDirector");
  registry.RegisterComponent<AudioDispatcher>("Quibblo.Trellin.AudioDispatcher");
  registry.RegisterComponent<SingleAnimation>("Quibblo.Trellin.SingleAnimation");
  registry.RegisterComponent<RunnableMarkerReceiver>("Quibblo.Trellin.RunnableMarkerReceiver");
  registry.RegisterComponent<ResolutionAdjuster>("Quibblo.Trellin.ResolutionAdjuster");
  registry.RegisterComponent<GradientTextureGenerator>("Quibblo.Trellin.GradientTextureGenerator");
  registry.RegisterAsset<SettingContainer>("Quibblo.Trellin.SettingContainer");
  registry.RegisterAsset<MasterDataContainer>("Quibblo.Trellin.MasterDataContainer");
  // This is the plain master data that holds only a game number, so its string differs from its
  // class name. Master data classes with tuning values of their own are not registered here.
  registry.RegisterAsset<MasterDataBase<>>("Quibblo.Trellin.MasterData");
  registry.RegisterAsset<UriSetting>("Quibblo.Trellin.UriSetting");
}

}  // namespace Quibblo::Trellin
