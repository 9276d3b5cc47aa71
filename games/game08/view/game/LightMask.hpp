#pragma once
// The light: a sprite mask that cuts it out of the darkness, a trigger collider that finds slimes
// (on a kinematic body, so that moving it reports contacts) and a drag collider that the finger
// grabs and that says what the light stands on.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/game08/view/game/ILightMask.hpp"

namespace Quibblo::Game08::View::Game {

class LightMask : public puddle::Component,
                  public ILightMask,
                  public puddle::IBeginDragHandler,
                  public puddle::IDragHandler,
                  public puddle::IEndDragHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game08.View.Game.LightMask";
  static void Bind(puddle::BinderOf<LightMask> auto& b) {
    b.Field("dragCollider", &LightMask::dragCollider);
    b.Field("findCollider", &LightMask::findCollider);
  }

  puddle::Ref<puddle::Collider2D> FindCollider() const override { return findCollider; }
  void SetPosition(puddle::Vector3 position) override;
  puddle::Observable<puddle::Vector3> OnBeginDragAsObservable() const override { return onBeginDrag_.AsObservable(); }
  puddle::Observable<puddle::Vector3> OnDragAsObservable() const override { return onDrag_.AsObservable(); }
  puddle::Observable<puddle::Vector3> OnEndDragAsObservable() const override { return onEndDrag_.AsObservable(); }
  std::vector<puddle::Ref<puddle::Collider2D>> OverlapColliders() const override;

  void OnBeginDrag(puddle::PointerEventData& eventData) override { onBeginDrag_.OnNext(WorldPointOf(eventData)); }
  void OnDrag(puddle::PointerEventData& eventData) override { onDrag_.OnNext(WorldPointOf(eventData)); }
  void OnEndDrag(puddle::PointerEventData& eventData) override { onEndDrag_.OnNext(WorldPointOf(eventData)); }

  puddle::Ref<puddle::Collider2D> dragCollider;
  puddle::Ref<puddle::Collider2D> findCollider;

 protected:
  void OnDestroy() override;

 private:
  // The pointer's screen point as a world point at the depth of the light.
  puddle::Vector3 WorldPointOf(const puddle::PointerEventData& eventData) const;

  puddle::Subject<puddle::Vector3> onBeginDrag_, onDrag_, onEndDrag_;
};

}  // namespace Quibblo::Game08::View::Game
