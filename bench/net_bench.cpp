// The HTTP client against a server on 127.0.0.1: one GET of a banner-sized document and of a
// picture-sized body, through the worker thread and back to the main thread.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/net/HttpClient.hpp"
#include "tests/engine/net/LocalHttpServer.hpp"

namespace {

void BM_HttpGetOnWorkerAndBack(benchmark::State& state) {
  puddle::Engine engine;
  engine.CreateScene("Bench");
  puddle::testing::LocalHttpServer server;
  server.Serve("/body", std::string(static_cast<size_t>(state.range(0)), 'x'));
  puddle::HttpClient client;
  std::string url = server.Url("/body");
  for (auto _ : state) {
    auto task = client.GetBytesAsync(url);
    while (!task.IsCompleted()) engine.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(task.GetResult().size());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HttpGetOnWorkerAndBack)->Arg(4 * 1024)->Arg(512 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
