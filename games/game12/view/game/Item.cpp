/*
 * Plays an item's idle, stop and tap timelines and reports the press and the end of the tap. A
 * press only sends the type; the tap itself starts when PerformTap is called from outside.
 * isWaiting_ decides whether starting or stopping the idle movement has any effect.
 */
#include "games/game12/view/game/Item.hpp"

#include "engine/core/SceneObject.hpp"
#include "games/common/ComponentLookup.hpp"

namespace Quibblo::Game12::View::Game {

void Item::Awake() {
  Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner())
      ->OnPointerDownAsObservable()
      .Subscribe([this](const puddle::Unit&) { willTapSubject_.OnNext(itemType_); })
      .AddTo(*this);
  if (timelineTap)
    timelineTap->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { didTapSubject_.OnNext(itemType_); })
        .AddTo(*this);
}

void Item::OnDestroy() {
  willTapSubject_.OnCompleted();
  didTapSubject_.OnCompleted();
}

void Item::SetSprites(puddle::Ref<puddle::Sprite> sprite, puddle::Ref<puddle::Sprite> spriteOutline) {
  if (spriteRenderer) spriteRenderer->SetSprite(sprite);
  if (spriteRendererOutline) spriteRendererOutline->SetSprite(spriteOutline);
  if (spriteRendererGroupOutline) spriteRendererGroupOutline->SetAlpha(0);
}

void Item::StartWaiting() {
  if (isWaiting_) return;
  isWaiting_ = true;
  if (timelineWait) {
    timelineWait->Stop();
    timelineWait->Play();
  }
}

void Item::StopWaiting() {
  // An item already tapped is not waiting, so a tap on another item does not start timelineStop
  // over its running tap.
  if (!isWaiting_) return;
  isWaiting_ = false;
  if (timelineWait) timelineWait->Stop();
  if (timelineStop) timelineStop->PlayFromStart();
}

void Item::PerformTap() {
  isWaiting_ = false;
  // Stops all three first, so no idle or stop movement runs on beneath the tap.
  for (const auto& timeline : {timelineWait, timelineStop, timelineTap})
    if (timeline) timeline->Stop();
  if (timelineTap) timelineTap->Play();
}

}  // namespace Quibblo::Game12::View::Game
