#include "engine/audio/AudioFrameHook.hpp"

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/WavFileWriter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Platform.hpp"

namespace puddle {

namespace {

// Lives inside the engine's hook: when the engine goes, so does this, closing the device.
struct EngineAudioLink {
  bool ownsDevice = false;
  std::unique_ptr<WavFileWriter> capture;
  ~EngineAudioLink() {
    if (ownsDevice) AudioSystem::Current().DetachDevice();
    if (capture) {
      AudioSystem::Current().SetCaptureSink({});
      capture->Close();
    }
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
  auto link = CurrentLink().lock();
  if (platform && platform->IsHeadless()) {
    // A developer's aid: PUDDLE_AUDIO_CAPTURE=file.wav writes what a headless run would have sounded like.
    const char* path = std::getenv("PUDDLE_AUDIO_CAPTURE");
    if (link && path && *path && !link->capture) {
      try {
        link->capture = std::make_unique<WavFileWriter>(path, AudioSystem::kSampleRate, Mixer::kChannels);
        WavFileWriter* writer = link->capture.get();
        AudioSystem::Current().SetCaptureSink([writer](const float* s, int frames) { writer->Write(s, frames); });
      } catch (const std::exception& e) {
        Log::Warning(e.what());
      }
    }
    return;
  }
  // Opened while the first frames are drawn; the link closes it (or waits for it) when the engine goes.
  if (link && !link->ownsDevice) link->ownsDevice = AudioSystem::Current().AttachDeviceInBackground();
}

}  // namespace puddle
