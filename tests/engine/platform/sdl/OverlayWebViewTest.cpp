#include "engine/platform/sdl/OverlayWebView.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/support/TempDir.hpp"

namespace puddle {
namespace overlay_web_view_test {

using overlay::ScreenRect;

TEST(RenderRectToScreen, FlipsToTopLeftScalesToWindowPointsAndOffsetsByTheWindow) {
  struct Case {
    const char* what;
    Rect render;
    WindowGeometry window;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"window at the origin, one point a pixel", {0, 0, 100, 50}, {0, 0, 400, 800, 400, 800}, {0, 750, 100, 50}},
      {"top of the frame is the top of the window", {10, 700, 100, 100}, {0, 0, 400, 800, 400, 800}, {10, 0, 100, 100}},
      {"window moved on the desktop", {10, 700, 100, 100}, {300, 40, 400, 800, 400, 800}, {310, 40, 100, 100}},
      // High-DPI: 1000 × 2000 render pixels in a window of 500 × 1000 points.
      {"high-DPI halves", {100, 200, 600, 1000}, {30, 40, 500, 1000, 1000, 2000}, {80, 440, 300, 500}},
      // A frame drawn smaller than the window (tall displays) is scaled up.
      {"frame scaled up", {0, 0, 640, 512}, {0, 0, 1280, 2048, 640, 1024}, {0, 1024, 1280, 1024}},
      // The FAQ page's rectangle of a 1000 × 2000 frame: full width, 69 % high, 7 pixels up.
      {"page rect", {0, 317, 1000, 1380}, {5, 6, 500, 1000, 1000, 2000}, {5, 158, 500, 690}},
      {"clipped to the window", {-50, -50, 200, 200}, {100, 100, 400, 800, 400, 800}, {100, 750, 150, 150}},
      {"outside the window is empty", {500, 0, 100, 100}, {0, 0, 400, 800, 400, 800}, {400, 700, 0, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderRectToScreen(c.render, c.window), c.expected) << c.what;
}

TEST(RenderRectToScreen, AdjoiningRectanglesStayAdjoiningAfterRounding) {
  const WindowGeometry window{17, 3, 333, 777, 1000, 2000};
  const ScreenRect upper = RenderRectToScreen({0, 1001, 1000, 999}, window);
  const ScreenRect lower = RenderRectToScreen({0, 0, 1000, 1001}, window);
  EXPECT_EQ(upper.y + upper.height, lower.y);
  EXPECT_EQ(upper.y, 3);
  EXPECT_EQ(lower.y + lower.height, 3 + 777);
}

// Captures the engine log for the length of a test.
struct LogLines {
  LogLines() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  ~LogLines() { Log::ResetSink(); }
  std::size_t Count(const std::string& part) const {
    std::size_t n = 0;
    for (const auto& w : warnings) n += w.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> warnings;
};

TEST(OverlayWebView, WithoutItsHelperOpensEachPageInTheBrowserOnceAndWarnsOnce) {
  LogLines log;
  std::vector<std::string> opened;
  {
    OverlayWebView view({"/nonexistent/puddle-webview", {}}, [&](const std::string& url) { opened.push_back(url); });
    const WindowGeometry window{0, 0, 400, 800, 400, 800};
    view.Show("https://example.org/faq", {0, 0, 400, 500});
    view.Sync(window);
    view.Show("https://example.org/faq", {0, 0, 400, 600});  // same page, new place
    view.SetVisible(false);
    view.Sync(window);
    EXPECT_FALSE(view.IsVisible());
    view.SetVisible(true);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(view.CurrentUrl(), "https://example.org/faq");
    view.Close();
    EXPECT_EQ(view.CurrentUrl(), "");
    view.Show("https://example.org/faq", {0, 0, 400, 500});  // the page opened again
    view.Show("https://example.org/other", {0, 0, 400, 500});
    view.Sync(window);
    EXPECT_TRUE(view.UsingBrowser());
    EXPECT_FALSE(view.HelperRunning());
  }
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://example.org/faq", "https://example.org/faq", "https://example.org/other"}));
  EXPECT_EQ(log.warnings.size(), 1u);
  EXPECT_EQ(log.Count("/nonexistent/puddle-webview"), 1u);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Syncs until `done` holds or two seconds pass (a real child process answers in its own time).
template <typename Done>
bool SyncUntil(OverlayWebView& view, const WindowGeometry& window, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    view.Sync(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The helper is a shell that writes down what it is told, so the test sees the real command stream
// (the shell itself keeps the report pipe open, as a helper does).
TEST(OverlayWebView, TellsItsHelperOnlyWhatChangedInDesktopCoordinates) {
  testing::TempDir dir;
  const auto commands = dir.Path() / "commands";
  LogLines log;
  std::vector<std::string> opened;
  {
    OverlayWebView view({"/bin/sh", {"-c", "cat > \"$0\"", commands.string()}},
                        [&](const std::string& url) { opened.push_back(url); });
    // 1000 × 2000 render pixels in a 500 × 1000 window at (30, 40).
    Screen::SetSize(1000, 2000);
    WindowGeometry window{30, 40, 500, 1000, 1000, 2000};
    view.Show("file:///opt/game/faq/index.html", {0, 317, 1000, 1380});
    ASSERT_TRUE(view.HelperRunning()) << "started by the first page; " << ::testing::PrintToString(log.warnings);
    view.Sync(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the helper is up for real now
    view.Sync(window);                                            // nothing changed: nothing sent
    view.SetVisible(false);
    view.SetVisible(true);
    window.x = 60;  // the window moved
    view.Sync(window);
    window.shown = false;  // minimised
    view.Sync(window);
    window.shown = true;
    view.Sync(window);
    // Resized to half: the page keeps its share of the frame until it is placed anew.
    window = {60, 40, 250, 500, 500, 1000};
    view.Sync(window);
    Screen::SetSize(500, 1000);
    view.SetRect({0, 0, 500, 500});
    view.Show("file:///opt/game/faq/index.html\nquit", {0, 317, 1000, 1380});  // not an address
    view.Close();
    window = {60, 40, 500, 1000, 1000, 2000};
    view.Sync(window);  // back to full size: the last rect was given for the half-size frame
    Screen::SetSize(1000, 2000);
    view.Show("https://example.org/", {0, 0, 1000, 1000});
    view.Sync(window);
  }
  EXPECT_EQ(ReadFile(commands),
            "show 30 192 500 690 file:///opt/game/faq/index.html\n"
            "visible 0\n"
            "visible 1\n"
            "rect 60 192 500 690\n"
            "visible 0\n"
            "visible 1\n"
            "rect 60 116 250 345\n"
            "rect 60 290 250 250\n"
            "close\n"
            "show 60 540 500 500 https://example.org/\n");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.Count("not a plain address"), 1u);
  EXPECT_EQ(log.warnings.size(), 1u) << ::testing::PrintToString(log.warnings);
}

TEST(OverlayWebView, LogsTheHelpersReportsAndNoticesOnceWhenItDies) {
  LogLines log;
  const WindowGeometry window{0, 0, 400, 800, 400, 800};
  OverlayWebView view({"/bin/sh",
                       {"-c",
                        "echo ready; echo 'loaded file:///opt/faq.html'; echo 'failed https://example.org/ no network';"
                        " read line; exit 3"}},
                      nullptr);
  view.Show("file:///opt/faq.html", {0, 0, 400, 400});
  ASSERT_TRUE(view.HelperRunning());
  ASSERT_TRUE(SyncUntil(view, window, [&] { return !view.HelperRunning(); }));
  EXPECT_EQ(view.LoadedUrl(), "file:///opt/faq.html");
  EXPECT_EQ(log.Count("cannot load https://example.org/: no network"), 1u);
  EXPECT_EQ(log.Count("helper stopped ("), 1u) << ::testing::PrintToString(log.warnings);
  EXPECT_EQ(log.Count("exit status 3)"), 1u) << ::testing::PrintToString(log.warnings);
  // The page stays where the game put it, and nothing more is said about the helper.
  view.SetRect({0, 0, 200, 200});
  view.SetVisible(false);
  view.Sync(window);
  EXPECT_EQ(view.CurrentUrl(), "file:///opt/faq.html");
  EXPECT_EQ(log.Count("helper stopped"), 1u);

  // The next page starts a new helper.
  view.Close();
  view.Show("file:///opt/faq.html", {0, 0, 400, 400});
  EXPECT_TRUE(view.HelperRunning());
}

// A helper that ends before it is ready (no display, a broken install) did not start: the page
// goes to the browser once, with one warning, and so do the pages after it.
TEST(OverlayWebView, AHelperThatEndsBeforeItIsReadyLeavesThePagesToTheBrowser) {
  LogLines log;
  std::vector<std::string> opened;
  const WindowGeometry window{0, 0, 400, 800, 400, 800};
  OverlayWebView view({"/bin/sh", {"-c", "exit 2"}}, [&](const std::string& url) { opened.push_back(url); });
  view.Show("https://example.org/faq", {0, 0, 400, 400});
  ASSERT_TRUE(SyncUntil(view, window, [&] { return view.UsingBrowser(); }));
  EXPECT_FALSE(view.HelperRunning());
  view.SetVisible(false);
  view.Sync(window);
  view.Show("https://example.org/other", {0, 0, 400, 400});
  view.Sync(window);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/faq", "https://example.org/other"}));
  EXPECT_EQ(log.warnings.size(), 1u) << ::testing::PrintToString(log.warnings);
  EXPECT_EQ(log.Count("could not start ("), 1u) << ::testing::PrintToString(log.warnings);
  EXPECT_EQ(log.Count("exit status 2)"), 1u) << ::testing::PrintToString(log.warnings);
}

// A build tree keeps the helper beside the game; an installed game finds it in
// <prefix>/libexec/<game>/, whatever the prefix.
TEST(OverlayWebView, FindsItsHelperBesideTheProgramOrInTheInstalledLibexecFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // made under the temporary folder
    std::string expected;            // relative to it
  };
  const std::vector<Case> cases = {
      {"build tree", {"app/game", "app/puddle-webview"}, "app/puddle-webview"},
      {"installed", {"bin/game", "libexec/game/puddle-webview"}, "libexec/game/puddle-webview"},
      {"beside wins over libexec", {"bin/game", "bin/puddle-webview", "libexec/game/puddle-webview"}, "bin/puddle-webview"},
      {"another program's helper is not taken", {"bin/game", "libexec/other/puddle-webview"}, "bin/puddle-webview"},
      {"none: the usual name, reported missing later", {"bin/game"}, "bin/puddle-webview"},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    for (const auto& file : c.files) dir.Write(file, "");
    const auto program = dir.Path() / c.files.front();
    EXPECT_EQ(OverlayWebView::HelperPathFor(program), dir.Path() / c.expected) << c.what;
  }
}

}  // namespace overlay_web_view_test
}  // namespace puddle
