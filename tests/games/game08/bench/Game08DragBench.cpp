// Game 8 in busy play: the finger keeps the light moving, round the room over every slime, so
// that contacts, name labels and clears come as a child makes them; headless and drawn frames
// (the drawn ones redraw what changed, as the window does).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/GameBenchWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Raster.hpp"
#include "engine/render/RenderSystem.hpp"
#include "games/game08/interactor/GameInteractor.hpp"
#include "games/game08/view/game/LightMask.hpp"

namespace {

class DraggingTheLight {
 public:
  DraggingTheLight() : world_("Game08") { world_.Engine().StepFrames(120); }
  void Frame() {
    // The finger grabs the light where it stands (below it by the drag offset), takes it round a
    // wide loop through the room for eight seconds and lets go.
    if (frame_ % 480 == 0) {
      auto* interactor = world_.Engine().FindObjectOfType<Quibblo::Game08::Interactor::GameInteractor>();
      auto* light = world_.Engine().FindObjectOfType<Quibblo::Game08::View::Game::LightMask>();
      const puddle::Vector3 at = light->Owner().Position();
      grab_ = {at.x - interactor->dragOffset.x, at.y - interactor->dragOffset.y, 0};
    }
    const double t = static_cast<double>(frame_ % 480) / 60.0;
    const puddle::Vector3 finger{grab_.x + static_cast<float>(4.2 * std::sin(t * 0.9)),
                                 grab_.y + static_cast<float>(6.0 * (std::cos(t * 0.55) - 1)), 0};
    const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint(finger);
    const puddle::Vector2 point{s.x, s.y};
    if (frame_ % 480 == 0) puddle::Input::InjectFingerDown(0, point);
    else if (frame_ % 480 == 479) puddle::Input::InjectFingerUp(0, point);
    else puddle::Input::InjectFingerMove(0, point);
    ++frame_;
    world_.Engine().Step(1.0f / 60.0f);
  }

 private:
  slime::bench::ContentWorld world_;
  long long frame_ = 0;
  puddle::Vector3 grab_;
};

void Game08DraggingHeadlessFrame(benchmark::State& state) {
  DraggingTheLight playing;
  for (auto _ : state) playing.Frame();
}
BENCHMARK(Game08DraggingHeadlessFrame)->Unit(benchmark::kMicrosecond);

void Game08DraggingDrawnFrame(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  puddle::Screen::SetSize(height * 1278 / 2048, height);
  DraggingTheLight playing;
  puddle::RenderSystem& system = puddle::RenderSystem::Instance();
  system.SetThreadCount(1);
  puddle::Framebuffer target(puddle::Screen::Width(), height);
  double redrawn = 0;
  for (auto _ : state) {
    playing.Frame();
    redrawn += static_cast<double>(system.Render(target).Area());
    benchmark::DoNotOptimize(target.Row(0));
  }
  state.counters["redrawn"] = redrawn / static_cast<double>(state.iterations()) / (static_cast<double>(target.Width()) * height);
  puddle::Screen::SetSize(1278, 2048);
}
BENCHMARK(Game08DraggingDrawnFrame)->Arg(1152)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
