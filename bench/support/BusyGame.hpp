#pragma once
// A game at its busiest for benchmarks: frames played while a child's fingers come down every few
// frames and lift on the next, measured headless or drawn at a screen's size.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bench/support/GameBenchWorld.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slime::bench {

class BusyGame {
 public:
  // Puts fingers 0 to n-1 down for this frame (its number counted from the first busy frame) and
  // returns n.
  using Press = std::function<int(ContentWorld& world, long long frame)>;

  // Every `period` frames `press` puts fingers down; the frame after lifts them.
  BusyGame(const std::string& scene, int period, Press press) : world_(scene), period_(period), press_(std::move(press)) {}

  void Frame() {
    if (frame_ % period_ == 0) {
      down_ = press_(world_, frame_);
    } else if (frame_ % period_ == 1) {
      for (int finger = 0; finger < down_; ++finger) puddle::Input::InjectFingerUp(finger, {1, 1});
      down_ = 0;
    }
    ++frame_;
    world_.Engine().Step(1.0f / 60.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  ContentWorld& World() { return world_; }

 private:
  ContentWorld world_;
  int period_;
  Press press_;
  long long frame_ = 0;
  int down_ = 0;
};

// Frames of a busy game drawn at the height state.range(0) in pixels (portrait 1278:2048) on one
// raster thread, what changed redrawn; `start` makes the game once the screen has that size.
inline void RunBusyDrawn(benchmark::State& state, const std::function<std::unique_ptr<BusyGame>()>& start) {
  const int height = static_cast<int>(state.range(0));
  {
    puddle::Screen::SetSize(height * 1278 / 2048, height);
    std::unique_ptr<BusyGame> game = start();
    puddle::RenderSystem& system = puddle::RenderSystem::Instance();
    system.SetThreadCount(1);
    puddle::Framebuffer target(puddle::Screen::Width(), height);
    for (auto _ : state) {
      game->Frame();
      benchmark::DoNotOptimize(system.Render(target).Area());
    }
  }
  puddle::Screen::SetSize(1278, 2048);
}

}  // namespace slime::bench
