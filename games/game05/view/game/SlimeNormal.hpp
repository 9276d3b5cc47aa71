#pragma once
// Game 5's slime. Its pointer-down source and its animation finish trigger are taken from its
// scene object, or added there, when first needed.
#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/ObservableAnimationFinishTrigger.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/common/slime/SlimeVoicePlayer.hpp"
#include "games/game05/view/game/ISlimeNormal.hpp"

namespace Quibblo::Game05::View::Game {

class SlimeNormal : public puddle::Component, public ISlimeNormal {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game05.View.Game.SlimeNormal";
  static void Bind(puddle::BinderOf<SlimeNormal> auto& b) {
    b.Field("animator", &SlimeNormal::animator);
    b.Field("slimeVoicePlayer", &SlimeNormal::slimeVoicePlayer);
  }

  puddle::Observable<puddle::Unit> WillTapAsObservable() override;
  void Wait() override;
  puddle::Task<void> AnimationAsync(const ISlimeAnimation& animation, puddle::CancellationToken token) override;
  puddle::Task<void> PlayVoiceAtRandomAsync(puddle::CancellationToken token) override;
  puddle::Task<void> TransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                    puddle::CancellationToken token) override;

  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<Common::Slime::SlimeVoicePlayer> slimeVoicePlayer;

 private:
  Common::ObservableAnimationFinishTrigger& FinishTrigger();
  // Sets `trigger` and completes when `state` has finished; listens before setting, so that an end
  // reported in the same frame is heard.
  puddle::Task<void> PlayStateAsync(std::string trigger, std::string state, puddle::CancellationToken token);

  puddle::Ref<Common::ObservableAnimationFinishTrigger> animationFinishTrigger_;
  puddle::Ref<Common::ObservablePointerDownTrigger> pointerDown_;
};

}  // namespace Quibblo::Game05::View::Game
