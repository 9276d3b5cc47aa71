#pragma once
// A tappable slime of game 18: plays its tap sound on every accepted pointer down and runs its
// "Dismiss" and "Fall" animations on request.
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/ObservableAnimationFinishTrigger.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/game18/view/game/ISlimeNormal.hpp"

namespace Quibblo::Game18::View::Game {

class SlimeNormal : public puddle::Component, public ISlimeNormal {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game18.View.Game.SlimeNormal";
  static void Bind(puddle::Binder<SlimeNormal>& b) {
    b.Field("index", &SlimeNormal::index);
    b.Field("animator", &SlimeNormal::animator);
    b.Field("audioClipTap", &SlimeNormal::audioClipTap);
    b.Field("audioSource", &SlimeNormal::audioSource);
    b.Field("animationFinishTrigger", &SlimeNormal::animationFinishTrigger);
    b.Field("observablePointerDownTrigger", &SlimeNormal::observablePointerDownTrigger);
  }
  struct AnimatorParameter {
    static constexpr const char* Dismiss = "Dismiss";
    static constexpr const char* Fall = "Fall";
  };
  struct AnimatorState {
    static constexpr const char* Dismiss = "Dismiss";
    static constexpr const char* Fall = "Fall";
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

 protected:
  void Awake() override;

 private:
  Common::ObservableAnimationFinishTrigger& FinishTrigger();
  Common::ObservablePointerDownTrigger& PointerDownTrigger();
  puddle::Task<void> PlayStateAsync(const char* state, puddle::CancellationToken token);
  bool tapEnabled_ = true;
};

}  // namespace Quibblo::Game18::View::Game
