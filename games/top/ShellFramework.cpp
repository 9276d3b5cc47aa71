#include "games/top/ShellFramework.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/task/Waits.hpp"

namespace Quibblo::Top::ShellFramework {
namespace {

// The background music source lives on one object that survives scene loads (a new engine, as in
// tests, gets a new one).
struct MusicState {
  puddle::Ref<puddle::AudioSource> bgm;
  bool fadingOut = false;
};

MusicState& Music() {
  static MusicState state;
  return state;
}

puddle::AudioSource& BgmSource() {
  MusicState& m = Music();
  if (!m.bgm) {
    puddle::Engine& engine = puddle::Engine::Current();
    auto object = puddle::SceneObject::CreateRoot("MusicPlayer", engine.PersistentScene());
    object->SetActive(false);
    auto* source = object->AddComponent<puddle::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    object->SetActive(true);
    m.bgm = source;
    m.fadingOut = false;
  }
  return *m.bgm;
}

}  // namespace

puddle::Task<puddle::Ref<puddle::Scene>> LoadSceneWithoutCurtainAsync(std::string sceneName, puddle::LoadSceneMode mode) {
  auto scene = co_await puddle::Catalog::Current().LoadSceneAsync(std::move(sceneName), mode);
  ResetInputPrevention();
  co_return scene;
}

puddle::Task<puddle::Ref<puddle::Scene>> LoadSceneAdditiveAsync(std::string sceneName) {
  co_return co_await puddle::Catalog::Current().LoadSceneAsync(std::move(sceneName), puddle::LoadSceneMode::Additive);
}

void PlayBGM(puddle::Ref<puddle::AudioClip> clip, bool ignoreSameAudioClip) {
  puddle::AudioSource& source = BgmSource();
  if (Music().fadingOut) return;
  if (ignoreSameAudioClip && source.Clip() == clip && clip) return;
  source.SetClip(clip);
  source.SetVolume(1.0f);
  source.Play();
}

puddle::Task<void> FadeOutBGMAsync(int fadeOutFrames) {
  puddle::AudioSource& source = BgmSource();
  MusicState& m = Music();
  if (!source.Clip() || m.fadingOut) co_return;
  m.fadingOut = true;
  puddle::Ref<puddle::AudioSource> ref(source);
  const long long startFrame = puddle::Time::FrameCount();
  while (ref) {
    long long now = puddle::Time::FrameCount();
    if (now > startFrame + fadeOutFrames) break;
    ref->SetVolume(static_cast<float>(startFrame + fadeOutFrames - now) / static_cast<float>(fadeOutFrames));
    co_await puddle::WaitNextFrame();
  }
  m.fadingOut = false;
}

puddle::Ref<puddle::AudioClip> CurrentBGMClip() { return BgmSource().Clip(); }

// The framework's input prevention count is not part of the build yet; nothing can be blocked, so
// there is nothing to release.
void ReleaseInputPrevention() {}
void ResetInputPrevention() {}

puddle::Task<void> PlayTimelineAsync(puddle::Ref<puddle::PlayableDirector> timeline, puddle::CancellationToken token) {
  if (!timeline) co_return;
  timeline->SetTime(0);
  timeline->Play();
  co_await puddle::WaitWhile(
      [timeline] { return timeline && timeline->State() == puddle::PlayState::Playing; }, token);
}

// No parental gate exists in the build yet.
bool IsParentalGateVisible() { return false; }

}  // namespace Quibblo::Top::ShellFramework
