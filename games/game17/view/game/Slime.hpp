#pragma once
// The drumming slime: six timelines (idle, drumming on each drum, square, spiky), each on its own
// object; only the object of the playing one is active, and an action's stop brings the idle back.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/game17/view/game/ISlime.hpp"

namespace Quibblo::Game17::View::Game {

class Slime : public puddle::Component, public ISlime, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game17.View.Game.Slime";
  static void Bind(puddle::BinderOf<Slime> auto& b) {
    b.Field("SlimeWaitTimeline", &Slime::SlimeWaitTimeline);
    b.Field("SlimeTaikoTimeline", &Slime::SlimeTaikoTimeline);
    b.Field("SlimeTaikoTimeline_Left", &Slime::SlimeTaikoTimeline_Left);
    b.Field("SlimeTaikoTimeline_Right", &Slime::SlimeTaikoTimeline_Right);
    b.Field("SlimeSquareTimeline", &Slime::SlimeSquareTimeline);
    b.Field("SlimeGizagizaTimeline", &Slime::SlimeGizagizaTimeline);
  }

  void Wait() override;
  void Taiko(Model::TaikoType type) override;
  void Square() override;
  void Gizagiza() override;
  // Deactivates the objects of all six players (a deactivated player holds where it was).
  void StopAnimation();
  puddle::Observable<puddle::Unit> OnClickedAsObservable() const override { return OnClickedSubject.AsObservable(); }
  void OnPointerDown(puddle::PointerEventData&) override { OnClickedSubject.OnNext(puddle::Unit{}); }

  puddle::Ref<puddle::PlayableDirector> SlimeWaitTimeline;
  puddle::Ref<puddle::PlayableDirector> SlimeTaikoTimeline;
  puddle::Ref<puddle::PlayableDirector> SlimeTaikoTimeline_Left;
  puddle::Ref<puddle::PlayableDirector> SlimeTaikoTimeline_Right;
  puddle::Ref<puddle::PlayableDirector> SlimeSquareTimeline;
  puddle::Ref<puddle::PlayableDirector> SlimeGizagizaTimeline;

 protected:
  void Awake() override;
  void OnDestroy() override { OnClickedSubject.OnCompleted(); }

 private:
  // Activates the player's object and plays it from its start (also when it was cut off halfway).
  static void PlayFromStart(const puddle::Ref<puddle::PlayableDirector>& player);

  puddle::Subject<puddle::Unit> OnClickedSubject;
};

}  // namespace Quibblo::Game17::View::Game
