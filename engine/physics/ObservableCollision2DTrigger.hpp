#pragma once
// The contact callbacks of its object as streams, for code that subscribes rather than overrides
// ICollisionHandler2D ("the slime collider's trigger-enter stream"). The streams complete when the
// component is destroyed.
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/rx/Subject.hpp"

namespace puddle {

class ObservableCollision2DTrigger : public Component, public ICollisionHandler2D {
 public:
  // The one on `object`, added when there is none.
  static ObservableCollision2DTrigger& On(SceneObject& object);

  Observable<Collision2D> OnCollisionEnter2DAsObservable() const { return collisionEnter_.AsObservable(); }
  Observable<Collision2D> OnCollisionExit2DAsObservable() const { return collisionExit_.AsObservable(); }
  // Items are the other collider (in an exit it may read null: destroyed while overlapping).
  Observable<Ref<Collider2D>> OnTriggerEnter2DAsObservable() const { return triggerEnter_.AsObservable(); }
  Observable<Ref<Collider2D>> OnTriggerExit2DAsObservable() const { return triggerExit_.AsObservable(); }

  void OnCollisionEnter2D(const Collision2D& collision) override { collisionEnter_.OnNext(collision); }
  void OnCollisionExit2D(const Collision2D& collision) override { collisionExit_.OnNext(collision); }
  void OnTriggerEnter2D(Collider2D& other) override { triggerEnter_.OnNext(Ref<Collider2D>(other)); }
  void OnTriggerExit2D(Ref<Collider2D> other) override { triggerExit_.OnNext(other); }

 protected:
  void OnDestroy() override;

 private:
  Subject<Collision2D> collisionEnter_, collisionExit_;
  Subject<Ref<Collider2D>> triggerEnter_, triggerExit_;
};

}  // namespace puddle
