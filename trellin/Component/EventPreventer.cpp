/*
 * Turns a shared request count into on/off switches on the objects each component holds. Prevent
 * and Release move the count; the subscription made in Awake passes every change on to the four
 * lists as "blocked while above 0". Registering an object applies the current state to it at once,
 * so it need not wait for the next change. Objects that no longer resolve are skipped.
 */
#include "trellin/Component/EventPreventer.hpp"

#include <algorithm>
#include <memory>

#include "engine/content/TypeRegistry.hpp"

namespace Quibblo::Trellin {

using puddle::Ref;

void EventPreventer::Bind(puddle::Binder<EventPreventer>& b) {
  b.Field("raycasters", &EventPreventer::raycasters);
  b.Field("canvasGroups", &EventPreventer::canvasGroups);
  b.Field("graphics", &EventPreventer::graphics);
  b.Field("collider2Ds", &EventPreventer::collider2Ds);
}

puddle::ReactiveProperty<int>& EventPreventer::PreventRequestCount() {
  static puddle::ReactiveProperty<int> count(0);
  return count;
}

// Requests nest: with two open the count is 2, and disposing one leaves 1, so input stays blocked
// until the second is disposed too. The shared flag makes each handle release at most once.
puddle::Disposable EventPreventer::Prevent() {
  auto& count = PreventRequestCount();
  count.SetValue(count.Value() + 1);
  auto released = std::make_shared<bool>(false);
  return puddle::Disposable::Create([released] {
    if (*released) return;
    *released = true;
    Release();
  });
}

puddle::Disposable EventPreventer::PreventUntilDestroy(Ref<puddle::SceneObject> object) {
  return PreventUntil(puddle::OnDestroyAsObservable(object));
}

puddle::Disposable EventPreventer::PreventUntilDestroy(Ref<puddle::Component> component) {
  return PreventUntil(puddle::OnDestroyAsObservable(component));
}

void EventPreventer::Release() {
  auto& count = PreventRequestCount();
  // The check keeps a release that comes after ResetPrevention from taking the count below 0.
  if (count.Value() > 0) count.SetValue(count.Value() - 1);
}

void EventPreventer::ResetPrevention() { PreventRequestCount().SetValue(0); }

void EventPreventer::ChangeEventPrevention(const Ref<puddle::BaseRaycaster>& target, bool prevention) {
  if (puddle::BaseRaycaster* r = target.Get()) r->SetEnabled(!prevention);
}

void EventPreventer::ChangeEventPrevention(const Ref<puddle::CanvasGroup>& target, bool prevention) {
  if (puddle::CanvasGroup* g = target.Get()) g->SetInteractable(!prevention);
}

void EventPreventer::ChangeEventPrevention(const Ref<puddle::Graphic>& target, bool prevention) {
  if (puddle::Graphic* g = target.Get()) g->SetRaycastTarget(!prevention);
}

void EventPreventer::ChangeEventPrevention(const Ref<puddle::Collider2D>& target, bool prevention) {
  if (puddle::Collider2D* c = target.Get()) c->SetEnabled(!prevention);
}

void EventPreventer::ChangeEventPrevention(bool prevention) {
  // Copies: switching an object may run code that registers or removes others.
  for (const auto& r : std::vector(raycasters)) ChangeEventPrevention(r, prevention);
  for (const auto& g : std::vector(canvasGroups)) ChangeEventPrevention(g, prevention);
  for (const auto& g : std::vector(graphics)) ChangeEventPrevention(g, prevention);
  for (const auto& c : std::vector(collider2Ds)) ChangeEventPrevention(c, prevention);
}

void EventPreventer::Awake() {
  // Subscribing delivers the current count immediately, so a component that wakes during a block
  // switches its objects off right away. AddTo ends the subscription with this component, which
  // the lambda holds by raw pointer.
  PreventRequestCount().AsObservable().Subscribe([this](const int& count) { ChangeEventPrevention(count > 0); }).AddTo(*this);
}

template <class T>
void EventPreventer::RegisterInto(std::vector<Ref<T>>& list, Ref<T> item) {
  list.push_back(item);
  ChangeEventPrevention(item, IsPrevented());
  if (T* t = item.Get()) {
    // Drops the entry when the object is destroyed. The lambda refers to a list inside this
    // component, so the subscription must not outlive it.
    puddle::OnDestroyAsObservable(Ref<puddle::Component>(t))
        .Subscribe([&list, item](const puddle::Unit&) {
          // Matches by id and erases one entry; an object registered twice has two entries and two
          // subscriptions, each removing one.
          auto it = std::find_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Id() == item.Id(); });
          if (it != list.end()) list.erase(it);
        })
        .AddTo(*this);
  }
}

void EventPreventer::Register(Ref<puddle::BaseRaycaster> raycaster) { RegisterInto(raycasters, raycaster); }
void EventPreventer::Register(Ref<puddle::CanvasGroup> canvasGroup) { RegisterInto(canvasGroups, canvasGroup); }
void EventPreventer::Register(Ref<puddle::Graphic> graphic) { RegisterInto(graphics, graphic); }
void EventPreventer::Register(Ref<puddle::Collider2D> collider2D) { RegisterInto(collider2Ds, collider2D); }

}  // namespace Quibblo::Trellin
