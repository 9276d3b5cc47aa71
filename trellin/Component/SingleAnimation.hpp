#pragma once
// Plays one animation clip on its object directly, without states, through the object's one-clip
// player (added when the object has none). Play, Stop, Pause and Resume may be wired to scene events.
#include "engine/anim/Animation.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Trellin {

class SingleAnimation : public puddle::Component {
 public:
  static void Bind(puddle::Binder<SingleAnimation>& b);
  static std::string MissingClipMessage();

  puddle::Ref<puddle::AnimationClipAsset> AnimationClip() const { return animationClip; }
  // Stores the clip and makes it the player's source.
  void SetAnimationClip(puddle::Ref<puddle::AnimationClipAsset> clip);

  // From time 0, showing the first pose in this frame. Without a clip: TrellinException.
  void Play();
  void PlayOneShot(puddle::Ref<puddle::AnimationClipAsset> clip);
  // Plays on from the current time until a one-shot clip reaches its end, the component is
  // stopped or destroyed, or the token is cancelled (quietly). With destroyOnFinish the
  // component then removes itself.
  puddle::Task<void> PlayAsync(puddle::CancellationToken token = {});
  puddle::Task<void> PlayOneShotAsync(puddle::Ref<puddle::AnimationClipAsset> clip, puddle::CancellationToken token = {});
  // Shows the pose of the current time (or of the end); later PlayAsync calls complete at once.
  void Stop(bool setTimeToEnd = false);
  void Pause();
  void Resume();
  void SetTimeUpdateModeByTimeScaleIgnorance();

  bool IsStopped() const { return isStopped; }
  puddle::Ref<puddle::Animation> Player() const { return player_; }

  puddle::Ref<puddle::AnimationClipAsset> animationClip;
  bool ignoreTimeScale = false;
  bool playOnAwake = false;
  bool destroyOnFinish = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void MakeSource();
  puddle::Animation& RequirePlayable();
  void StopOnly() { Stop(false); }

  puddle::Ref<puddle::Animation> player_;
  bool isStopped = false;
};

}  // namespace Quibblo::Trellin
