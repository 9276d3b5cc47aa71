/*
 * Turns animation callbacks into two streams, one for changes away from Base and one for changes
 * back. SlimeContainer::TransformAsync subscribes to the one that fits its direction and waits for
 * the matching shape.
 */
#pragma once
// Sits on the slime's animated object; the shape-change clips call its Dispatch operations at
// their end with the shape's number.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "games/game01/view/game/ISlimeAnimationEventReceiver.hpp"

namespace Quibblo::Game01::View::Game {

class SlimeAnimationEventReceiver : public puddle::Component, public ISlimeAnimationEventReceiver {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.View.Game.SlimeAnimationEventReceiver";
  static void Bind(puddle::BinderOf<SlimeAnimationEventReceiver> auto& b) {
    // Bound by name, so renaming either method means keeping these strings in step with the clips.
    b.Method("DispatchFromBaseEnd", &SlimeAnimationEventReceiver::DispatchFromBaseEnd);
    b.Method("DispatchToBaseEnd", &SlimeAnimationEventReceiver::DispatchToBaseEnd);
  }

  puddle::Observable<Common::Slime::SlimeNormalShapeType> DidTransformFromBaseFinishAsObservable() override {
    return FromBaseSubject.AsObservable();
  }
  puddle::Observable<Common::Slime::SlimeNormalShapeType> DidTransformToBaseFinishAsObservable() override {
    return ToBaseSubject.AsObservable();
  }

  // The number is cast without a range check; a waiting morph ends only when it equals the shape
  // it expects.
  void DispatchFromBaseEnd(int transform) { FromBaseSubject.OnNext(static_cast<Common::Slime::SlimeNormalShapeType>(transform)); }
  void DispatchToBaseEnd(int transform) { ToBaseSubject.OnNext(static_cast<Common::Slime::SlimeNormalShapeType>(transform)); }

  // Passes a value to current subscribers, so a listener has to subscribe before the clip ends.
  puddle::Subject<Common::Slime::SlimeNormalShapeType> FromBaseSubject;
  puddle::Subject<Common::Slime::SlimeNormalShapeType> ToBaseSubject;
};

}  // namespace Quibblo::Game01::View::Game
