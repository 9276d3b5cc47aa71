#pragma once
// A tappable slime of game 18: plays its tap sound on every accepted pointer down and runs its
// "Dismiss" and "Fall" animations on request. Its drawing's animations say when a drop starts and
// when it lands ("DispatchFall", "DispatchLand" on the motion event receiver), and the slime plays
// its fall and land sounds then, where the motion happens.
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/DispatchReceiver.hpp"
#include "games/common/ObservableAnimationFinishTrigger.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/game18/view/game/ISlimeNormal.hpp"

namespace Quibblo::Game18::View::Game {

class SlimeNormal : public puddle::Component, public ISlimeNormal {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game18.View.Game.SlimeNormal";
  static void Bind(puddle::BinderOf<SlimeNormal> auto& b) {
    b.Field("index", &SlimeNormal::index);
    b.Field("animator", &SlimeNormal::animator);
    b.Field("audioClipTap", &SlimeNormal::audioClipTap);
    b.Field("audioSource", &SlimeNormal::audioSource);
    b.Field("animationFinishTrigger", &SlimeNormal::animationFinishTrigger);
    b.Field("observablePointerDownTrigger", &SlimeNormal::observablePointerDownTrigger);
    b.Field("audioClipFall", &SlimeNormal::audioClipFall);
    b.Field("audioClipLand", &SlimeNormal::audioClipLand);
    b.Field("motionEventReceiver", &SlimeNormal::motionEventReceiver);
    b.Field("fallVolumeScale", &SlimeNormal::fallVolumeScale);
    b.Field("landVolumeScale", &SlimeNormal::landVolumeScale);
  }
  struct AnimatorParameter {
    static constexpr const char* Dismiss = "Dismiss";
    static constexpr const char* Fall = "Fall";
  };
  struct AnimatorState {
    static constexpr const char* Dismiss = "Dismiss";
    static constexpr const char* Fall = "Fall";
  };
  // The animation events of the "Fall" clip.
  struct MotionEvent {
    static constexpr const char* Fall = "DispatchFall";
    static constexpr const char* Land = "DispatchLand";
  };

  int Index() const override { return index; }
  puddle::Vector3 Position() const override;
  void SetPosition(puddle::Vector3 position) override;
  bool TapEnabled() const override { return tapEnabled_; }
  void SetTapEnabled(bool enabled) override { tapEnabled_ = enabled; }
  puddle::Observable<puddle::Unit> WillTapAsObservable() override;
  puddle::Task<void> DismissAsync(puddle::CancellationToken token) override;
  puddle::Task<void> FallAsync(puddle::CancellationToken token) override;
  void Stop() override;
  void Wait() override;

  int index = 0;
  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<puddle::AudioClip> audioClipTap;
  puddle::Ref<puddle::AudioSource> audioSource;
  puddle::Ref<Common::ObservableAnimationFinishTrigger> animationFinishTrigger;
  puddle::Ref<Common::ObservablePointerDownTrigger> observablePointerDownTrigger;
  // Optional: without a receiver (the sliding-in group) or a clip, that sound is not played.
  puddle::Ref<puddle::AudioClip> audioClipFall;
  puddle::Ref<puddle::AudioClip> audioClipLand;
  puddle::Ref<Common::DispatchReceiver> motionEventReceiver;
  // Several slimes may drop at once: their sounds are mixed below the tap's full volume.
  float fallVolumeScale = 1.0f;
  float landVolumeScale = 1.0f;

 protected:
  void Awake() override;

 private:
  Common::ObservableAnimationFinishTrigger& FinishTrigger();
  Common::ObservablePointerDownTrigger& PointerDownTrigger();
  puddle::Task<void> PlayStateAsync(const char* state, puddle::CancellationToken token);
  void PlayOneShot(const puddle::Ref<puddle::AudioClip>& clip, float volumeScale);
  bool tapEnabled_ = true;
};

}  // namespace Quibblo::Game18::View::Game
