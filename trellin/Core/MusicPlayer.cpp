/*
 * Keeps one player object with two audio sources and coordinates them, so that music makes room
 * for a musical effect and then returns. PlayMEAsync builds on FadeOutBGMAsync, and fadingOut_ is
 * their shared lock: while it is set, a second fade completes at once and PlayBGM drops its
 * request rather than queueing it.
 */
#include "trellin/Core/MusicPlayer.hpp"

#include "engine/core/Time.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "engine/task/Waits.hpp"
#include "trellin/Extension/AudioSourceExtensions.hpp"
#include "trellin/Message/PlayMEFinishMessage.hpp"
#include "trellin/Message/PlayMEStartMessage.hpp"

namespace Quibblo::Trellin {

using puddle::AudioSource;
using puddle::Ref;
using namespace ::Trellin::Runtime::Scripts::Message;

namespace {
std::unique_ptr<MusicPlayer>& CurrentMusicPlayer() {
  static std::unique_ptr<MusicPlayer> current;
  return current;
}
}  // namespace

MusicPlayer& MusicPlayer::Current() {
  auto& slot = CurrentMusicPlayer();
  // The slot can outlast the scene object, so a player whose object is gone is replaced by a new
  // one.
  if (!slot || !slot->object_) slot.reset(new MusicPlayer());
  return *slot;
}

MusicPlayer::MusicPlayer() {
  // Built inactive so that neither source wakes up meaning to play.
  object_ = puddle::SceneObject::CreateInactive("MusicPlayer");
  auto* bgm = object_->AddComponent<AudioSource>();
  auto* me = object_->AddComponent<AudioSource>();
  puddle::DontDestroyOnLoad(object_);
  bgm->SetLoop(true);
  bgm->SetPlayOnAwake(false);
  me->SetPlayOnAwake(false);
  // Both follow the listener's music volume; everything else is an effect.
  bgm->group = puddle::AudioGroup::Music;
  me->group = puddle::AudioGroup::Music;
  bgm_ = bgm;
  me_ = me;
  object_->SetActive(true);
}

void MusicPlayer::PlayBGM(Ref<puddle::AudioClip> audioClip, bool ignoreSameAudioClip) {
  AudioSource* bgm = bgm_.Get();
  if (!bgm) return;
  // Only the clip is compared, not whether it is playing: asking for the same clip leaves paused
  // music paused.
  if (ignoreSameAudioClip && bgm->Clip() == audioClip) return;
  if (fadingOut_) return;
  bgm->SetClip(audioClip);
  bgm->SetVolume(1);
  bgm->Play();
}

puddle::Task<void> MusicPlayer::FadeOutBGMAsync(int fadeOutFrame) {
  Ref<AudioSource> source = bgm_;
  if (!source || !source->Clip() || fadingOut_) co_return;
  fadingOut_ = true;
  // Called at frame 100 with 30 frames, the end is frame 130: volume 1 at 100, 0.5 at 115, 0 at
  // 130, and the loop ends at 131.
  const long long endFrame = puddle::Time::FrameCount() + fadeOutFrame;
  // The source is tested again after each wait, since it may be destroyed in between.
  while (source && puddle::Time::FrameCount() <= endFrame) {
    long long left = endFrame - puddle::Time::FrameCount();
    // A fade of 0 frames silences at once rather than dividing by zero.
    source->SetVolume(fadeOutFrame > 0 ? static_cast<float>(left) / static_cast<float>(fadeOutFrame) : 0.0f);
    co_await puddle::WaitNextFrame();
  }
  fadingOut_ = false;
}

puddle::Task<void> MusicPlayer::PlayMEAsync(Ref<puddle::AudioClip> audioClip) {
  Ref<AudioSource> bgm = bgm_;
  Ref<AudioSource> me = me_;
  puddle::Task<void> fade = FadeOutBGMAsync(30);
  co_await fade;
  // The fade leaves the music running silently, so it is paused here before the effect starts.
  if (bgm) bgm->Pause();
  puddle::MessageBroker::Default().Publish(PlayMEStartMessage{});
  if (me) {
    me->SetClip(audioClip);
    puddle::Task<void> effect = AudioSourceExtensions::PlayAsync(me, {});
    co_await effect;
  }
  // Published even when there is no effect source, so a start message is still followed by its
  // finish.
  puddle::MessageBroker::Default().Publish(PlayMEFinishMessage{});
  co_await puddle::WaitSeconds(0.4f, puddle::DelayType::DeltaTime);
  if (bgm) {
    // The fade left the volume at 0, so it must be restored for the music to be heard.
    bgm->SetVolume(1);
    bgm->Play();
  }
}

}  // namespace Quibblo::Trellin
