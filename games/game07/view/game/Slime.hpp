#pragma once
// A bouncing slime: on its first frame it takes a colour from the game's list, is launched with a
// random impulse and plays its appearing; when it bumps into another slime it plays one of its bump
// reactions (one at a time, none while it appears or disappears); touched, it says so; told to go,
// it plays its disappearing and then reports that it may be destroyed.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game07/view/game/ISlime.hpp"

namespace Quibblo::Game07::View::Game {

class Slime : public puddle::Component, public ISlime, public puddle::IPointerDownHandler, public puddle::ICollisionHandler2D {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game07.View.Game.Slime";
  static constexpr const char* kSlimeTag = "game07Slime";
  static void Bind(puddle::BinderOf<Slime> auto& b) {
    b.Field("slimeColorRenderer", &Slime::slimeColorRenderer);
    b.Field("rigidbody", &Slime::rigidbody);
    b.Field("slimeCreateTimeLine", &Slime::slimeCreateTimeLine);
    b.Field("slimeDeleteTimeLine", &Slime::slimeDeleteTimeLine);
    b.Field("slimeCollisonTimeLines", &Slime::slimeCollisonTimeLines);
  }

  puddle::Observable<puddle::Unit> OnSlimeClickAsObservable() override { return clickedSubject.AsObservable(); }
  puddle::Observable<puddle::Unit> OnSlimeDleteAsObservable() override { return deleteSubject.AsObservable(); }
  void slimeDelete() override;
  // Plays a bump reaction drawn at random, unless one, the appearing or the disappearing is playing.
  void CollisionShow();

  Common::Slime::SlimeColor SlimeColor() const { return slimeColor; }
  bool IsReacting() const { return slimeCollionTimelineNow; }
  bool IsDeleting() const { return deleting_; }
  // The bump reaction playing or last played; null before the first.
  const puddle::Ref<puddle::PlayableDirector>& CollisionTimeLine() const { return slimeCollisonTimeLine; }

  puddle::Ref<Common::Slime::SlimeColorRenderer> slimeColorRenderer;
  puddle::Ref<puddle::Rigidbody2D> rigidbody;
  puddle::Ref<puddle::PlayableDirector> slimeCreateTimeLine;
  puddle::Ref<puddle::PlayableDirector> slimeDeleteTimeLine;
  std::vector<puddle::Ref<puddle::PlayableDirector>> slimeCollisonTimeLines;

 protected:
  void Awake() override;
  void Start() override;
  void OnPointerDown(puddle::PointerEventData& eventData) override;
  void OnCollisionEnter2D(const puddle::Collision2D& collision) override;

 private:
  void CollisionStop(const puddle::Ref<puddle::PlayableDirector>& stopped);
  void PlayEnd();

  puddle::Subject<puddle::Unit> clickedSubject;
  puddle::Subject<puddle::Unit> deleteSubject;
  Common::Slime::SlimeColor slimeColor = Common::Slime::SlimeColor::LightBlue;
  puddle::Ref<puddle::PlayableDirector> slimeCollisonTimeLine;
  // Set from the slime's making on: a bump in the physics step before its first frame is already
  // part of its appearing.
  bool slimeCollionTimelineNow = true;
  bool deleting_ = false;
};

}  // namespace Quibblo::Game07::View::Game
