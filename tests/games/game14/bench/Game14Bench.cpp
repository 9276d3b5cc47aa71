// Game 14 at its busiest: ten fingers launch together every half second, so that ten rockets rise
// while the last ten bursts open (headless, and drawn at the window's size).
#include <benchmark/benchmark.h>

#include "bench/support/BusyGame.hpp"

namespace {

using slime::bench::BusyGame;

std::unique_ptr<BusyGame> BusySky() {
  auto sky = std::make_unique<BusyGame>("Game14", 30, [](slime::bench::ContentWorld&, long long frame) {
    const float w = static_cast<float>(puddle::Screen::Width()), h = static_cast<float>(puddle::Screen::Height());
    for (int finger = 0; finger < 10; ++finger) {
      const float x = w * (0.08f + 0.09f * static_cast<float>(finger));
      const float y = h * (0.4f + 0.05f * static_cast<float>((finger + frame / 30) % 10));
      puddle::Input::InjectFingerDown(finger, {x, y});
    }
    return 10;
  });
  sky->World().Engine().StepFrames(120);
  sky->Frames(240);  // the sky fills up
  return sky;
}

void BM_Game14BusyBurstsHeadless(benchmark::State& state) {
  std::unique_ptr<BusyGame> sky = BusySky();
  for (auto _ : state) sky->Frame();
}
BENCHMARK(BM_Game14BusyBurstsHeadless)->Unit(benchmark::kMicrosecond);

// Arg: screen height in pixels (portrait 1278:2048), one raster thread, what changed redrawn.
void BM_Game14BusyBurstsDrawn(benchmark::State& state) { slime::bench::RunBusyDrawn(state, BusySky); }
BENCHMARK(BM_Game14BusyBurstsDrawn)->Arg(1152)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
