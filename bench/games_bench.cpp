// Every mini-game of the build during play (the games are found from their folders): headless
// frames (logic, physics, animation, audio mixing) and the same frames drawn by the software
// renderer, as the desktop window does at 60 Hz; and one scene change between two real games.
// A game's own benchmarks live in tests/games/gameNN/bench/ and are compiled into this program.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/GameBenchWorld.hpp"
#include "engine/render/RasterSpans.hpp"
#include "engine/render/RenderSystem.hpp"
#include "games/EveryGame.hpp"

namespace {

using slime::bench::ContentWorld;
using slime::bench::PlayingScene;

void RunHeadless(benchmark::State& state, const std::string& scene) {
  try {
    PlayingScene playing(scene);
    for (auto _ : state) playing.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Frame plus drawing at the window's size (arg 0: screen height in pixels, portrait 1278:2048), on
// one raster thread. Arg 1: 0 redraws what changed with the SSE2 spans, 1 the same with the portable
// spans, 2 draws every frame whole (as the first frame of a scene is). "redrawn" is the share of
// the screen redrawn per frame.
void RunDrawn(benchmark::State& state, const std::string& scene) {
  try {
    PlayingScene playing(scene);
    const int height = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    puddle::Screen::SetSize(height * 1278 / 2048, height);
    puddle::RenderSystem& system = puddle::RenderSystem::Instance();
    system.SetThreadCount(1);
    puddle::raster_spans::UseKernels(mode == 1 ? puddle::raster_spans::SpanKernels::Portable
                                               : puddle::raster_spans::SpanKernels::Sse2);
    puddle::Framebuffer target(puddle::Screen::Width(), height);
    double redrawn = 0;
    for (auto _ : state) {
      playing.Frame();
      if (mode == 2) target.ForgetShownFrame();
      redrawn += static_cast<double>(system.Render(target).Area());
      benchmark::DoNotOptimize(target.Row(0));
    }
    state.counters["redrawn"] =
        redrawn / static_cast<double>(state.iterations()) / (static_cast<double>(target.Width()) * height);
    puddle::raster_spans::UseKernels(puddle::raster_spans::SpanKernels::Sse2);
    puddle::Screen::SetSize(1278, 2048);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// One change from one real game to another, as the shell makes it (single mode: the old scene
// goes once the new one is whole), until the new scene is active. Arg 1: cold, with an empty
// catalog each time, so the pictures and sounds of the game are read and decoded too (the first
// visit of a run); arg 0: warm, both games visited before.
void RunSceneChange(benchmark::State& state, const std::string& from, const std::string& to) {
  const bool cold = state.range(0) != 0;
  try {
    auto world = std::make_unique<ContentWorld>(from);
    auto change = [&](const std::string& next) {
      auto load = world->Catalog().LoadSceneAsync(next, puddle::LoadSceneMode::Single);
      int frames = 0;
      while (!load.IsCompleted() && frames < 600) {
        world->Engine().Step(1.0f / 60.0f);
        ++frames;
      }
      if (!load.IsCompletedSuccessfully()) throw std::runtime_error("the scene change to " + next + " failed");
      return frames;
    };
    world->Engine().StepFrames(10);
    if (!cold) {
      change(to);
      change(from);
    }
    int i = 0, frames = 0;
    for (auto _ : state) {
      if (cold) {
        state.PauseTiming();
        world.reset();
        world = std::make_unique<ContentWorld>(from);
        world->Engine().StepFrames(10);
        state.ResumeTiming();
        frames = change(to);
      } else {
        frames = change(i++ % 2 == 0 ? to : from);
      }
    }
    state.counters["frames"] = frames;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Benchmarks named after the game ("Game01HeadlessFrame"), registered for every game in the build.
const bool registered = [] {
  const auto& games = slime::GameNumbersInBuild();
  if (games.size() >= 2) {
    const std::string from = slime::GameSceneName(games.front()), to = slime::GameSceneName(games.back());
    benchmark::RegisterBenchmark("SceneChangeBetweenRealGames", [from, to](benchmark::State& s) { RunSceneChange(s, from, to); })
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
  }
  for (int number : games) {
    const std::string scene = slime::GameSceneName(number);
    benchmark::RegisterBenchmark((scene + "HeadlessFrame").c_str(), [scene](benchmark::State& s) {
      RunHeadless(s, scene);
    })->Unit(benchmark::kMicrosecond);
  }
  for (int number : games) {
    const std::string scene = slime::GameSceneName(number);
    benchmark::RegisterBenchmark((scene + "DrawnFrame").c_str(), [scene](benchmark::State& s) { RunDrawn(s, scene); })
        ->ArgsProduct({{1152, 2048}, {0, 1, 2}})
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
