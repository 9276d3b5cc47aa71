#include "trellin/Component/EventPreventer.hpp"

#include <algorithm>
#include <memory>

namespace Quibblo::Trellin {

using puddle::Ref;

void EventPreventer::Bind(puddle::Binder<EventPreventer>& b) { b.Field("collider2Ds", &EventPreventer::collider2Ds); }

puddle::ReactiveProperty<int>& EventPreventer::PreventRequestCount() {
  static puddle::ReactiveProperty<int> count(0);
  return count;
}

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
  if (count.Value() > 0) count.SetValue(count.Value() - 1);
}

void EventPreventer::ResetPrevention() { PreventRequestCount().SetValue(0); }

void EventPreventer::ChangeEventPrevention(const Ref<puddle::Collider2D>& target, bool prevention) {
  if (puddle::Collider2D* c = target.Get()) c->SetEnabled(!prevention);
}

void EventPreventer::ChangeEventPrevention(bool prevention) {
  // A copy: switching a collider may run code that registers or removes others.
  auto colliders = collider2Ds;
  for (const auto& c : colliders) ChangeEventPrevention(c, prevention);
}

void EventPreventer::Awake() {
  PreventRequestCount().AsObservable().Subscribe([this](const int& count) { ChangeEventPrevention(count > 0); }).AddTo(*this);
}

template <class T>
void EventPreventer::RegisterInto(std::vector<Ref<T>>& list, Ref<T> item) {
  list.push_back(item);
  ChangeEventPrevention(item, IsPrevented());
  if (T* t = item.Get()) {
    puddle::OnDestroyAsObservable(Ref<puddle::Component>(t))
        .Subscribe([&list, item](const puddle::Unit&) {
          auto it = std::find_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Id() == item.Id(); });
          if (it != list.end()) list.erase(it);
        })
        .AddTo(*this);
  }
}

void EventPreventer::Register(Ref<puddle::Collider2D> collider2D) { RegisterInto(collider2Ds, collider2D); }

}  // namespace Quibblo::Trellin
