/*
 * Turns the frame loop into streams. EmitFrameUpdate pushes the frame number into one shared
 * subject; the timers and the update and start streams are built on EveryUpdate, which subscribes
 * to it, while the destroy streams hang on the target's own destruction callback.
 * ResetFrameStreams swaps the subject for a fresh one between runs.
 */
#include "engine/rx/FrameStreams.hpp"

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/rx/Subject.hpp"

namespace puddle {
namespace {
std::unique_ptr<Subject<long long>>& FrameSubjectSlot() {
  static std::unique_ptr<Subject<long long>> subject = std::make_unique<Subject<long long>>();
  return subject;
}
Subject<long long>& FrameSubject() { return *FrameSubjectSlot(); }
}  // namespace

namespace detail {
double RxClockSeconds() { return Time::UnscaledTimeSinceStart(); }
void EmitFrameUpdate() { FrameSubject().OnNext(Time::FrameCount()); }
void ResetFrameStreams() {
  // Observers of one engine run must not hear the next one (tests run several in one process).
  FrameSubject().Dispose();
  FrameSubjectSlot() = std::make_unique<Subject<long long>>();
}
}  // namespace detail

namespace Observables {

Observable<long long> EveryUpdate() {
  // The subject is looked up at subscription, so an observable kept across a reset joins the new
  // subject.
  return Observable<long long>([](const Observer<long long>& o) { return FrameSubject().AsObservable().Subscribe(o); });
}

Observable<Unit> Timer(double seconds) {
  return Observable<Unit>([seconds](const Observer<Unit>& o) {
    auto elapsed = std::make_shared<double>(0);
    auto start = Time::FrameCount();
    // Shared so that the frame callback can dispose its own subscription.
    auto sub = std::make_shared<Disposable>();
    auto done = std::make_shared<bool>(false);
    *sub = EveryUpdate().Subscribe([o, elapsed, start, seconds, sub, done](long long frame) {
      // The frame of subscription does not count. Subscribed in frame 10 for 0.05 s at 0.02 s a
      // frame, the sum reaches 0.06 and fires in frame 13.
      if (*done || frame <= start) return;
      *elapsed += Time::DeltaTime();
      // The tolerance absorbs rounding in the sum, which could otherwise cost an extra frame.
      if (*elapsed + 1e-6 >= seconds) {
        *done = true;
        sub->Dispose();
        o.OnNext(Unit{});
        o.OnCompleted();
      }
    });
    // Had the callback finished during Subscribe, it would have disposed a still empty handle, so
    // the real one is disposed here.
    if (*done) sub->Dispose();
    return Disposable::Create([sub, done] {
      *done = true;
      sub->Dispose();
    });
  });
}

Observable<Unit> TimerFrame(int frames) {
  return Observable<Unit>([frames](const Observer<Unit>& o) {
    // Zero or negative counts wait one frame. From frame 10, a count of 3 fires in frame 13.
    auto target = Time::FrameCount() + std::max(frames, 1);
    auto sub = std::make_shared<Disposable>();
    auto done = std::make_shared<bool>(false);
    *sub = EveryUpdate().Subscribe([o, target, sub, done](long long frame) {
      if (*done || frame < target) return;
      *done = true;
      sub->Dispose();
      o.OnNext(Unit{});
      o.OnCompleted();
    });
    return Disposable::Create([sub, done] {
      *done = true;
      sub->Dispose();
    });
  });
}

}  // namespace Observables

namespace {
// A subject fed by a destruction callback, shared by all subscribers of one target.
template <class Target>
Observable<Unit> DestroyStream(Ref<Target> target) {
  return Observable<Unit>([target](const Observer<Unit>& o) -> Disposable {
    Target* t = target.Get();
    if (!t) {
      o.OnNext(Unit{});
      o.OnCompleted();
      return {};
    }
    // Disposal does not withdraw the destruction callback; it clears this flag, and the callback
    // then stays silent.
    auto alive = std::make_shared<bool>(true);
    t->OnDestroyed([o, alive] {
      if (!*alive) return;
      *alive = false;
      o.OnNext(Unit{});
      o.OnCompleted();
    });
    return Disposable::Create([alive] { *alive = false; });
  });
}
}  // namespace

Observable<Unit> OnDestroyAsObservable(Ref<Component> component) { return DestroyStream(component); }
Observable<Unit> OnDestroyAsObservable(Ref<SceneObject> object) { return DestroyStream(object); }

Observable<Unit> UpdateAsObservable(Ref<Component> component) {
  // Inactive frames are filtered out without ending the stream. For a component already gone,
  // TakeUntil completes before subscribing to frames.
  return Observables::EveryUpdate()
      .Where([component](const long long&) {
        Component* c = component.Get();
        return c && c->IsActiveAndEnabled();
      })
      .AsUnitObservable()
      .TakeUntil(OnDestroyAsObservable(component));
}

Observable<Unit> StartAsObservable(Ref<Component> component) {
  return Observable<Unit>([component](const Observer<Unit>& o) -> Disposable {
    Component* c = component.Get();
    if (c && c->HasStarted()) {
      o.OnNext(Unit{});
      o.OnCompleted();
      return {};
    }
    // The first filter also lets a frame through once the component is gone, so that First() ends
    // the wait; the second then drops that item, and the subscriber hears completion alone.
    return Observables::EveryUpdate()
        .Where([component](const long long&) {
          Component* x = component.Get();
          return !x || x->HasStarted();
        })
        .First()
        .Where([component](const long long&) { return component.IsAlive(); })
        .AsUnitObservable()
        .Subscribe(o);
  });
}

}  // namespace puddle
