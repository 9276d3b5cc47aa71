/*
 * Drives the clip player on the same object and can wait for a clip to end. Awake obtains the
 * player, then sets its clock and clip before any automatic start, because Play needs both player
 * and clip. The awaitable calls watch the player's time frame by frame, and Stop ends them through
 * the shared isStopped flag. Pause, Resume and Stop do nothing without a player, while starting
 * playback without a player or clip throws.
 */
#include "trellin/Component/SingleAnimation.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/task/Waits.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Trellin {

void SingleAnimation::Bind(puddle::Binder<SingleAnimation>& b) {
  b.Field("animationClip", &SingleAnimation::animationClip);
  b.Field("ignoreTimeScale", &SingleAnimation::ignoreTimeScale);
  b.Field("playOnAwake", &SingleAnimation::playOnAwake);
  b.Field("destroyOnFinish", &SingleAnimation::destroyOnFinish);
  b.Method("Play", &SingleAnimation::Play);
  // A member pointer carries no default arguments, so the binding uses the wrapper that takes
  // none.
  b.Method("Stop", &SingleAnimation::StopOnly);
  b.Method("Pause", &SingleAnimation::Pause);
  b.Method("Resume", &SingleAnimation::Resume);
}

std::string SingleAnimation::MissingClipMessage() {
  return "SingleAnimation に再生する AnimationClip が設定されていません。\n"
         "シリアライズされた設定を忘れていないか確認してください。";
}

void SingleAnimation::Awake() {
  puddle::Animation* player = Owner().GetComponent<puddle::Animation>();
  if (!player) player = Owner().AddComponent<puddle::Animation>();
  player_ = player;
  SetTimeUpdateModeByTimeScaleIgnorance();
  MakeSource();
  if (playOnAwake) Play();
}

// The player is a component of its own and may outlive this one, so it is told to halt.
void SingleAnimation::OnDestroy() {
  if (puddle::Animation* player = player_.Get()) player->Pause();
}

void SingleAnimation::SetAnimationClip(puddle::Ref<puddle::AnimationClipAsset> clip) {
  animationClip = clip;
  MakeSource();
}

// Before Awake there is no player yet: a clip set that early is only stored, and Awake passes it
// on. A null clip leaves the player's source unchanged.
void SingleAnimation::MakeSource() {
  puddle::Animation* player = player_.Get();
  if (player && animationClip) player->SetClip(animationClip);
}

puddle::Animation& SingleAnimation::RequirePlayable() {
  puddle::Animation* player = player_.Get();
  if (!player || !animationClip || !player->HasClip()) throw TrellinException(MissingClipMessage());
  return *player;
}

void SingleAnimation::Play() {
  puddle::Animation& player = RequirePlayable();
  player.SetTime(0);
  player.Play();
}

void SingleAnimation::PlayOneShot(puddle::Ref<puddle::AnimationClipAsset> clip) {
  SetAnimationClip(clip);
  Play();
}

puddle::Task<void> SingleAnimation::PlayAsync(puddle::CancellationToken token) {
  puddle::Ref<puddle::Animation> playerRef = player_;
  // Resume rather than Play, which would rewind to 0.
  RequirePlayable().Resume();
  // The component or its player may be destroyed during a wait, so both are held as references and
  // looked up again after each one.
  puddle::Ref<SingleAnimation> self(this);
  // Either the caller's token or the destruction of this component ends the wait.
  auto linked = puddle::CancellationTokenSource::CreateLinkedTokenSource(token, DestroyCancellationToken());
  puddle::CancellationToken combined = linked.Token();
  // Loop and length are read once, so a clip swapped in during the wait is still measured against
  // the first one's length.
  const bool loops = playerRef->Loop();
  const double length = playerRef->Length();
  while (true) {
    SingleAnimation* me = self.Get();
    puddle::Animation* player = playerRef.Get();
    if (!me || me->isStopped || !player || !player->IsValid() || combined.IsCancellationRequested()) break;
    // A looping clip has no end to reach; only the checks above or cancellation finish it.
    if (!loops && player->Time() >= length) break;
    try {
      co_await puddle::WaitNextFrame(combined);
    } catch (const puddle::OperationCanceledException&) {
      break;  // cancellation ends the wait quietly
    }
  }
  linked.Dispose();
  SingleAnimation* me = self.Get();
  puddle::Animation* player = playerRef.Get();
  // Every way out of the loop leads here, so destroyOnFinish also applies after a stop or a
  // cancellation. The checks skip a component that is gone or already being destroyed.
  if (me && me->destroyOnFinish && player && player->IsValid() && !me->IsDestroyRequested()) puddle::Destroy(me);
}

puddle::Task<void> SingleAnimation::PlayOneShotAsync(puddle::Ref<puddle::AnimationClipAsset> clip,
                                                     puddle::CancellationToken token) {
  SetAnimationClip(clip);
  puddle::Task<void> play = PlayAsync(token);
  co_await play;
}

void SingleAnimation::Stop(bool setTimeToEnd) {
  if (puddle::Animation* player = player_.Get()) player->Stop(setTimeToEnd && animationClip);
  isStopped = true;
}

void SingleAnimation::Pause() {
  if (puddle::Animation* player = player_.Get()) player->Pause();
}

void SingleAnimation::Resume() {
  if (puddle::Animation* player = player_.Get()) player->Resume();
}

// Awake applies this once; after changing ignoreTimeScale later, call it again.
void SingleAnimation::SetTimeUpdateModeByTimeScaleIgnorance() {
  if (puddle::Animation* player = player_.Get()) player->SetUnscaledTime(ignoreTimeScale);
}

}  // namespace Quibblo::Trellin
