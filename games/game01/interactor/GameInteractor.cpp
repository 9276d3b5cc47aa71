/*
 * Chooses one layout at random on Awake, switches the others off, hands the presenter the shared
 * settings and sets the slimes drifting. From then on taps drive the work: a slime index passes
 * the IsTransforming filter, reaches HandleSlimeWillTap and starts a detached coroutine that
 * morphs the slime there and back. slimeTransformingIndexList_ links the two ends, filled at the
 * tap and emptied after the morph back. The layout index has to be determined first, since
 * activation, subscription and the later calls all use it.
 */
#include "games/game01/interactor/GameInteractor.hpp"

#include <algorithm>
#include <ranges>

#include "engine/core/Random.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/task/Waits.hpp"

namespace Quibblo::Game01::Interactor {

using Common::Slime::SlimeNormalShapeType;

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 1 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  DetermineCurrentLayoutPatternIndex();
  ActiveCurrentLayoutPattern();
  StartObservingSlimeWillTap();
  auto& p = GamePresenter();
  // One dictionary, shared by every slime of every layout.
  p.SetSlimeShapeColliderDictionary(
      std::make_shared<const Model::ShapeColliderDictionary>(slimeColliderRadiusDictionary.ToDictionary()));
  // The speed must arrive before the slimes start moving: their first push is scaled by baseSpeed,
  // which is 0 until it is set.
  p.SetSlimeSpeed(slimeSpeed);
  p.AllSlimesStartMoving(currentLayoutPatternIndex_);
  p.AllSlimesStartWaiting(currentLayoutPatternIndex_);
}

void GameInteractor::DetermineCurrentLayoutPatternIndex() {
  int count = GamePresenter().LayoutPatternCount();
  if (count <= 0) throw puddle::InvalidOperationException("The scene of game 1 has no layout pattern.");
  // The draw covers 0 to count - 1, so 3 layouts give 0, 1 or 2; the layouts' own index fields
  // have to match those numbers.
  currentLayoutPatternIndex_ = Trellin::EnumerableExtensions::RandomOne(std::views::iota(0, count));
}

void GameInteractor::ActiveCurrentLayoutPattern() {
  auto& p = GamePresenter();
  for (int i = 0; i < p.LayoutPatternCount(); ++i) p.SetLayoutPatternActive(i, i == currentLayoutPatternIndex_);
}

bool GameInteractor::IsTransforming(int slimeIndex) const {
  return std::find(slimeTransformingIndexList_.begin(), slimeTransformingIndexList_.end(), slimeIndex) !=
         slimeTransformingIndexList_.end();
}

void GameInteractor::StartObservingSlimeWillTap() {
  GamePresenter()
      .SlimeWillTapAsObservable(currentLayoutPatternIndex_)
      .Where([this](const int& slimeIndex) { return !IsTransforming(slimeIndex); })
      .Subscribe([this](const int& slimeIndex) { HandleSlimeWillTap(slimeIndex); })
      .AddTo(*this);
}

void GameInteractor::HandleSlimeWillTap(int slimeIndex) {
  // Recorded before the morph starts, so a second tap on the same slime is already filtered out.
  slimeTransformingIndexList_.push_back(slimeIndex);
  auto& p = GamePresenter();
  p.SlimeStopMoving(currentLayoutPatternIndex_, slimeIndex);
  p.PlayAudioClipOneShot(audioClipTap);
  DoSlimeTransform(slimeIndex);
}

// Nobody awaits the morph; the destroy token is what ends it when this component goes away.
void GameInteractor::DoSlimeTransform(int slimeIndex) { DoSlimeTransformAsync(slimeIndex, DestroyCancellationToken()).Forget(); }

puddle::Task<void> GameInteractor::DoSlimeTransformAsync(int slimeIndex, puddle::CancellationToken token) {
  if (slimeShapePatternList.empty())
    throw puddle::InvalidOperationException("The GameInteractor of game 1 has an empty slimeShapePatternList.");
  const SlimeNormalShapeType shape = Trellin::EnumerableExtensions::RandomOne(slimeShapePatternList);
  // The interactor outlives every await here only while the token is live; after a cancellation
  // nothing below runs.
  auto self = puddle::Ref<GameInteractor>(this);
  co_await self->GamePresenter().SlimeTransformAsync(currentLayoutPatternIndex_, slimeIndex, SlimeNormalShapeType::Base, shape,
                                                     token);
  co_await puddle::WaitSeconds(self->slimeTransformWaitSeconds, puddle::DelayType::DeltaTime, token);
  co_await self->GamePresenter().SlimeTransformAsync(self->currentLayoutPatternIndex_, slimeIndex, shape,
                                                     SlimeNormalShapeType::Base, token);
  // The slime leaves the list only after the morph back has finished, which opens it to taps again
  // just as it resumes drifting. Its velocity was zeroed at the tap, so SlimeStartMoving gives it
  // a fresh push.
  auto& list = self->slimeTransformingIndexList_;
  list.erase(std::remove(list.begin(), list.end(), slimeIndex), list.end());
  self->GamePresenter().SlimeStartMoving(self->currentLayoutPatternIndex_, slimeIndex);
  self->GamePresenter().SlimeStartWaiting(self->currentLayoutPatternIndex_, slimeIndex);
}

}  // namespace Quibblo::Game01::Interactor
