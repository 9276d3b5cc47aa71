// The desktop web view: what following the window costs the frame, and how long the helper takes
// from its start to a loaded page (needs a display and the built helper; skipped otherwise).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdl/OverlayWebView.hpp"

namespace {

using puddle::OverlayWebView;
using puddle::WindowGeometry;

// The benchmarks' helper takes every command and shows nothing: the game's side alone is measured.
void BM_OverlaySyncUnchanged(benchmark::State& state) {
  puddle::Screen::SetSize(1000, 2000);
  OverlayWebView view({"/bin/sh", {"-c", "cat > /dev/null"}}, nullptr);
  const WindowGeometry window{30, 40, 500, 1000, 1000, 2000};
  view.Show("file:///opt/game/faq/index.html", {0, 317, 1000, 1380});
  for (auto _ : state) view.Sync(window);
}
BENCHMARK(BM_OverlaySyncUnchanged);

void BM_OverlaySyncWindowMoving(benchmark::State& state) {
  puddle::Screen::SetSize(1000, 2000);
  OverlayWebView view({"/bin/sh", {"-c", "cat > /dev/null"}}, nullptr);
  WindowGeometry window{30, 40, 500, 1000, 1000, 2000};
  view.Show("file:///opt/game/faq/index.html", {0, 317, 1000, 1380});
  for (auto _ : state) {
    window.x = (window.x + 1) % 1000;  // a rect command every frame
    view.Sync(window);
  }
}
BENCHMARK(BM_OverlaySyncWindowMoving);

void BM_HelperStartToPageLoaded(benchmark::State& state) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto helper = self.parent_path().parent_path() / "app" / "puddle-webview";
  const auto page = std::filesystem::path(SLIME_CONTENT_SOURCE_DIR) / "top" / "faq" / "index.html";
  if (!std::getenv("DISPLAY") || !std::filesystem::exists(helper)) {
    state.SkipWithError("needs DISPLAY and the built puddle-webview");
    return;
  }
  puddle::Log::SetMinimumLevel(puddle::LogLevel::Warning);
  puddle::Screen::SetSize(1000, 2000);
  const WindowGeometry window{0, 0, 500, 1000, 1000, 2000};
  for (auto _ : state) {
    auto view = std::make_unique<OverlayWebView>(puddle::OverlayOptions{helper, {}}, nullptr);
    view->Show("file://" + page.string(), {0, 317, 1000, 1380});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (view->LoadedUrl().empty() && std::chrono::steady_clock::now() < deadline) {
      view->Sync(window);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (view->LoadedUrl().empty()) state.SkipWithError("the page did not load");
    state.PauseTiming();  // ending the helper is not part of the figure
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HelperStartToPageLoaded)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
