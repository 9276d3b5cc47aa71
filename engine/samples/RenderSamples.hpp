#pragma once
// Components of the rendering and UI demo scene (content/samples/RenderDemo.scene.json).
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace puddle::samples {

// Counts a button's clicks into a label ("3 かい") and a gauge that fills up every ten clicks.
class ClickCounter : public Component {
 public:
  Ref<Button> button;
  Ref<Text> label;
  Ref<Image> gauge;
  int clicks = 0;
  static void Bind(Binder<ClickCounter>& b);

 protected:
  void Start() override;

 private:
  void Show();
};

// A tapped sprite takes the next colour of its list and throws a burst of particles in it.
class TapBurst : public Component, public IPointerDownHandler {
 public:
  Ref<SpriteRenderer> body;
  Ref<ParticleSystem> burst;
  std::vector<Color> colors;
  int taps = 0;
  static void Bind(Binder<TapBurst>& b);
  void OnPointerDown(PointerEventData& eventData) override;
};

// Moves its object to wherever a finger drags it (the light of the mask demo).
class DragFollower : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  int drags = 0;
  static void Bind(Binder<DragFollower>& b);
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
};

}  // namespace puddle::samples

namespace puddle {
void RegisterRenderSampleTypes();
}
