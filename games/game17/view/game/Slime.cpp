/*
 * Shows one slime animation at a time by switching whole objects on and off. Each action first
 * deactivates all six timeline objects, then activates and plays its own. When an action's
 * timeline reports that it has stopped, the subscription made in Awake calls Wait and the idle
 * returns.
 */
#include "games/game17/view/game/Slime.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game17::View::Game {

void Slime::Awake() {
  Wait();
  // The idle timeline is left out, so its own stop triggers nothing. Unset timelines are skipped.
  for (const auto* action :
       {&SlimeTaikoTimeline, &SlimeTaikoTimeline_Left, &SlimeTaikoTimeline_Right, &SlimeSquareTimeline, &SlimeGizagizaTimeline}) {
    if (*action)
      (*action)->StoppedAsObservable().Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { Wait(); }).AddTo(*this);
  }
}

void Slime::PlayFromStart(const puddle::Ref<puddle::PlayableDirector>& player) {
  if (!player) return;
  // The object must be active before it plays, since StopAnimation has just deactivated it.
  player->Owner().SetActive(true);
  player->PlayFromStart();
}

void Slime::StopAnimation() {
  for (const auto* player : {&SlimeWaitTimeline, &SlimeTaikoTimeline, &SlimeTaikoTimeline_Left, &SlimeTaikoTimeline_Right,
                             &SlimeSquareTimeline, &SlimeGizagizaTimeline})
    if (*player) (*player)->Owner().SetActive(false);
}

void Slime::Wait() {
  puddle::Debug::Log("Slime_Wait");
  StopAnimation();
  PlayFromStart(SlimeWaitTimeline);
}

void Slime::Taiko(Model::TaikoType type) {
  puddle::Debug::Log("Slime_Taiko");
  // Stopping comes first because it also covers the timeline about to play; the other way round
  // would switch off the new animation.
  StopAnimation();
  switch (type) {
    case Model::TaikoType::Left:
      puddle::Debug::Log("Slime_Taiko Left");
      PlayFromStart(SlimeTaikoTimeline_Left);
      break;
    case Model::TaikoType::Center:
      puddle::Debug::Log("Slime_Taiko Center");
      PlayFromStart(SlimeTaikoTimeline);
      break;
    case Model::TaikoType::Right:
      puddle::Debug::Log("Slime_Taiko Right");
      PlayFromStart(SlimeTaikoTimeline_Right);
      break;
  }
}

void Slime::Square() {
  puddle::Debug::Log("Slime_Square");
  StopAnimation();
  PlayFromStart(SlimeSquareTimeline);
}

void Slime::Gizagiza() {
  puddle::Debug::Log("Slime_Gizagiza");
  StopAnimation();
  PlayFromStart(SlimeGizagizaTimeline);
}

}  // namespace Quibblo::Game17::View::Game
