// Every shell screen fits real phones and tablets: at each size, every button a finger could tap,
// every page frame and every panel lies wholly on the screen.
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTypes.hpp"
#include "tests/games/top/ShellApp.hpp"
#include "trellin/UI/BasicButton.hpp"

using Quibblo::Top::testing::ShellApp;
using puddle::testing::TempDir;

namespace {

struct ScreenSize {
  int width, height;
};

// Has no state of its own; it only carries the screen size to the test body.
class ScreenFit : public ::testing::TestWithParam<ScreenSize> {};

std::string Describe(const puddle::Rect& r) {
  return "x " + std::to_string(r.XMin()) + ".." + std::to_string(r.XMax()) + ", y " + std::to_string(r.YMin()) + ".." +
         std::to_string(r.YMax());
}

// What a person sees of the shown screen (drawn, active) must lie inside it, half a pixel of
// rounding allowed; returns how many objects were checked.
int ExpectShownPartsOnScreen(ShellApp& app, const std::string& where) {
  const float w = static_cast<float>(puddle::Screen::Width()), h = static_cast<float>(puddle::Screen::Height());
  int checked = 0;
  auto check = [&](puddle::SceneObject& o) {
    // An empty reason means the object can be seen. Hidden and inactive objects are passed over
    // and not counted.
    if (!o.ActiveInHierarchy() || !puddle::HiddenReason(o.AsRef()).empty()) return;
    std::optional<puddle::Rect> r = puddle::ScreenRectOf(o.AsRef());
    // Inside a lambda a failed ASSERT leaves only the lambda, so the remaining objects are still
    // checked.
    ASSERT_TRUE(r) << where << ": " << o.Path();
    ++checked;
    // On a screen 1080 wide, a right edge at 1080.4 passes and one at 1080.6 fails.
    const bool inside = r->XMin() >= -0.5f && r->YMin() >= -0.5f && r->XMax() <= w + 0.5f && r->YMax() <= h + 0.5f;
    EXPECT_TRUE(inside) << where << ": " << o.Path() << " is at " << Describe(*r) << " on a " << w << "x" << h << " screen";
  };
  auto& engine = app.Engine();
  // The result counts checks, not distinct objects: one that matches more than one of these loops
  // is counted each time.
  for (auto* b : engine.FindObjectsOfType<Quibblo::Trellin::UI::BasicButton>()) check(b->Owner());
  for (auto* b : engine.FindObjectsOfType<puddle::Button>()) check(b->Owner());
  for (auto* rt : engine.FindObjectsOfType<puddle::RectTransform>()) {
    const std::string& name = rt->Owner().Name();
    // Containers are picked by exact name, so a new one has to carry one of these four names to be
    // covered.
    if (name == "Frame" || name == "Card" || name == "Panel" || name == "Plate") check(rt->Owner());
  }
  return checked;
}

}  // namespace

TEST_P(ScreenFit, EveryButtonFrameAndPanelOfEveryShellScreenIsWhollyOnScreen) {
  const ScreenSize size = GetParam();
  TempDir data;
  ShellApp app(data.Path(), 5, puddle::PlatformOptions{size.width, size.height, true});
  // The minimum keeps a check from passing on an empty screen, where nothing could lie outside.
  auto expectFits = [&](const std::string& where, int atLeast) {
    SCOPED_TRACE(where);
    EXPECT_GE(ExpectShownPartsOnScreen(app, where), atLeast) << "fewer parts shown than the screen has";
  };

  app.Frames(30);
  ASSERT_EQ(app.Scene(), "Title");
  expectFits("the notice", 3);
  ASSERT_TRUE(app.Tap("Canvas/LoadButton"));
  app.Frames(60);
  ASSERT_EQ(app.Scene(), "Top");
  expectFits("the title", 2);
  ASSERT_TRUE(app.Tap("Canvas/SettingsButton"));
  app.Frames(60);
  expectFits("the gate", 6);
  // The gate is closed rather than passed; the pages below are loaded straight through the
  // manager.
  ASSERT_TRUE(app.Tap("ParentalGate/Panel/Close"));
  app.Frames(60);

  // TimerSettings has to stay last, because the tap after the loop needs its Ten button.
  for (const char* page :
       {"TopSettings", "License", "PrivacyPolicy", "Terms", "Tokushohou", "TopParent", "TopSound", "FAQ", "TimerSettings"}) {
    app.Manager().LoadScene(page);
    app.Frames(10);
    ASSERT_EQ(app.Scene(), page);
    expectFits(page, 2);
  }
  ASSERT_TRUE(app.Tap("Canvas/Choices/Ten/Button"));
  app.Frames(30);
  ASSERT_TRUE(app.Active("Canvas/CompleteDialog"));
  expectFits("the timer confirmation", 8);
  // Stops the ten minutes just chosen, so that no curtain can come over the game screens that
  // follow.
  app.Manager().SetTimer(0);

  app.Manager().LoadScene("Game01");
  app.Frames(10);
  expectFits("a game", 1);
  ASSERT_TRUE(app.Tap("MenuCanvas/Header/MenuButton"));
  app.Frames(40);
  expectFits("the header menu", 12);
  ASSERT_TRUE(app.Tap("MenuCanvas/Panel/ArrowRight"));
  app.Frames(40);
  ASSERT_TRUE(app.Active("MenuCanvas/Panel/Pages/Page2"));
  expectFits("the header menu's second page", 12);

  // SetTimer puts the count back to zero, so it has to come before TimerTime is written.
  app.Manager().SetTimer(10);
  // One frame of 1/60 second takes 599.99 to about 600.007, so the curtain falls on the next frame
  // instead of after ten minutes of stepping.
  app.Manager().TimerTime = 599.99f;
  app.Frames(30);
  ASSERT_EQ(app.Scene(), "AddCurtain");
  expectFits("the time-up curtain", 1);
  ASSERT_TRUE(app.Tap("CurtainCanvas/LockButton"));
  app.Frames(60);
  expectFits("the curtain's gate", 6);
}

// Common phones (19.5:9, 16:9) and tablets (4:3, 10:7), and the reference canvas itself.
INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, ScreenFit,
                         ::testing::Values(ScreenSize{1080, 2340}, ScreenSize{1170, 2532}, ScreenSize{1536, 2048},
                                           ScreenSize{1668, 2388}, ScreenSize{720, 1280}, ScreenSize{1278, 2048}),
                         [](const auto& paramInfo) {
                           // The size becomes part of the test's name, such as 1080x2340. Names
                           // must be unique within the suite, so the same size cannot be listed
                           // twice.
                           return std::to_string(paramInfo.param.width) + "x" + std::to_string(paramInfo.param.height);
                         });
