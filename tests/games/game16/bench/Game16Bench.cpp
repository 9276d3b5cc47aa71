// Game 16 coloured in as fast as a busy child manages: a tap every 10 frames where paint is still
// missing, so blobs pile up, slimes finish and the next ones slide in. Headless frames and the same
// frames drawn at a phone's height (1152) and a tablet's (2048).
#include <benchmark/benchmark.h>

#include "bench/support/GameBenchWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "games/game16/presenter/GamePresenter.hpp"
#include "games/game16/view/game/Slime.hpp"

namespace {

class BusyColouring {
 public:
  BusyColouring() : world_("Game16") { world_.Engine().StepFrames(10); }
  void Frame() {
    auto* presenter = world_.Engine().FindObjectOfType<Quibblo::Game16::Presenter::GamePresenter>();
    if (frame_ % 10 == 0 && presenter && presenter->ActiveSlime()) {
      const auto& paint = *presenter->ActiveSlime()->paintControll;
      if (!paint.LocalPoints().empty()) {
        const puddle::Vector2 p = paint.LocalPoints()[static_cast<size_t>(frame_ / 10) % paint.LocalPoints().size()];
        const puddle::Vector3 origin = paint.PaintParent->Position();
        const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint({origin.x + p.x, origin.y + p.y, 0});
        puddle::Input::InjectFingerDown(0, {s.x, s.y});
      }
    } else if (frame_ % 10 == 1) {
      puddle::Input::InjectFingerUp(0, {1, 1});
    }
    ++frame_;
    world_.Engine().Step(1.0f / 60.0f);
  }

 private:
  slime::bench::ContentWorld world_;
  long long frame_ = 0;
};

void BM_Game16BusyColouringHeadless(benchmark::State& state) {
  BusyColouring game;
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_Game16BusyColouringHeadless)->Unit(benchmark::kMicrosecond);

void BM_Game16BusyColouringDrawn(benchmark::State& state) {
  BusyColouring game;
  const int height = static_cast<int>(state.range(0));
  puddle::Screen::SetSize(height * 1278 / 2048, height);
  puddle::RenderSystem& system = puddle::RenderSystem::Instance();
  system.SetThreadCount(1);
  puddle::Framebuffer target(puddle::Screen::Width(), height);
  for (auto _ : state) {
    game.Frame();
    benchmark::DoNotOptimize(system.Render(target).Area());
  }
  puddle::Screen::SetSize(1278, 2048);
}
BENCHMARK(BM_Game16BusyColouringDrawn)->Arg(1152)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
