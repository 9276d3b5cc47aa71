/*
 * Demo components that turn pointer input into visible changes. Bind ties each component's public
 * fields to string keys, and the registration function at the end enters the classes in the
 * TypeRegistry under their full names. Input arrives either through a click subscription made in
 * Start or through pointer handler overrides. References are fetched and tested at each use, so
 * one that yields null only skips its own part.
 */
#include "engine/samples/RenderSamples.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace puddle::samples {

void ClickCounter::Bind(Binder<ClickCounter>& b) {
  b.Field("button", &ClickCounter::button);
  b.Field("label", &ClickCounter::label);
  b.Field("gauge", &ClickCounter::gauge);
  b.Field("clicks", &ClickCounter::clicks);
}

void ClickCounter::Start() {
  Show();
  if (Button* b = button.Get()) {
    b->OnClickAsObservable()
        .Subscribe([this](const Unit&) {
          ++clicks;
          Show();
        })
        .AddTo(*this);
  }
}

void ClickCounter::Show() {
  if (Text* t = label.Get()) t->SetText(std::to_string(clicks) + " かい");
  // The gauge starts one step in and wraps: 0 clicks give 0.1, 9 give 1.0 and 10 give 0.1 again.
  if (Image* g = gauge.Get()) g->SetFillAmount(static_cast<float>(clicks % 10 + 1) / 10.0f);
}

void TapBurst::Bind(Binder<TapBurst>& b) {
  b.Field("body", &TapBurst::body);
  b.Field("burst", &TapBurst::burst);
  b.Field("colors", &TapBurst::colors);
  b.Field("taps", &TapBurst::taps);
}

void TapBurst::OnPointerDown(PointerEventData&) {
  ++taps;
  // The counter has already gone up, so with three colours the first tap takes index 1, the second
  // 2 and the third 0. An empty list means white, which also avoids a modulo by zero.
  Color c = colors.empty() ? Color::White() : colors[static_cast<size_t>(taps) % colors.size()];
  if (SpriteRenderer* r = body.Get()) r->SetColor(c);
  if (ParticleSystem* p = burst.Get()) {
    p->main.startColor = MinMaxColor(c);
    p->Emit(40);
  }
}

void DragFollower::Bind(Binder<DragFollower>& b) { b.Field("drags", &DragFollower::drags); }

namespace {
void MoveToPointer(SceneObject& o, const PointerEventData& e) {
  if (Camera* cam = Camera::Main()) {
    Vector3 p = o.Position();
    // The third value is the object's distance from the camera along z: an object at z 0 and a
    // camera at z -10 give 10. The object's own z is kept below, so a drag moves it in x and y
    // only.
    Vector3 w = cam->ScreenToWorldPoint({e.position.x, e.position.y, p.z - cam->Owner().Position().z});
    o.SetPosition({w.x, w.y, p.z});
  }
}
}  // namespace

void DragFollower::OnBeginDrag(PointerEventData& e) {
  ++drags;
  MoveToPointer(Owner(), e);
}
void DragFollower::OnDrag(PointerEventData& e) { MoveToPointer(Owner(), e); }
void DragFollower::OnEndDrag(PointerEventData& e) { MoveToPointer(Owner(), e); }

}  // namespace puddle::samples

namespace puddle {
void RegisterRenderSampleTypes() {
  auto& r = TypeRegistry::Instance();
  r.RegisterComponent<samples::ClickCounter>("puddle.samples.ClickCounter");
  r.RegisterComponent<samples::TapBurst>("puddle.samples.TapBurst");
  r.RegisterComponent<samples::DragFollower>("puddle.samples.DragFollower");
}
}  // namespace puddle
