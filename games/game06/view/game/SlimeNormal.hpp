#pragma once
// The reading slime: paints itself, says a random voice, reads a character with the vowel's
// mouth ("ReadA" … "ReadN") and changes shape. Its clips end with "DispatchReadEnd" and
// "DispatchTransformEnd" (animation events on the receiver of the animated object), which end
// the reading and the shape change.
#include <map>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "games/common/DispatchReceiver.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/common/slime/SlimeVoicePlayer.hpp"
#include "games/game06/view/game/ISlimeNormal.hpp"

namespace Quibblo::Game06::View::Game {

class SlimeNormal : public puddle::Component, public ISlimeNormal {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game06.View.Game.SlimeNormal";
  static void Bind(puddle::BinderOf<SlimeNormal> auto& b) {
    b.Field("animator", &SlimeNormal::animator);
    b.Field("slimeColorRenderer", &SlimeNormal::slimeColorRenderer);
    b.Field("slimeVoicePlayer", &SlimeNormal::slimeVoicePlayer);
    b.Field("animationEventReceiver", &SlimeNormal::animationEventReceiver);
  }
  struct AnimationEvent {
    static constexpr const char* ReadEnd = "DispatchReadEnd";
    static constexpr const char* TransformEnd = "DispatchTransformEnd";
  };
  // The reading trigger of each vowel, keyed by the vowel's name ("A" → "ReadA").
  static const std::map<std::string, std::string>& ReadingTriggers();

  void SetColor(Common::Slime::SlimeColor color) override;
  Common::Slime::SlimeColor Color() const;
  puddle::Observable<puddle::Unit> WillTapAsObservable() override;
  puddle::Task<void> PlayVoiceAtRandomAsync(puddle::CancellationToken token) override;
  // ArgumentOutOfRangeException for a text that names no vowel (nothing is triggered).
  puddle::Task<void> ReadAsync(std::string vowelText, puddle::CancellationToken token) override;
  puddle::Task<void> TransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                    puddle::CancellationToken token) override;
  void Wait() override;
  void DispatchReadEnd() { didReadSubject_.OnNext(puddle::Unit{}); }
  void DispatchTransformEnd() { didTransformSubject_.OnNext(puddle::Unit{}); }

  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<Common::Slime::SlimeColorRenderer> slimeColorRenderer;
  puddle::Ref<Common::Slime::SlimeVoicePlayer> slimeVoicePlayer;
  puddle::Ref<Common::DispatchReceiver> animationEventReceiver;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  puddle::Animator& TheAnimator() const;
  Common::ObservablePointerDownTrigger& PointerDownTrigger();

  puddle::Ref<Common::ObservablePointerDownTrigger> pointerDown_;
  puddle::Subject<puddle::Unit> didReadSubject_;
  puddle::Subject<puddle::Unit> didTransformSubject_;
};

}  // namespace Quibblo::Game06::View::Game
