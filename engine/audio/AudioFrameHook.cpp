#include "engine/audio/AudioFrameHook.hpp"

#include <memory>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Platform.hpp"

namespace puddle {

namespace {

// Lives inside the engine's hook: when the engine goes, so does this, closing the device.
struct EngineAudioLink {
  bool ownsDevice = false;
  ~EngineAudioLink() {
    if (ownsDevice) AudioSystem::Current().DetachDevice();
  }
};

std::weak_ptr<EngineAudioLink>& CurrentLink() {
  static std::weak_ptr<EngineAudioLink> link;
  return link;
}

}  // namespace

void AttachAudioToEngine() {
  if (!Engine::HasCurrent() || !CurrentLink().expired()) return;
  auto link = std::make_shared<EngineAudioLink>();
  CurrentLink() = link;
  Engine::Current().AddPhaseHook(EnginePhase::Audio, "Audio submission",
                                 [link] { AudioSystem::Current().Submit(Time::UnscaledDeltaTime()); });
}

void StartAudio() {
  AttachAudioToEngine();
  if (!Engine::HasCurrent()) return;
  Platform* platform = Engine::Current().GetPlatform();
  if (platform && platform->IsHeadless()) return;
  auto link = CurrentLink().lock();
  if (link && !link->ownsDevice) link->ownsDevice = AudioSystem::Current().AttachDevice();
}

}  // namespace puddle
