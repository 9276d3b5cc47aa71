/*
 * Runs the slime's reactions and shape changes through one path: a trigger is set on the animator,
 * and the task ends at the finish reported for the matching state. AnimationAsync and
 * TransformAsync differ only in where the two names come from. Wait sets its trigger without
 * awaiting anything and does nothing without an animator, while the awaited changes throw in that
 * case.
 */
#include "games/game05/view/game/SlimeNormal.hpp"

#include "engine/core/SceneObject.hpp"
#include "games/common/ComponentLookup.hpp"
#include "games/common/ObservableAwait.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"

namespace Quibblo::Game05::View::Game {

using Common::Slime::SlimeNormalAnimator;

Common::ObservableAnimationFinishTrigger& SlimeNormal::FinishTrigger() {
  if (!animationFinishTrigger_) {
    auto* trigger = Common::GetOrAddComponent<Common::ObservableAnimationFinishTrigger>(Owner());
    // A finish trigger already on the scene object keeps its own animator; only an empty one gets
    // the slime's.
    if (!trigger->animator) trigger->animator = animator;
    animationFinishTrigger_ = trigger;
  }
  return *animationFinishTrigger_;
}

puddle::Observable<puddle::Unit> SlimeNormal::WillTapAsObservable() {
  // Looked up again only while no source is held.
  if (!pointerDown_) pointerDown_ = Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner());
  return pointerDown_->OnPointerDownAsObservable();
}

void SlimeNormal::Wait() {
  if (animator) animator->SetTrigger(SlimeNormalAnimator::Parameter::Wait);
}

// The names are taken by value so that the coroutine's frame owns them and an ISlimeAnimation need
// not outlive the call.
puddle::Task<void> SlimeNormal::PlayStateAsync(std::string trigger, std::string state, puddle::CancellationToken token) {
  if (!animator) throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no animator.");
  auto finished = Common::FirstAsync<puddle::Unit>(FinishTrigger().DidAnimationAsObservable(state), std::move(token));
  animator->SetTrigger(trigger);
  co_await finished;
}

puddle::Task<void> SlimeNormal::AnimationAsync(const ISlimeAnimation& animation, puddle::CancellationToken token) {
  return PlayStateAsync(animation.Parameter(), animation.State(), std::move(token));
}

puddle::Task<void> SlimeNormal::PlayVoiceAtRandomAsync(puddle::CancellationToken token) {
  if (!slimeVoicePlayer) throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no voice player.");
  return slimeVoicePlayer->PlayAtRandomAsync(std::move(token));
}

puddle::Task<void> SlimeNormal::TransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                               puddle::CancellationToken token) {
  // An unknown pair fails here, before anything is fired.
  std::string trigger = SlimeNormalAnimator::Parameter::GetFromShapeType(from, to);
  return PlayStateAsync(std::move(trigger), SlimeNormalAnimator::State::GetFromShapeType(from, to), std::move(token));
}

}  // namespace Quibblo::Game05::View::Game
