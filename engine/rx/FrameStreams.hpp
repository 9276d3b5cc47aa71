#pragma once
// Streams driven by the frame loop: every frame, one-shot timers in seconds of game time or frames,
// and the lifecycle events of components and objects.
#include "engine/core/Object.hpp"
#include "engine/rx/Observable.hpp"

namespace puddle {

class Component;
class SceneObject;

namespace Observables {
// The frame number, once per frame after the components' Update.
Observable<long long> EveryUpdate();
// One item after `seconds` of scaled game time, then completion.
Observable<Unit> Timer(double seconds);
// One item after `frames` frames, then completion.
Observable<Unit> TimerFrame(int frames);
}  // namespace Observables

// One item when the component / object is destroyed (at once, completed, if it already is).
Observable<Unit> OnDestroyAsObservable(Ref<Component> component);
Observable<Unit> OnDestroyAsObservable(Ref<SceneObject> object);
// Every frame while the component is active and enabled; completes when it is destroyed.
Observable<Unit> UpdateAsObservable(Ref<Component> component);
// One item in the component's first frame (right away if it has started), then completion.
Observable<Unit> StartAsObservable(Ref<Component> component);

namespace detail {
void EmitFrameUpdate();
void ResetFrameStreams();
}  // namespace detail

}  // namespace puddle
