/*
 * Runs game 5 as a loop of waiting, tap and reaction. Awake subscribes to item and slime taps and
 * starts the waiting state; each tap then holds back event handling, stops items, plays its
 * reaction, lets events through again and returns to waiting. Handlers are coroutines started
 * without being awaited, tied to the interactor by its destroy token.
 */
#include "games/game05/interactor/GameInteractor.hpp"

#include "engine/task/Waits.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game05::Interactor {

using Common::Slime::SlimeNormalShapeType;
using Model::ItemType;

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 5 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  // Checked here, where a content mistake is found at once, not at the child's first tap.
  if (enabledSlimeShapeTypeList.empty())
    throw puddle::InvalidOperationException("The GameInteractor of game 5 has an empty enabledSlimeShapeTypeList.");
  // Both subscriptions are made before the waiting state begins.
  StartObservingItemWillTap();
  StartObservingSlimeWillTap();
  StartWaiting();
}

void GameInteractor::StartObservingItemWillTap() {
  // Taken once and captured by value, so every handler started by this subscription shares the
  // interactor's lifetime token.
  auto token = DestroyCancellationToken();
  GamePresenter()
      .ItemWillTapAsObservable()
      .Subscribe([this, token](const ItemType& itemType) { HandleItemWillTap(itemType, token).Forget(); })
      .AddTo(*this);
}

void GameInteractor::StartObservingSlimeWillTap() {
  auto token = DestroyCancellationToken();
  GamePresenter()
      .SlimeWillTapAsObservable()
      .Subscribe([this, token](const puddle::Unit&) { HandleSlimeWillTap(token).Forget(); })
      .AddTo(*this);
}

void GameInteractor::StartWaiting() {
  GamePresenter().ItemAllWait();
  GamePresenter().SlimeWait();
}

// The item type is taken by value because the coroutine goes on using its parameters after the tap
// callback, and the reference it received, are gone.
puddle::Task<void> GameInteractor::HandleItemWillTap(ItemType itemType, puddle::CancellationToken token) {
  auto& presenter = GamePresenter();
  presenter.EventHandlingPrevent();
  // Stops every item but the tapped one, which is about to perform. With items A, B and C, a tap
  // on B stops A and C.
  for (ItemType other : Trellin::EnumUtility::GetValues<ItemType>())
    if (other != itemType) presenter.ItemStop(other);
  const Model::SlimeAnimationPattern reaction = itemSlimeAnimationPatternMapping[itemType];
  // The interactor outlives every await below only while the token is live; after a cancellation
  // nothing here runs again (and the next scene load clears the held request).
  auto self = puddle::Ref<GameInteractor>(this);
  std::vector<puddle::Task<void>> both;
  both.push_back(presenter.PerformItemActionAsync(itemType, token));
  both.push_back(presenter.SlimeAnimationAsync(reaction, token));
  // The item's action and the slime's reaction run side by side, and the longer one sets the time:
  // 1 s and 3 s hold events back for about 3 s.
  co_await puddle::WhenAll(std::move(both));
  self->GamePresenter().EventHandlingResume();
  // Events are let through first, and the waiting state follows a frame later; the slime handler
  // has no such gap.
  co_await puddle::WaitNextFrame(token);
  self->StartWaiting();
}

puddle::Task<void> GameInteractor::HandleSlimeWillTap(puddle::CancellationToken token) {
  auto& presenter = GamePresenter();
  presenter.EventHandlingPrevent();
  // No item takes part in this reaction, so all of them stop, unlike after an item tap.
  presenter.ItemAllStop();
  auto self = puddle::Ref<GameInteractor>(this);
  std::vector<puddle::Task<void>> both;
  // The transformation includes its pause and the way back, so events stay held until the slime
  // has its base shape again and the voice has ended.
  both.push_back(SlimeMakeTransformAsync(token));
  both.push_back(presenter.SlimePlayVoiceAtRandomAsync(token));
  co_await puddle::WhenAll(std::move(both));
  self->GamePresenter().EventHandlingResume();
  self->StartWaiting();
}

puddle::Task<void> GameInteractor::SlimeMakeTransformAsync(puddle::CancellationToken token) {
  // Awake has already refused an empty list, so there is a shape to draw. It is kept in a local
  // because the way back must start from the same shape.
  const SlimeNormalShapeType shape = Trellin::EnumerableExtensions::RandomOne(enabledSlimeShapeTypeList);
  auto self = puddle::Ref<GameInteractor>(this);
  co_await self->GamePresenter().SlimeTransformAsync(SlimeNormalShapeType::Base, shape, token);
  // The pause counts in scaled game time, so it stretches or stops along with the time scale.
  co_await puddle::WaitSeconds(self->SlimeTransformRestoreWait().count(), puddle::DelayType::DeltaTime, token);
  co_await self->GamePresenter().SlimeTransformAsync(shape, SlimeNormalShapeType::Base, token);
}

}  // namespace Quibblo::Game05::Interactor
