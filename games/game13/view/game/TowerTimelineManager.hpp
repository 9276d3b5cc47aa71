#pragma once
// One tower layout of game 13 and its timelines: the start (the first piece drops in), the wait
// steps (the tower stands and the arrow hints at a tap), the next steps (a piece drops onto it) and
// the end (the finished tower's show). Each timeline sits on its own object, and only the current
// one is active. The wiring between them is made here: the start leads to wait 0, next i to wait
// i + 1 or, when there is none, to the end; the fifth wait reports that it is over, and the end
// reports the tower done.
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace Quibblo::Game13::View::Game {

class TowerTimelineManager : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game13.View.Game.TowerTimelineManager";
  static void Bind(puddle::BinderOf<TowerTimelineManager> auto& b) {
    b.Field("StartTimeline", &TowerTimelineManager::StartTimeline);
    b.Field("WaitTimelines", &TowerTimelineManager::WaitTimelines);
    b.Field("NextTimelines", &TowerTimelineManager::NextTimelines);
    b.Field("EndTimeline", &TowerTimelineManager::EndTimeline);
    b.Field("ArrowSpriteRenderer", &TowerTimelineManager::ArrowSpriteRenderer);
    b.Field("ArrowAnimator", &TowerTimelineManager::ArrowAnimator);
  }
  // The arrow hides once its animation has run a little under three times.
  static constexpr double kArrowHideNormalizedTime = 2.9;

  void StopAnimation();
  void PlayStartAnimation();
  bool PlayWaitAnimation(int n);
  bool PlayNextAnimation(int n);
  void PlayEndAnimation();
  void OnEnd();

  puddle::Observable<puddle::Unit> OnEndAsObservable() const { return onEnd_.AsObservable(); }
  puddle::Observable<puddle::Unit> OnWait5AsObservable() const { return onWait5_.AsObservable(); }
  bool getIsWait() const { return isWait_; }

  puddle::Ref<puddle::PlayableDirector> StartTimeline;
  std::vector<puddle::Ref<puddle::PlayableDirector>> WaitTimelines;
  std::vector<puddle::Ref<puddle::PlayableDirector>> NextTimelines;
  puddle::Ref<puddle::PlayableDirector> EndTimeline;
  puddle::Ref<puddle::SpriteRenderer> ArrowSpriteRenderer;
  puddle::Ref<puddle::Animator> ArrowAnimator;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Log(const char* what, const puddle::Ref<puddle::PlayableDirector>& timeline) const;
  static void Play(const puddle::Ref<puddle::PlayableDirector>& timeline);
  void ShowArrow();

  puddle::Subject<puddle::Unit> onWait5_;
  puddle::Subject<puddle::Unit> onEnd_;
  bool isWait_ = false;
  bool arrowRestartPending_ = false;
};

}  // namespace Quibblo::Game13::View::Game
