// Per-frame cost of animation: 200 animated objects under state machines and 50 timeline players,
// evaluated through the engine's frame loop (the Animation phase dominates these frames).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationContent.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace {

using namespace puddle;

// Receiver for the calls that the clips and timelines below make by name. The bound names must
// match the strings in the JSON: DispatchEnd in the squash clip's event, DispatchBeat in the Sink
// track's markers.
class SignalSink final : public Component {
 public:
  static void Bind(Binder<SignalSink>& b) {
    b.Method("DispatchBeat", &SignalSink::DispatchBeat);
    b.Method("DispatchEnd", &SignalSink::DispatchEnd);
  }
  void DispatchBeat() { ++beats; }
  // Takes an int because the squash clip's event carries an intParameter.
  void DispatchEnd(int) { ++ends; }
  long beats = 0, ends = 0;
};

// Builds the whole benchmark scene in its constructor, so that loading and set-up stay outside the
// timed loop. The clips, controller and timeline are built once and shared by the animated objects
// and the stages.
struct Fixture {
  Engine engine;
  std::vector<std::unique_ptr<Asset>> assets;
  std::vector<Ref<Animator>> animators;

  template <class A, class... Args>
  A* Keep(Args&&... args) {
    // The pointer is read before the move, which leaves the unique_ptr empty. It stays valid for
    // the fixture's life even when the vector grows, since growing moves the owners and not the
    // assets.
    auto a = std::make_unique<A>(std::forward<Args>(args)...);
    A* raw = a.get();
    assets.push_back(std::move(a));
    return raw;
  }

  Fixture(int animated, int timelines) {
    RegisterAnimationTypes();
    // Registration comes before any JSON is parsed or any component added, as both below refer to
    // registered types.
    TypeRegistry::Instance().RegisterComponent<SignalSink>("bench.SignalSink");
    // Keeps log output below Error from adding to the measured frames. The destructor sets Debug
    // again, whatever the level was before.
    Log::SetMinimumLevel(LogLevel::Error);
    Scene& scene = engine.CreateScene("Bench");
    engine.SetActiveScene(&scene);

    // A breathing idle (4 curves, smooth) and a one-second squash with an end event.
    auto idle = std::make_shared<const AnimationClip>(ParseAnimationClip(nlohmann::json::parse(R"({
      "loop": true, "length": 1.2, "curves": [
        {"path": "Body", "component": "Transform", "property": "localScale.x", "interpolation": "smooth", "keys": [[0, 1], [0.6, 1.1], [1.2, 1]]},
        {"path": "Body", "component": "Transform", "property": "localScale.y", "interpolation": "smooth", "keys": [[0, 1], [0.6, 0.9], [1.2, 1]]},
        {"path": "Body", "component": "Transform", "property": "localPosition.y", "interpolation": "smooth", "keys": [[0, 0], [0.6, 0.1], [1.2, 0]]},
        {"path": "Body/Face", "component": "Transform", "property": "localEulerAngles.z", "keys": [[0, -5], [0.6, 5], [1.2, -5]]}]})"),
                                                                         "idle"));
    auto squash = std::make_shared<const AnimationClip>(ParseAnimationClip(nlohmann::json::parse(R"({
      "length": 1, "curves": [
        {"path": "Body", "component": "Transform", "property": "localScale.y", "keys": [[0, 1], [0.5, 0.4], [1, 1]]}],
      "events": [{"time": 1, "function": "DispatchEnd", "intParameter": 1}]})"),
                                                                           "squash"));
    // The trigger takes Idle to Squash, and exitTime 1 leads back to Idle. With the one-second
    // clip, a squash thus takes about 60 frames at 1/60 s.
    auto def = std::make_shared<ControllerDefinition>(ParseControllerDefinition(nlohmann::json::parse(R"({
      "parameters": [{"name": "Squash", "type": "trigger"}],
      "layers": [{"behaviours": ["puddle.StateMachineEventReporter"], "states": [
        {"name": "Idle", "clip": "idle", "transitions": [{"to": "Squash", "conditions": [{"parameter": "Squash"}]}]},
        {"name": "Squash", "clip": "squash", "transitions": [{"to": "Idle", "exitTime": 1}]}]}]})"),
                                                                                "bench"));
    // The JSON names the clips, and the clip objects are put in by hand here. The indices follow
    // the order of the states in the JSON (0 Idle, 1 Squash), so reordering those means changing
    // these lines too.
    def->layers[0].states[0].clip = idle;
    def->layers[0].states[1].clip = squash;
    auto* controller = Keep<AnimatorController>(def);
    auto* hop = Keep<AnimationClipAsset>(squash);
    (void)hop;

    auto tdef = std::make_shared<TimelineDefinition>(ParseTimelineDefinition(nlohmann::json::parse(R"({
      "duration": 2, "tracks": [
        {"type": "activation", "name": "Spark", "clips": [{"start": 0.5, "duration": 1}]},
        {"type": "animation", "name": "Mover", "clips": [{"start": 0, "duration": 2, "asset": {"clip": "idle"}}]},
        {"type": "signal", "name": "Sink", "markers": [{"time": 0.5, "method": "DispatchBeat"}, {"time": 1.5, "method": "DispatchBeat"}]}]})"),
                                                                             "bench"));
    // Gives the idle clip to the timeline clips that play an animation. The cast yields null for
    // any other kind of asset, and for none at all, so those clips are passed over.
    for (auto& t : tdef->tracks)
      for (auto& c : t.clips)
        if (auto* a = dynamic_cast<AnimationPlayableAsset*>(c.asset.get())) a->clip = idle;
    auto* timeline = Keep<TimelineAsset>(tdef);

    // The child names must match the curve paths: the clips address Body and Body/Face below the
    // object that carries the Animator.
    for (int i = 0; i < animated; ++i) {
      auto slime = SceneObject::Create("Slime" + std::to_string(i));
      auto body = SceneObject::Create("Body", slime);
      SceneObject::Create("Face", body);
      slime->AddComponent<SignalSink>();
      auto* animator = slime->AddComponent<Animator>();
      animator->SetController(Ref<AnimatorController>(controller));
      animators.emplace_back(animator);
    }
    for (int i = 0; i < timelines; ++i) {
      auto stage = SceneObject::Create("Stage" + std::to_string(i));
      auto spark = SceneObject::Create("Spark", stage);
      auto mover = SceneObject::Create("Mover", stage);
      // Mover gets the same Body and Face children, because its track plays the same idle clip.
      auto moverBody = SceneObject::Create("Body", mover);
      SceneObject::Create("Face", moverBody);
      stage->AddComponent<SignalSink>();
      auto* director = stage->AddComponent<PlayableDirector>();
      director->SetPlayableAsset(Ref<TimelineAsset>(timeline));
      // The timeline lasts 2 s, or 120 frames; looping keeps the players busy however many frames
      // the benchmark runs.
      director->SetExtrapolationMode(DirectorWrapMode::Loop);
      // The binding keys are the track names in the timeline JSON, so a track renamed there must
      // be renamed here.
      director->SetGenericBinding("Spark", spark);
      director->SetGenericBinding("Mover", mover);
      director->SetGenericBinding("Sink", stage);
      director->Play();
    }
    // Takes one frame in advance, so that first-frame work of the new components is not timed.
    engine.Step(1.0f / 60);
  }
  ~Fixture() { Log::SetMinimumLevel(LogLevel::Debug); }
};

void BM_AnimationFrame(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  long frame = 0;
  // A step is 1/60 s, so 120 frames are 2 s. With 200 objects the stride of 4 triggers 50 of them,
  // and their one-second squash is over before the next round. With no animated objects the inner
  // loop does nothing.
  for (auto _ : state) {
    // Every other second, a quarter of the slimes change shape (transitions, events, exits).
    if (++frame % 120 == 0)
      for (size_t i = 0; i < f.animators.size(); i += 4) f.animators[i]->SetTrigger("Squash");
    f.engine.Step(1.0f / 60);
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
  state.counters["timelines"] = static_cast<double>(state.range(1));
}
// The pairs are animated objects and timelines: both together, each alone, and neither. The last
// gives the bare frame cost to subtract from the others.
BENCHMARK(BM_AnimationFrame)->Args({200, 50})->Args({200, 0})->Args({0, 50})->Args({0, 0})->Unit(benchmark::kMicrosecond);

// Sweeps one curve from 0 to 1 in steps of 0.001, so a pass takes about a thousand evaluations and
// crosses both the smooth and the linear segments.
void BM_CurveEvaluate(benchmark::State& state) {
  FloatCurve curve({{0, 1, Interpolation::Smooth},
                    {0.3f, 1.2f, Interpolation::Smooth},
                    {0.7f, 0.8f, Interpolation::Linear},
                    {1, 1, Interpolation::Linear}});
  float t = 0, sum = 0;
  for (auto _ : state) {
    sum += curve.Evaluate(t);
    t += 0.001f;
    // Wraps past the last key, so the time stays within the curve's keys.
    if (t > 1) t = 0;
  }
  // Using the sum keeps the compiler from dropping the evaluations as dead code.
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveEvaluate);

}  // namespace
