// Game 7 at its busiest: a full room (the most slimes the game keeps, bouncing and bumping) while a
// child touches a new spot three times a second, so that a slime pops up with its burst and the
// oldest disappears (headless, and drawn at the window's size).
#include <benchmark/benchmark.h>

#include "bench/support/GameBenchWorld.hpp"
#include "engine/render/RenderSystem.hpp"

namespace {

class BusyRoom {
 public:
  BusyRoom() : world_("Game07") {
    world_.Engine().StepFrames(10);
    for (int i = 0; i < 12 * 20; ++i) Frame();  // the room fills up
  }
  void Frame() {
    if (frame_ % 20 == 0) {
      // Spots on a 3 x 4 grid in turn, most of them empty.
      const int spot = static_cast<int>(frame_ / 20) % 12;
      const float x = static_cast<float>(puddle::Screen::Width()) * (0.2f + 0.3f * static_cast<float>(spot % 3));
      const float y = static_cast<float>(puddle::Screen::Height()) * (0.15f + 0.23f * static_cast<float>(spot / 3));
      puddle::Input::InjectFingerDown(0, {x, y});
    } else if (frame_ % 20 == 1) {
      puddle::Input::InjectFingerUp(0, {1, 1});
    }
    ++frame_;
    world_.Engine().Step(1.0f / 60.0f);
  }

 private:
  slime::bench::ContentWorld world_;
  long long frame_ = 0;
};

void BM_Game07BusyRoomHeadless(benchmark::State& state) {
  BusyRoom room;
  for (auto _ : state) room.Frame();
}
BENCHMARK(BM_Game07BusyRoomHeadless)->Unit(benchmark::kMicrosecond);

// Arg: screen height in pixels (portrait 1278:2048), one raster thread, what changed redrawn.
void BM_Game07BusyRoomDrawn(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  {
    puddle::Screen::SetSize(height * 1278 / 2048, height);
    BusyRoom room;
    puddle::RenderSystem& system = puddle::RenderSystem::Instance();
    system.SetThreadCount(1);
    puddle::Framebuffer target(puddle::Screen::Width(), height);
    for (auto _ : state) {
      room.Frame();
      benchmark::DoNotOptimize(system.Render(target).Area());
    }
  }
  puddle::Screen::SetSize(1278, 2048);
}
BENCHMARK(BM_Game07BusyRoomDrawn)->Arg(1152)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
