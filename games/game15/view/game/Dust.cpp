/*
 * Handles one speck of dust: the first accepted press marks it cleaned, switches its collider off
 * and plays the wipe, and the press is then reported to listeners. isAnimation is raised for the
 * wipe and lowered when the timeline stops.
 */
#include "games/game15/view/game/Dust.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game15::View::Game {

void Dust::Awake() {
  if (TapAnimation) {
    TapAnimation->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { isAnimation = false; })
        .AddTo(*this);
  }
}

void Dust::OnPointerDown(puddle::PointerEventData&) {
  if (!enableTap) return;
  if (!isCleaned) {
    isCleaned = true;
    if (DustCollider) DustCollider->SetEnabled(false);
    if (TapAnimation) {
      isAnimation = true;
      TapAnimation->PlayFromStart();
    }
  }
  // Emitted after isCleaned and isAnimation are set, so a listener that checks the speck during
  // the event already sees it wiped and still animating.
  clickedSubject.OnNext(puddle::Unit{});
}

void Dust::setColor(puddle::Color color) {
  if (spriteRenderer) spriteRenderer->SetColor(color);
}

void Dust::setScale(float scale) { Owner().SetLocalScale({scale, scale, scale}); }

void Dust::setRotationByEuler(puddle::Vector3 euler) { Owner().SetLocalEulerAngles(euler); }

}  // namespace Quibblo::Game15::View::Game
