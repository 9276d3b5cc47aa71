// Games 1 and 18 during play: headless frames (logic, physics, animation, audio mixing) and the
// same frames drawn by the software renderer, as the desktop window does at 60 Hz.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/ContentKinds.hpp"
#include "engine/anim/AnimationContent.hpp"
#include "engine/audio/AudioFrameHook.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/RasterSpans.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/ui/UiTypes.hpp"
#include "games/common/CommonTypes.hpp"
#include "games/game01/Game01Types.hpp"
#include "games/game18/Game18Types.hpp"
#include "trellin/TrellinTypes.hpp"

namespace {

void RegisterGamesBenchTypes() {
  static const bool registered = [] {
    puddle::RegisterAudioTypes();
    puddle::RegisterPhysicsTypes();
    puddle::RegisterRenderTypes();
    puddle::RegisterUiTypes();
    puddle::RegisterAnimationTypes();
    Quibblo::Trellin::RegisterTrellinTypes();
    Quibblo::Common::RegisterCommonTypes();
    Quibblo::Game01::RegisterGame01Types();
    Quibblo::Game18::RegisterGame18Types();
    return true;
  }();
  (void)registered;
}

// An engine and a catalog over the shipped content, with a first scene open and quiet logs.
class ContentWorld {
 public:
  explicit ContentWorld(const std::string& firstScene) {
    RegisterGamesBenchTypes();
    puddle::Log::SetSink([](puddle::LogLevel, std::string_view) {});
    puddle::Random::InitState(5);
    puddle::Screen::SetSize(1278, 2048);
    engine_ = std::make_unique<puddle::Engine>();
    catalog_ = std::make_unique<puddle::Catalog>();
    puddle::RegisterEngineContentKinds(*catalog_);
    catalog_->AddRoot(SLIME_CONTENT_SOURCE_DIR);
    catalog_->AddRoot(SLIME_CONTENT_BAKED_DIR);
    puddle::AttachAudioToEngine();
    catalog_->LoadScene(firstScene, puddle::LoadSceneMode::Single);
  }
  ~ContentWorld() {
    catalog_.reset();
    engine_.reset();
    puddle::Log::ResetSink();
  }
  ContentWorld(const ContentWorld&) = delete;
  ContentWorld& operator=(const ContentWorld&) = delete;
  puddle::Engine& Engine() { return *engine_; }
  puddle::Catalog& Catalog() { return *catalog_; }

 private:
  std::unique_ptr<puddle::Engine> engine_;
  std::unique_ptr<puddle::Catalog> catalog_;
};

// A scene in play: a child taps a slime every second, moving along the slimes.
class PlayingScene {
 public:
  explicit PlayingScene(const std::string& address, std::vector<std::string> slimes)
      : slimes_(std::move(slimes)), world_(address) {
    world_.Engine().StepFrames(120);
  }
  void Frame() {
    if (frame_ % 60 == 0) {
      if (auto* o = FindSlime(slimes_[static_cast<size_t>(next_++ % slimes_.size())])) {
        if (auto p = puddle::ScreenPointOf(o->AsRef())) puddle::Input::InjectFingerDown(0, *p);
      }
    } else if (frame_ % 60 == 1) {
      puddle::Input::InjectFingerUp(0, {1, 1});
    }
    ++frame_;
    world_.Engine().Step(1.0f / 60.0f);
  }

 private:
  puddle::SceneObject* FindSlime(const std::string& path) {
    puddle::SceneObject* found = world_.Engine().ActiveScene()->Find(path);
    return found && found->ActiveInHierarchy() ? found : nullptr;
  }
  std::vector<std::string> slimes_;
  ContentWorld world_;
  long long frame_ = 0;
  int next_ = 0;
};

std::vector<std::string> Game01Slimes() {
  std::vector<std::string> out;
  for (int layout = 0; layout < 3; ++layout)
    for (int i = 0; i < 8; ++i) out.push_back("Layouts/LayoutPattern" + std::to_string(layout) + "/Slime" + std::to_string(i));
  return out;
}
std::vector<std::string> Game18Slimes() {
  std::vector<std::string> out;
  for (int i = 0; i < 5; ++i) out.push_back("PlayArea/Slime" + std::to_string(i));
  return out;
}

void RunHeadless(benchmark::State& state, const std::string& scene, std::vector<std::string> slimes) {
  try {
    PlayingScene playing(scene, std::move(slimes));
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
void RunDrawn(benchmark::State& state, const std::string& scene, std::vector<std::string> slimes) {
  try {
    PlayingScene playing(scene, std::move(slimes));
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
    state.counters["redrawn"] = redrawn / static_cast<double>(state.iterations()) / (static_cast<double>(target.Width()) * height);
    puddle::raster_spans::UseKernels(puddle::raster_spans::SpanKernels::Sse2);
    puddle::Screen::SetSize(1278, 2048);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void BM_Game01HeadlessFrame(benchmark::State& state) { RunHeadless(state, "Game01", Game01Slimes()); }
void BM_Game18HeadlessFrame(benchmark::State& state) { RunHeadless(state, "Game18", Game18Slimes()); }
void BM_Game01DrawnFrame(benchmark::State& state) { RunDrawn(state, "Game01", Game01Slimes()); }
void BM_Game18DrawnFrame(benchmark::State& state) { RunDrawn(state, "Game18", Game18Slimes()); }

// One change from one real game to the other, as the shell makes it (single mode: the old scene
// goes once the new one is whole), until the new scene is active. Arg 1: cold, with an empty
// catalog each time, so the pictures and sounds of the game are read and decoded too (the first
// visit of a run); arg 0: warm, both games visited before.
void BM_SceneChangeBetweenRealGames(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  try {
    auto world = std::make_unique<ContentWorld>("Game01");
    auto change = [&](const std::string& to) {
      auto load = world->Catalog().LoadSceneAsync(to, puddle::LoadSceneMode::Single);
      int frames = 0;
      while (!load.IsCompleted() && frames < 600) {
        world->Engine().Step(1.0f / 60.0f);
        ++frames;
      }
      if (!load.IsCompletedSuccessfully()) throw std::runtime_error("the scene change to " + to + " failed");
      return frames;
    };
    world->Engine().StepFrames(10);
    if (!cold) {
      change("Game18");
      change("Game01");
    }
    int i = 0, frames = 0;
    for (auto _ : state) {
      if (cold) {
        state.PauseTiming();
        world.reset();
        world = std::make_unique<ContentWorld>("Game01");
        world->Engine().StepFrames(10);
        state.ResumeTiming();
        frames = change("Game18");
      } else {
        frames = change(i++ % 2 == 0 ? "Game18" : "Game01");
      }
    }
    state.counters["frames"] = frames;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

BENCHMARK(BM_SceneChangeBetweenRealGames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game01HeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Game18HeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Game01DrawnFrame)->ArgsProduct({{1152, 2048}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game18DrawnFrame)->ArgsProduct({{1152, 2048}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
