// The shell's speed: from nothing to the first interactive title frame (a second start, so the
// notice forwards at once; its CPU is the whole process's, picture decoding threads included), one
// scene change between two mini-games, and the title frame that must read its background again.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "engine/render/RenderSystem.hpp"
#include "tests/games/top/ShellApp.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace {

using Quibblo::Top::testing::ShellApp;

void WriteConfirmedStore(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "persistentdata.json")
      << R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"}]})";
}

bool TitleIsInteractive(ShellApp& app) {
  if (app.Scene() != "Top") return false;
  auto* play = app.Find("Canvas/PlayButton");
  auto* button = play ? play->GetComponent<Quibblo::Trellin::UI::BasicButton>() : nullptr;
  return button && button->IsAcceptingPresses();
}

// Arg 1: that frame is also drawn, at the reference 1278x2048 on the CPU, as a window shows it.
void BM_StartToInteractiveTitle(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  puddle::testing::TempDir data;
  WriteConfirmedStore(data.Path());
  puddle::Log::SetMinimumLevel(puddle::LogLevel::Error);
  long long frames = 0;
  for (auto _ : state) {
    ShellApp app(data.Path());
    int f = 0;
    while (!TitleIsInteractive(app) && f < 600) {
      app.Frames(1);
      ++f;
    }
    if (drawn) benchmark::DoNotOptimize(puddle::RenderSystem::Instance().RenderScreen().Row(0));
    frames = f;
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StartToInteractiveTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->MeasureProcessCPUTime();

void BM_SceneChangeBetweenTwoGames(benchmark::State& state) {
  puddle::testing::TempDir data;
  WriteConfirmedStore(data.Path());
  puddle::Log::SetMinimumLevel(puddle::LogLevel::Error);
  ShellApp app(data.Path());
  app.Frames(60);
  app.Manager().LoadScene("Game01");
  app.Frames(5);
  const char* games[] = {"Game18", "Game01"};
  int i = 0;
  for (auto _ : state) {
    const std::string next = games[i++ % 2];
    app.Manager().LoadScene(next);
    while (app.Scene() != next) app.Frames(1);
  }
}
BENCHMARK(BM_SceneChangeBetweenTwoGames)->Unit(benchmark::kMillisecond);

// A title frame drawn whole into a framebuffer new to it (as after a window changed size). Arg 1:
// the background was given back first (a second of frames held it in the still layers only), so
// this frame reads it again from its file; arg 0: its texels are still there.
void BM_TitleFrameDrawnWhole(benchmark::State& state) {
  const bool givenBack = state.range(0) != 0;
  puddle::testing::TempDir data;
  WriteConfirmedStore(data.Path());
  puddle::Log::SetMinimumLevel(puddle::LogLevel::Error);
  ShellApp app(data.Path());
  for (int f = 0; f < 600 && !TitleIsInteractive(app); ++f) app.Frames(1);
  app.Frames(30);
  puddle::RenderSystem& rs = puddle::RenderSystem::Instance();
  const int w = puddle::Screen::Width(), h = puddle::Screen::Height();
  puddle::Framebuffer shown(w, h);
  for (auto _ : state) {
    state.PauseTiming();
    shown.ForgetShownFrame();
    for (int f = 0; f < (givenBack ? 90 : 1); ++f) rs.Render(shown);
    auto fresh = std::make_unique<puddle::Framebuffer>(w, h);
    state.ResumeTiming();
    rs.Render(*fresh);
    benchmark::DoNotOptimize(fresh->Row(0));
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TitleFrameDrawnWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
