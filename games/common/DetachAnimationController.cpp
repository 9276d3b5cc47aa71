/*
 * Remembers each listed animator's controller in Awake, then polls the timeline's play state every
 * update and acts on its changes. Starting from pause detaches the controllers; a stop can put the
 * remembered ones back.
 */
#include "games/common/DetachAnimationController.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/rx/FrameStreams.hpp"

namespace Quibblo::Common {

void DetachAnimationController::Awake() {
  for (const auto& a : animatorList) {
    if (!a) continue;
    // emplace refuses a key already present, so a repeated animator throws here. Empty entries
    // were skipped above and may repeat.
    if (!original_.emplace(a, a->Controller()).second)
      throw puddle::InvalidOperationException("DetachAnimationController on '" + Owner().Path() + "' lists the animator of '" +
                                              a->Owner().Path() + "' twice.");
  }
  if (!timelinePlayer) return;
  auto player = timelinePlayer;
  // The watch lives as long as the timeline player.
  puddle::Observables::EveryUpdate()
      .TakeUntil(puddle::OnDestroyAsObservable(puddle::Ref<puddle::Component>(player.Get())))
      .Select([player](const long long&) { return player ? player->State() : puddle::PlayState::Paused; })
      .DistinctUntilChanged()
      .Pairwise()
      .Subscribe([self = puddle::Ref<DetachAnimationController>(this), player](const puddle::Pair<puddle::PlayState>& p) {
        // The subscription belongs to the player's object and can outlive this component, hence
        // the check.
        auto* me = self.Get();
        if (me == nullptr) return;
        // Time 0 tells a stop from a pause: pausing at 2.5 seconds leaves the controllers off, and
        // resuming detaches again harmlessly.
        if (p.Previous == puddle::PlayState::Paused && p.Current == puddle::PlayState::Playing) {
          me->Detach();
        } else if (p.Previous == puddle::PlayState::Playing && p.Current == puddle::PlayState::Paused && player &&
                   player->Time() == 0 && me->revertControllerOnStop) {
          me->Revert();
        }
      })
      .AddTo(player->Owner());
}

void DetachAnimationController::Detach() {
  for (const auto& a : animatorList)
    if (auto* animator = a.Get()) animator->SetController(nullptr);
}

void DetachAnimationController::Revert() {
  for (const auto& a : animatorList) {
    auto it = original_.find(a);
    // Animators destroyed meanwhile are passed over.
    if (auto* animator = a.Get(); animator && it != original_.end()) animator->SetController(it->second);
  }
}

}  // namespace Quibblo::Common
