#pragma once
// A balloon with a slime inside. Four timeline players, each on its own object, show its states:
// appearing, idling, popping and the freed slime idling; only one of them is active at a time, and
// each plays from its start whenever it is shown.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/game10/view/game/IBalloonObject.hpp"
#include "games/game10/view/game/Slime.hpp"

namespace Quibblo::Game10::View::Game {

class BalloonObject : public puddle::Component, public IBalloonObject, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game10.View.Game.BalloonObject";
  static void Bind(puddle::BinderOf<BalloonObject> auto& b) {
    b.Field("slime", &BalloonObject::slime);
    b.Field("BalloonDefault", &BalloonObject::BalloonDefault);
    b.Field("BalloonWait", &BalloonObject::BalloonWait);
    b.Field("BalloonBreak", &BalloonObject::BalloonBreak);
    b.Field("BalloonSlimeWait", &BalloonObject::BalloonSlimeWait);
  }

  // Deactivates the objects of all four players (what they were doing is left where it was).
  void StopTimeline();
  void Default() override;
  void Wait() override;
  void Break() override;
  void resetBalloon() override;
  void SetColor(Common::Slime::SlimeColor slimeColor) override;
  bool isBreaked() const override { return isBreak_; }
  void setEnableTap(bool enable) override { enableTap_ = enable; }
  bool TapEnabled() const { return enableTap_; }
  puddle::Observable<puddle::Unit> OnClickAsObservable() const override { return onClick_.AsObservable(); }
  puddle::Observable<Common::Slime::SlimeColor> OnBreakAnimationEndAsObservable() const override {
    return onBreakAnimationEnd_.AsObservable();
  }
  void OnPointerDown(puddle::PointerEventData& eventData) override;

  puddle::Ref<Slime> slime;
  puddle::Ref<puddle::PlayableDirector> BalloonDefault;
  puddle::Ref<puddle::PlayableDirector> BalloonWait;
  puddle::Ref<puddle::PlayableDirector> BalloonBreak;
  puddle::Ref<puddle::PlayableDirector> BalloonSlimeWait;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnBreakAnimationEnd();
  // Activates the player's object and plays it from its start.
  static void Show(const puddle::Ref<puddle::PlayableDirector>& player);

  puddle::Subject<puddle::Unit> onClick_;
  puddle::Subject<Common::Slime::SlimeColor> onBreakAnimationEnd_;
  bool isBreak_ = false;
  bool enableTap_ = true;
};

}  // namespace Quibblo::Game10::View::Game
