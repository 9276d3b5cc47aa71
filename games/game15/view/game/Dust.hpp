#pragma once
// One speck of dust on a slime. While taps are on, the first pointer down wipes it: it is marked
// clean, its collider goes off and its wipe timeline plays; every accepted pointer down is then
// reported on the click stream.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace Quibblo::Game15::View::Game {

class Dust : public puddle::Component, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game15.View.Game.Dust";
  static void Bind(puddle::BinderOf<Dust> auto& b) {
    b.Field("spriteRenderer", &Dust::spriteRenderer);
    b.Field("DustCollider", &Dust::DustCollider);
    b.Field("TapAnimation", &Dust::TapAnimation);
  }

  void OnPointerDown(puddle::PointerEventData& eventData) override;
  puddle::Observable<puddle::Unit> OnClickAsObservable() const { return clickedSubject.AsObservable(); }
  void SetEnableTap(bool enable) { enableTap = enable; }
  bool EnableTap() const { return enableTap; }
  bool IsCleaned() const { return isCleaned; }
  // The wipe is playing (from its start until it stops).
  bool IsAnimation() const { return isAnimation; }

  // Appearance, for content and tools; the rules do not use them.
  void setColor(puddle::Color color);
  void setScale(float scale);
  void setRotationByEuler(puddle::Vector3 euler);
  void setRotationByEuler(float x, float y, float z) { setRotationByEuler({x, y, z}); }

  puddle::Ref<puddle::SpriteRenderer> spriteRenderer;
  puddle::Ref<puddle::Collider2D> DustCollider;
  puddle::Ref<puddle::PlayableDirector> TapAnimation;

 protected:
  void Awake() override;
  void OnDestroy() override { clickedSubject.OnCompleted(); }

 private:
  puddle::Subject<puddle::Unit> clickedSubject;
  bool enableTap = false;
  bool isCleaned = false;
  bool isAnimation = false;
};

}  // namespace Quibblo::Game15::View::Game
