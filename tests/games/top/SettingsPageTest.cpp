/*
 * Checks two helpers of the settings pages: the web view that shows the FAQ and the component that
 * lowers a header below a notch. Their address and layout arithmetic is tested first through
 * static functions with tables of values. Each is then run in a live scene, to show that the
 * results reach the platform's web view and the object's position.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/TopTypes.hpp"
#include "games/top/settings/FAQWebView.hpp"
#include "games/top/settings/TreatSafeAreaUpper.hpp"
#include "tests/games/top/ShellApp.hpp"
#include "tests/games/top/ShellTestWorld.hpp"

using namespace Quibblo::Top;
using Quibblo::Top::testing::ShellTestWorld;

TEST(FAQWebView, ResolvesOnlyAddressesAWebViewMayShow) {
  struct Case {
    const char* url;
    const char* folder;
    const char* expected;
  };
  const Case cases[] = {
      {"https://example.org/faq", "/c/top", "https://example.org/faq"},
      {"http://example.org/faq", "", "http://example.org/faq"},
      {"file:///opt/faq.html", "", "file:///opt/faq.html"},
      {"faq/index.html", "/c/top", "file:///c/top/faq/index.html"},
      {"faq/../faq/index.html", "/c/top", "file:///c/top/faq/index.html"},
      {"javascript:alert(1)", "/c/top", ""},
      {"data:text/html,hi", "/c/top", ""},
      {"faq/index.html", "", ""},
      {"", "/c/top", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FAQWebView::ResolveUrl(c.url, c.folder), c.expected) << c.url;
}

TEST(FAQWebView, PageRectIsCentredSevenPixelsUpAndSixtyNinePercentHigh) {
  // The height is 2000 * 0.69 = 1380, and the centre is 2000 / 2 + 7 = 1007.
  puddle::Rect r = FAQWebView::PageRect(1000, 2000);
  EXPECT_FLOAT_EQ(r.width, 1000);
  EXPECT_FLOAT_EQ(r.height, 1380);
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.Center().y, 1007);
}

TEST(FAQWebView, ShowsTheShippedPageHiddenUnderTheCurtainUntilItsSceneGoes) {
  puddle::testing::TempDir data;
  Quibblo::Top::testing::ShellApp app(data.Path());
  app.ToTitle();
  app.Manager().LoadScene("FAQ");
  app.Frames(3);
  ASSERT_EQ(app.Scene(), "FAQ");
  puddle::WebView* view = app.Platform().GetWebView();
  ASSERT_TRUE(view->IsVisible());
  const std::string shown = view->CurrentUrl();
  EXPECT_EQ(shown.rfind("file://", 0), 0u) << shown;
  EXPECT_NE(shown.find("/top/faq/"), std::string::npos) << shown;
  EXPECT_TRUE(std::filesystem::exists(shown.substr(7))) << "the FAQ ships with the game";

  app.Manager().CreateCurtain();
  EXPECT_FALSE(view->IsVisible());
  app.Frames(5);
  EXPECT_FALSE(view->IsVisible()) << "stays hidden under the curtain";

  // The curtain state is cleared first, then the page is left, which must empty the web view.
  app.Manager().SetCurtainStatus(SceneManager::CurtainStatus::Close);
  app.Manager().LoadScene("Top");
  app.Frames(3);
  EXPECT_EQ(view->CurrentUrl(), "") << "the web view goes with its page";
}

TEST(TreatSafeAreaUpper, LowersByTheNotchInLayoutUnits) {
  struct Case {
    float screen, safe, expected;
  };
  const Case cases[] = {{2048, 2048, 0}, {2048, 1948, 100}, {1024, 974, 100}, {0, 0, 0}};
  // The gap is scaled to a height of 2048: 50 pixels missing on a 1024 screen give 50 * 2048 /
  // 1024 = 100. A screen height of zero gives 0 instead of a division by zero.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TreatSafeAreaUpper::Offset(c.screen, c.safe), c.expected) << c.safe;

  ShellTestWorld world;
  puddle::Screen::SetSize(1000, 2000);
  puddle::Screen::SetSafeArea({0, 0, 1000, 1900});
  world.Engine().CreateScene("T");
  auto object = puddle::SceneObject::Create("Header");
  object->SetLocalPosition({3, 50, 2});
  object->AddComponent<TreatSafeAreaUpper>();
  world.Engine().StepFrames(1);
  // The notch takes 100 of 2000 pixels, so the header drops by 100 * 2048 / 2000 = 102.4 while x
  // and z stay.
  EXPECT_FLOAT_EQ(object->LocalPosition().y, 50 - 102.4f);
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 3);
  EXPECT_FLOAT_EQ(object->LocalPosition().z, 2);
  // The safe area is shared by the whole process, so the full screen is put back for later tests.
  puddle::Screen::SetSafeArea({0, 0, 1000, 2000});
}
