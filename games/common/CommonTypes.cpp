/*
 * Enters the shared assets and components into the engine's single type registry, each under the
 * kTypeName its own class declares. Scene content refers to types by these names, so this must run
 * before content using them is loaded.
 */
#include "games/common/CommonTypes.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/common/ButtonSprite.hpp"
#include "games/common/DetachAnimationController.hpp"
#include "games/common/DispatchReceiver.hpp"
#include "games/common/ObservableAnimationFinishTrigger.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/common/SoundManager.hpp"
#include "games/common/SpriteRendererGroup.hpp"
#include "games/common/ViewportAnchor.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/common/slime/SlimeColorSetData.hpp"
#include "games/common/slime/SlimeNameReader.hpp"
#include "games/common/slime/SlimeNameSetData.hpp"
#include "games/common/slime/SlimeTypeProvider.hpp"
#include "games/common/slime/SlimeVoicePlayer.hpp"

namespace Quibblo::Common {

// A new shared type needs its own line here as well as a kTypeName.
void RegisterCommonTypes() {
  using namespace Slime;
  auto& r = puddle::TypeRegistry::Instance();
  // Data assets go through RegisterAsset, and everything attached to a scene object through
  // RegisterComponent.
  r.RegisterAsset<SlimeColorSetData>(SlimeColorSetData::kTypeName);
  r.RegisterAsset<SlimeNameSetData>(SlimeNameSetData::kTypeName);
  r.RegisterComponent<SlimeColorRenderer>(SlimeColorRenderer::kTypeName);
  r.RegisterComponent<SlimeTypeProvider>(SlimeTypeProvider::kTypeName);
  r.RegisterComponent<SlimeNameReader>(SlimeNameReader::kTypeName);
  r.RegisterComponent<SlimeVoicePlayer>(SlimeVoicePlayer::kTypeName);
  r.RegisterComponent<SpriteRendererGroup>(SpriteRendererGroup::kTypeName);
  // ButtonSprite can add the next two triggers from code, but registering them lets a scene place
  // them beforehand; GetOrAddComponent then picks up the placed one.
  r.RegisterComponent<ObservableAnimationFinishTrigger>(ObservableAnimationFinishTrigger::kTypeName);
  r.RegisterComponent<ObservablePointerDownTrigger>(ObservablePointerDownTrigger::kTypeName);
  r.RegisterComponent<ButtonSprite>(ButtonSprite::kTypeName);
  r.RegisterComponent<DetachAnimationController>(DetachAnimationController::kTypeName);
  r.RegisterComponent<DispatchReceiver>(DispatchReceiver::kTypeName);
  r.RegisterComponent<ViewportAnchor>(ViewportAnchor::kTypeName);
  r.RegisterComponent<SoundManager>(SoundManager::kTypeName);
}

}  // namespace Quibblo::Common
