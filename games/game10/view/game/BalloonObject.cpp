/*
 * Drives one balloon through its states by swapping which timeline object is active. A tap starts
 * the pop, and the stop of the pop's timeline, not a timer, frees the slime. isBreak_ then sends
 * Wait to the slime's idling until resetBalloon clears it.
 */
#include "games/game10/view/game/BalloonObject.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game10::View::Game {

void BalloonObject::Awake() {
  Show(BalloonWait);
  if (BalloonBreak)
    BalloonBreak->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { OnBreakAnimationEnd(); })
        .AddTo(*this);
}

void BalloonObject::OnDestroy() {
  onClick_.OnCompleted();
  onBreakAnimationEnd_.OnCompleted();
}

void BalloonObject::Show(const puddle::Ref<puddle::PlayableDirector>& player) {
  if (!player) return;
  player->Owner().SetActive(true);
  player->PlayFromStart();
}

void BalloonObject::StopTimeline() {
  // Pointers to the four fields, so nothing is copied; an unset player is skipped.
  for (const auto* player : {&BalloonDefault, &BalloonWait, &BalloonBreak, &BalloonSlimeWait})
    if (*player) (*player)->Owner().SetActive(false);
}

void BalloonObject::Default() {
  puddle::Debug::Log("Default : " + Owner().Name());
  setEnableTap(false);
  StopTimeline();
  Show(BalloonDefault);
}

void BalloonObject::Wait() {
  StopTimeline();
  if (isBreak_) {
    puddle::Debug::Log("BalloonSlimeWait : " + Owner().Name());
    setEnableTap(false);
    Show(BalloonSlimeWait);
  } else {
    puddle::Debug::Log("BalloonWait : " + Owner().Name());
    setEnableTap(true);
    Show(BalloonWait);
  }
}

void BalloonObject::Break() {
  puddle::Debug::Log("Break : " + Owner().Name());
  setEnableTap(false);
  StopTimeline();
  Show(BalloonBreak);
}

void BalloonObject::resetBalloon() {
  isBreak_ = false;
  puddle::Debug::Log("resetBalloon : " + Owner().Name());
  // Default leaves taps off, so the balloon cannot be popped until Wait is called.
  Default();
}

void BalloonObject::SetColor(Common::Slime::SlimeColor slimeColor) {
  if (slime) slime->SetColor(slimeColor);
  resetBalloon();
}

void BalloonObject::OnPointerDown(puddle::PointerEventData&) {
  if (!enableTap_) return;
  // Break turns taps off before subscribers hear of the tap, so a second press during the pop is
  // ignored.
  Break();
  onClick_.OnNext(puddle::Unit{});
}

void BalloonObject::OnBreakAnimationEnd() {
  // Set first, because Wait picks its branch by this flag and the subscribers called below ask
  // whether all balloons have popped.
  isBreak_ = true;
  Wait();
  onBreakAnimationEnd_.OnNext(slime ? slime->getSlimeColor() : Common::Slime::SlimeColor::LightBlue);
}

}  // namespace Quibblo::Game10::View::Game
