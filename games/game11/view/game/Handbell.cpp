/*
 * Turns pointer events into the bell's three movements and its two pitch streams. A pointer down
 * leads to HandbellDown, the holding finger's up or exit to HandbellUp, and the stop of the
 * release timeline to HandbellWait.
 */
#include "games/game11/view/game/Handbell.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game11::View::Game {

void Handbell::Awake() {
  if (HandbellTimelineRelease)
    HandbellTimelineRelease->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { HandbellWait(); })
        .AddTo(*this);
}

void Handbell::OnDestroy() {
  OnPressedSubject.OnCompleted();
  OnReleasedSubject.OnCompleted();
}

void Handbell::PlayFromStart(const puddle::Ref<puddle::PlayableDirector>& player) {
  if (!player) return;
  player->Owner().SetActive(true);
  player->PlayFromStart();
}

void Handbell::StopAnimation() {
  for (const auto* player : {&HandbellTimelinePress, &HandbellTimelineRelease, &HandbellTimelineWait})
    if (*player) (*player)->Owner().SetActive(false);
}

void Handbell::HandbellDown() {
  // There is no check for a bell already down: a second press starts the movement over and sends
  // the pitch again. The state is set before OnNext, so a subscriber that asks isTap gets true.
  isHandbellDown = true;
  isAnimation = true;
  StopAnimation();
  PlayFromStart(HandbellTimelinePress);
  OnPressedSubject.OnNext(pitch);
}

void Handbell::HandbellUp() {
  // Lifting a finger can bring both an up and an exit. The first clears isHandbellDown and the
  // second stops here, so one press sends at most one release.
  if (!isHandbellDown) return;
  isHandbellDown = false;
  holdingPointer_.reset();
  StopAnimation();
  PlayFromStart(HandbellTimelineRelease);
  OnReleasedSubject.OnNext(pitch);
}

void Handbell::HandbellWait() {
  isAnimation = false;
  StopAnimation();
  PlayFromStart(HandbellTimelineWait);
}

bool Handbell::FromHoldingFinger(const puddle::PointerEventData& eventData) const {
  // With no finger noted, as after a direct call to HandbellDown, any pointer may release the
  // bell.
  return !holdingPointer_ || *holdingPointer_ == eventData.pointerId;
}

void Handbell::OnPointerDown(puddle::PointerEventData& eventData) {
  // The latest finger takes over: if finger 0 holds the bell and finger 1 presses it, only finger
  // 1 releases it.
  holdingPointer_ = eventData.pointerId;
  HandbellDown();
}

void Handbell::OnPointerUp(puddle::PointerEventData& eventData) {
  if (FromHoldingFinger(eventData)) HandbellUp();
}

void Handbell::OnPointerExit(puddle::PointerEventData& eventData) {
  if (FromHoldingFinger(eventData)) HandbellUp();
}

}  // namespace Quibblo::Game11::View::Game
