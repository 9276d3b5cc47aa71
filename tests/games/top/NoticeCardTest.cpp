// The first-run notice reads cleanly: nothing of the picture behind its card shows through the text.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiTypes.hpp"
#include "tests/games/top/ShellApp.hpp"

using Quibblo::Top::testing::ShellApp;
using puddle::testing::TempDir;

namespace {

// The drawn pixels inside a screen rectangle (origin bottom-left, as ScreenRectOf gives it).
std::vector<uint32_t> PixelsIn(const puddle::Rect& r) {
  const puddle::Framebuffer& frame = puddle::RenderSystem::Instance().RenderScreen();
  std::vector<uint32_t> out;
  const int x0 = std::max(0, static_cast<int>(r.XMin())), x1 = std::min(frame.Width(), static_cast<int>(r.XMax()));
  const int y0 = std::max(0, static_cast<int>(r.YMin())), y1 = std::min(frame.Height(), static_cast<int>(r.YMax()));
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = frame.Row(frame.Height() - 1 - y);
    out.insert(out.end(), row + x0, row + x1);
  }
  return out;
}

}  // namespace

TEST(NoticeCard, NothingOfThePictureBehindShowsThroughTheText) {
  TempDir data;
  ShellApp app(data.Path(), 5, puddle::PlatformOptions{1080, 2340, true});
  app.Frames(30);
  ASSERT_EQ(app.Scene(), "Title");
  std::optional<puddle::Rect> text = puddle::ScreenRectOf(app.Find("Canvas/Frame/Notice")->AsRef());
  ASSERT_TRUE(text);
  const std::vector<uint32_t> before = PixelsIn(*text);
  ASSERT_FALSE(before.empty());

  // Whatever of the background shows through the text changes when the background does.
  auto* background = app.Find("Canvas/Background")->GetComponent<puddle::Image>();
  ASSERT_NE(background, nullptr);
  background->SetColor(puddle::Color(1, 0, 0, 1));
  app.Frames(1);
  EXPECT_EQ(PixelsIn(*text), before) << "the background shows through the notice";
}
