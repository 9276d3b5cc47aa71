// Game 7 at its busiest: a full room (the most slimes the game keeps, bouncing and bumping) while a
// child touches a new spot three times a second, so that a slime pops up with its burst and the
// oldest disappears (headless, and drawn at the window's size).
#include <benchmark/benchmark.h>

#include "bench/support/BusyGame.hpp"

namespace {

using slime::bench::BusyGame;

std::unique_ptr<BusyGame> BusyRoom() {
  auto room = std::make_unique<BusyGame>("Game07", 20, [](slime::bench::ContentWorld&, long long frame) {
    // Spots on a 3 x 4 grid in turn, most of them empty.
    const int spot = static_cast<int>(frame / 20) % 12;
    const float x = static_cast<float>(puddle::Screen::Width()) * (0.2f + 0.3f * static_cast<float>(spot % 3));
    const float y = static_cast<float>(puddle::Screen::Height()) * (0.15f + 0.23f * static_cast<float>(spot / 3));
    puddle::Input::InjectFingerDown(0, {x, y});
    return 1;
  });
  room->World().Engine().StepFrames(10);
  room->Frames(12 * 20);  // the room fills up
  return room;
}

void BM_Game07BusyRoomHeadless(benchmark::State& state) {
  std::unique_ptr<BusyGame> room = BusyRoom();
  for (auto _ : state) room->Frame();
}
BENCHMARK(BM_Game07BusyRoomHeadless)->Unit(benchmark::kMicrosecond);

// Arg: screen height in pixels (portrait 1278:2048), one raster thread, what changed redrawn.
void BM_Game07BusyRoomDrawn(benchmark::State& state) { slime::bench::RunBusyDrawn(state, BusyRoom); }
BENCHMARK(BM_Game07BusyRoomDrawn)->Arg(1152)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
