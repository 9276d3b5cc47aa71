// Game 16 coloured in as fast as a busy child manages: a tap every 10 frames where paint is still
// missing, so blobs pile up, slimes finish and the next ones slide in. Headless frames and the same
// frames drawn at a phone's height (1152) and a tablet's (2048).
#include <benchmark/benchmark.h>

#include "bench/support/BusyGame.hpp"
#include "engine/render/Camera.hpp"
#include "games/game16/presenter/GamePresenter.hpp"
#include "games/game16/view/game/Slime.hpp"

namespace {

using slime::bench::BusyGame;

std::unique_ptr<BusyGame> BusyColouring() {
  auto game = std::make_unique<BusyGame>("Game16", 10, [](slime::bench::ContentWorld& world, long long frame) {
    auto* presenter = world.Engine().FindObjectOfType<Quibblo::Game16::Presenter::GamePresenter>();
    if (!presenter || !presenter->ActiveSlime()) return 0;
    const auto& paint = *presenter->ActiveSlime()->paintControll;
    if (paint.LocalPoints().empty()) return 0;
    const puddle::Vector2 p = paint.LocalPoints()[static_cast<size_t>(frame / 10) % paint.LocalPoints().size()];
    const puddle::Vector3 origin = paint.PaintParent->Position();
    const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint({origin.x + p.x, origin.y + p.y, 0});
    puddle::Input::InjectFingerDown(0, {s.x, s.y});
    return 1;
  });
  game->World().Engine().StepFrames(10);
  return game;
}

void BM_Game16BusyColouringHeadless(benchmark::State& state) {
  std::unique_ptr<BusyGame> game = BusyColouring();
  for (auto _ : state) game->Frame();
}
BENCHMARK(BM_Game16BusyColouringHeadless)->Unit(benchmark::kMicrosecond);

void BM_Game16BusyColouringDrawn(benchmark::State& state) { slime::bench::RunBusyDrawn(state, BusyColouring); }
BENCHMARK(BM_Game16BusyColouringDrawn)->Arg(1152)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
