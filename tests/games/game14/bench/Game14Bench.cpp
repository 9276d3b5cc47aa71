// Game 14 at its busiest: ten fingers launch together every half second, so that ten rockets rise
// while the last ten bursts open (headless, and drawn at the window's size).
#include <benchmark/benchmark.h>

#include "bench/support/GameBenchWorld.hpp"
#include "engine/render/RenderSystem.hpp"

namespace {

class BusySky {
 public:
  BusySky() : world_("Game14") { world_.Engine().StepFrames(120); }
  void Frame() {
    const float w = static_cast<float>(puddle::Screen::Width()), h = static_cast<float>(puddle::Screen::Height());
    if (frame_ % 30 == 0) {
      for (int finger = 0; finger < 10; ++finger) {
        const float x = w * (0.08f + 0.09f * static_cast<float>(finger));
        const float y = h * (0.4f + 0.05f * static_cast<float>((finger + frame_ / 30) % 10));
        puddle::Input::InjectFingerDown(finger, {x, y});
      }
    } else if (frame_ % 30 == 1) {
      for (int finger = 0; finger < 10; ++finger) puddle::Input::InjectFingerUp(finger, {1, 1});
    }
    ++frame_;
    world_.Engine().Step(1.0f / 60.0f);
  }

 private:
  slime::bench::ContentWorld world_;
  long long frame_ = 0;
};

void BM_Game14BusyBurstsHeadless(benchmark::State& state) {
  BusySky sky;
  for (int i = 0; i < 240; ++i) sky.Frame();  // the sky fills up
  for (auto _ : state) sky.Frame();
}
BENCHMARK(BM_Game14BusyBurstsHeadless)->Unit(benchmark::kMicrosecond);

// Arg: screen height in pixels (portrait 1278:2048), one raster thread, what changed redrawn.
void BM_Game14BusyBurstsDrawn(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  {
    BusySky sky;
    puddle::Screen::SetSize(height * 1278 / 2048, height);
    puddle::RenderSystem& system = puddle::RenderSystem::Instance();
    system.SetThreadCount(1);
    puddle::Framebuffer target(puddle::Screen::Width(), height);
    for (int i = 0; i < 240; ++i) sky.Frame();
    for (auto _ : state) {
      sky.Frame();
      benchmark::DoNotOptimize(system.Render(target).Area());
    }
  }
  puddle::Screen::SetSize(1278, 2048);
}
BENCHMARK(BM_Game14BusyBurstsDrawn)->Arg(1152)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
