#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/TopTypes.hpp"
#include "games/top/settings/FAQWebView.hpp"
#include "games/top/settings/TreatSafeAreaUpper.hpp"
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
  puddle::Rect r = FAQWebView::PageRect(1000, 2000);
  EXPECT_FLOAT_EQ(r.width, 1000);
  EXPECT_FLOAT_EQ(r.height, 1380);
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.Center().y, 1007);
}

TEST(FAQWebView, ShowsTheShippedPageAndHidesForTheCurtainUntilItsSceneGoes) {
  ShellTestWorld world;
  RegisterTopTypes();
  world.Catalog().AddRoot(SLIME_CONTENT_SOURCE_DIR "/top");
  puddle::PlatformOptions options;
  puddle::HeadlessPlatform platform(options);
  world.Engine().SetPlatform(&platform);
  SceneManager::Initialize();
  world.Catalog().LoadScene("Top", puddle::LoadSceneMode::Single);
  world.Engine().StepFrames(3);
  SceneManager::Instance()->LoadScene("FAQ");
  world.Engine().StepFrames(3);
  puddle::WebView* view = platform.GetWebView();
  ASSERT_TRUE(view->IsVisible());
  const std::string shown = view->CurrentUrl();
  EXPECT_EQ(shown.rfind("file://", 0), 0u) << shown;
  EXPECT_NE(shown.find("/top/faq/"), std::string::npos) << shown;
  EXPECT_TRUE(std::filesystem::exists(shown.substr(7))) << "the FAQ ships with the game";

  SceneManager::Instance()->CreateCurtain();
  EXPECT_FALSE(view->IsVisible());
  world.Engine().StepFrames(5);
  EXPECT_FALSE(view->IsVisible()) << "stays hidden under the curtain";

  SceneManager::Instance()->SetCurtainStatus(SceneManager::CurtainStatus::Close);
  SceneManager::Instance()->LoadScene("Top");
  world.Engine().StepFrames(3);
  EXPECT_EQ(view->CurrentUrl(), "") << "the web view goes with its page";
  world.Engine().SetPlatform(nullptr);
}

TEST(TreatSafeAreaUpper, LowersByTheNotchInLayoutUnits) {
  struct Case {
    float screen, safe, expected;
  };
  const Case cases[] = {{2048, 2048, 0}, {2048, 1948, 100}, {1024, 974, 100}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TreatSafeAreaUpper::Offset(c.screen, c.safe), c.expected) << c.safe;

  ShellTestWorld world;
  puddle::Screen::SetSize(1000, 2000);
  puddle::Screen::SetSafeArea({0, 0, 1000, 1900});
  world.Engine().CreateScene("T");
  auto object = puddle::SceneObject::Create("Header");
  object->SetLocalPosition({3, 50, 2});
  object->AddComponent<TreatSafeAreaUpper>();
  world.Engine().StepFrames(1);
  EXPECT_FLOAT_EQ(object->LocalPosition().y, 50 - 102.4f);
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 3);
  EXPECT_FLOAT_EQ(object->LocalPosition().z, 2);
  puddle::Screen::SetSafeArea({0, 0, 1000, 2000});
}
