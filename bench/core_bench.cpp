// Frame loop, streams and coroutine costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/task/Waits.hpp"

using namespace puddle;

namespace {

// Reads and writes its position in each update, so a frame includes the cost of a transform change
// and not just the call.
class Mover : public Component {
 protected:
  void Update() override {
    Vector3 p = Owner().LocalPosition();
    p.x += 0.001f;
    Owner().SetLocalPosition(p);
  }
};

// The cost of a frame with no objects, the baseline for the busier frames below.
void BM_EmptySceneFrame(benchmark::State& state) {
  Engine engine;
  engine.CreateScene("Empty");
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_ThousandUpdatingObjectsFrame(benchmark::State& state) {
  Engine engine;
  engine.CreateScene("Busy");
  for (int i = 0; i < 1000; ++i) SceneObject::Create("Mover")->AddComponent<Mover>();
  // One untimed step takes the first-frame work of the thousand new components out of the
  // measurement.
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandUpdatingObjectsFrame);

void BM_SubjectToTenObservers(benchmark::State& state) {
  Subject<int> subject;
  // The observers capture the sum by reference, so it is declared before the subscriptions and
  // outlives them.
  long long sum = 0;
  std::vector<Disposable> subs;
  for (int i = 0; i < 10; ++i) subs.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
  int v = 0;
  for (auto _ : state) subject.OnNext(++v);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectToTenObservers);

// Subscribing through a chain of operators: each stage keeps its downstream without copying the chain.
void BM_SubscribeTenStageChain(benchmark::State& state) {
  Subject<int> subject;
  Observable<int> chain = subject.AsObservable();
  // The value sent is 1, which passes each test, so it travels through all ten stages to the
  // observer.
  for (int i = 0; i < 10; ++i) chain = chain.Where([](const int& v) { return v >= 0; });
  long long sum = 0;
  for (auto _ : state) {
    Disposable d = chain.Subscribe([&sum](int v) { sum += v; });
    subject.OnNext(1);
    // Without this the subscriptions of earlier iterations could pile up on the subject, and each
    // OnNext would cost more than the last.
    d.Dispose();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubscribeTenStageChain);

// Never finishes by itself. It keeps a reference to the counter, which must outlive the task; the
// benchmark below declares the counter before the tasks for that reason.
Task<void> WaitForever(long long& resumes) {
  for (;;) {
    co_await WaitNextFrame();
    ++resumes;
  }
}

// One coroutine suspended on a frame wait and resumed once per frame (less the frame's own cost).
void BM_CoroutineSuspendResume(benchmark::State& state) {
  Engine engine;
  long long resumes = 0;
  const int kCoroutines = 1000;
  std::vector<Task<void>> tasks;
  for (int i = 0; i < kCoroutines; ++i) tasks.push_back(WaitForever(resumes));
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  // Counts 1000 items per frame, so the reported rate is in coroutine resumes and not in frames.
  state.SetItemsProcessed(state.iterations() * kCoroutines);
  benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_CoroutineSuspendResume);

}  // namespace
