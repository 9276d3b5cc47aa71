#include "games/game13/view/game/TowerTimelineManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/rx/Disposable.hpp"

namespace Quibblo::Game13::View::Game {

namespace {
void Deactivate(const puddle::Ref<puddle::PlayableDirector>& timeline) {
  if (timeline) timeline->Owner().SetActive(false);
}
}  // namespace

void TowerTimelineManager::Awake() {
  // A timeline cut off by the next step reports no stop (it is restarted from its beginning), so
  // only a step that ran to its end moves the tower on.
  if (StartTimeline) StartTimeline->StoppedAsObservable().Subscribe([this](const auto&) { PlayWaitAnimation(0); }).AddTo(*this);
  for (size_t i = 0; i < NextTimelines.size(); ++i) {
    if (!NextTimelines[i]) continue;
    const int next = static_cast<int>(i) + 1;
    NextTimelines[i]
        ->StoppedAsObservable()
        .Subscribe([this, next](const auto&) {
          if (!PlayWaitAnimation(next)) PlayEndAnimation();
        })
        .AddTo(*this);
  }
  if (WaitTimelines.size() >= 5 && WaitTimelines[4])
    WaitTimelines[4]->StoppedAsObservable().Subscribe([this](const auto&) { onWait5_.OnNext(puddle::Unit{}); }).AddTo(*this);
  if (EndTimeline) EndTimeline->StoppedAsObservable().Subscribe([this](const auto&) { OnEnd(); }).AddTo(*this);
}

void TowerTimelineManager::OnDestroy() {
  onWait5_.OnCompleted();
  onEnd_.OnCompleted();
}

void TowerTimelineManager::Log(const char* what, const puddle::Ref<puddle::PlayableDirector>& timeline) const {
  puddle::Log::Debug(Owner().Name() + " : " + what + " " + (timeline ? timeline->Owner().Name() : std::string("(none)")));
}

void TowerTimelineManager::Play(const puddle::Ref<puddle::PlayableDirector>& timeline) {
  if (!timeline) return;
  timeline->Owner().SetActive(true);
  timeline->PlayFromStart();
}

void TowerTimelineManager::StopAnimation() {
  Deactivate(StartTimeline);
  for (const auto& t : WaitTimelines) Deactivate(t);
  for (const auto& t : NextTimelines) Deactivate(t);
  Deactivate(EndTimeline);
}

void TowerTimelineManager::PlayStartAnimation() {
  Log("PlayStartAnimation", StartTimeline);
  StopAnimation();
  isWait_ = false;
  Play(StartTimeline);
}

bool TowerTimelineManager::PlayWaitAnimation(int n) {
  StopAnimation();
  if (n < 0 || static_cast<size_t>(n) >= WaitTimelines.size()) return false;
  const auto& timeline = WaitTimelines[static_cast<size_t>(n)];
  Log("PlayWaitAnimation", timeline);
  isWait_ = true;
  Play(timeline);
  ShowArrow();
  return true;
}

bool TowerTimelineManager::PlayNextAnimation(int n) {
  StopAnimation();
  if (n < 0 || static_cast<size_t>(n) >= NextTimelines.size()) return false;
  const auto& timeline = NextTimelines[static_cast<size_t>(n)];
  Log("PlayNextAnimation", timeline);
  isWait_ = false;
  Play(timeline);
  return true;
}

void TowerTimelineManager::PlayEndAnimation() {
  Log("PlayEndAnimation", EndTimeline);
  StopAnimation();
  isWait_ = false;
  Play(EndTimeline);
}

void TowerTimelineManager::OnEnd() {
  StopAnimation();
  onEnd_.OnNext(puddle::Unit{});
}

void TowerTimelineManager::ShowArrow() {
  if (ArrowSpriteRenderer) ArrowSpriteRenderer->SetEnabled(true);
  // The arrow's animation starts over at every wait: its time counts the passes of this wait's
  // hint, not of every hint since the scene opened (which would hide it at once from the second
  // wait on).
  if (ArrowAnimator && ArrowAnimator->HasController()) {
    const std::string state = ArrowAnimator->GetCurrentAnimatorStateInfo(0).name;
    if (!state.empty()) {
      ArrowAnimator->Play(state, 0, 0);
      arrowRestartPending_ = true;
    }
  }
}

void TowerTimelineManager::Update() {
  if (!isWait_ || !ArrowSpriteRenderer || !ArrowSpriteRenderer->Enabled() || !ArrowAnimator) return;
  const double passes = ArrowAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // The restart takes effect at the animator's next step: until then it still reports the last
  // wait's passes.
  if (arrowRestartPending_) {
    if (passes < kArrowHideNormalizedTime) arrowRestartPending_ = false;
    return;
  }
  if (passes > kArrowHideNormalizedTime) ArrowSpriteRenderer->SetEnabled(false);
}

}  // namespace Quibblo::Game13::View::Game
