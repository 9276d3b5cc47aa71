// The time-up curtain holds: once the play time has run out, it covers the screen until a grown-up
// passes its gate, whatever scene change was under way, and nothing under it reacts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/rx/Disposable.hpp"
#include "engine/ui/UiTypes.hpp"
#include "tests/games/top/ShellApp.hpp"
#include "trellin/UI/BasicButton.hpp"

using Quibblo::Top::SceneManager;
using Quibblo::Top::testing::ShellApp;
using puddle::testing::TempDir;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sets a ten-minute timer that runs out in the `frames`-th frame from now.
void RunOutIn(ShellApp& app, int frames) {
  app.Manager().SetTimer(10);
  app.Manager().TimerTime = 600.0f - (static_cast<float>(frames) - 0.5f) * kFrame;
}

int OpenCurtainScenes(ShellApp& app) {
  int n = 0;
  for (puddle::Scene* s : app.Engine().Scenes()) n += s->Name() == "AddCurtain" ? 1 : 0;
  return n;
}

// What a child would see: the curtain and its button drawn on the screen, and no header menu.
void ExpectCurtainCovers(ShellApp& app) {
  EXPECT_EQ(app.Manager().curtainStatus, SceneManager::CurtainStatus::Open);
  EXPECT_EQ(OpenCurtainScenes(app), 1);
  for (const char* path : {"CurtainCanvas/Curtain", "CurtainCanvas/LockButton"}) {
    puddle::SceneObject* o = app.Find(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_EQ(puddle::HiddenReason(o->AsRef()), "") << path;
  }
  ASSERT_TRUE(app.Manager().MenuCanvas);
  EXPECT_FALSE(app.Manager().MenuCanvas->ActiveSelf());
}

void PassTheCurtainsGate(ShellApp& app) {
  ASSERT_TRUE(app.Tap("CurtainCanvas/LockButton"));
  app.Frames(40);
  app.PassGate();
  app.Frames(60);
  EXPECT_EQ(app.Scene(), "Top");
  EXPECT_EQ(app.Manager().curtainStatus, SceneManager::CurtainStatus::Close);
  EXPECT_EQ(OpenCurtainScenes(app), 0);
}

struct SceneChange {
  const char* name;
  std::function<void(SceneManager&)> start;
};

}  // namespace

// `lead` frames between the change and the time-out: positive, the change was asked for first (its
// load may still be under way when the time runs out); zero or less, it comes after the time-out.
TEST(TimeUpCurtain, HoldsWhateverOrderASceneChangeAndTheTimeOutComeIn) {
  const SceneChange changes[] = {
      {"to the title", [](SceneManager& m) { m.LoadScene("Top"); }},
      {"a random game", [](SceneManager& m) { m.LoadRandomGameScene(); }},
      {"a particular game", [](SceneManager& m) { m.LoadScene("Game18"); }},
      {"the settings", [](SceneManager& m) { m.LoadScene("TopSettings"); }},
  };
  for (const SceneChange& change : changes) {
    TempDir data;
    ShellApp app(data.Path());
    app.ToTitle();
    for (int lead : {-3, -1, 0, 1, 2, 3, 4, 6}) {
      SCOPED_TRACE(std::string(change.name) + ", lead " + std::to_string(lead));
      app.Manager().LoadScene("Game01");
      app.Frames(10);
      ASSERT_EQ(app.Scene(), "Game01");
      if (lead > 0) {
        RunOutIn(app, lead);
        change.start(app.Manager());
      } else {
        RunOutIn(app, 1);
        app.Frames(1 - lead);
        ASSERT_EQ(app.Manager().curtainStatus, SceneManager::CurtainStatus::Open);
        change.start(app.Manager());
      }
      app.Frames(120);
      ExpectCurtainCovers(app);
      PassTheCurtainsGate(app);
    }
  }
}

// Over every kind of page: the back key, a tap where the page's back button is, the quit key.
TEST(TimeUpCurtain, NothingUnderItReactsToKeysOrTaps) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();
  for (const char* page : {"TimerSettings", "TopSettings", "License", "Tokushohou", "Top"}) {
    SCOPED_TRACE(page);
    app.Manager().LoadScene(page);
    app.Frames(10);
    ASSERT_EQ(app.Scene(), page);
    int pressed = 0;
    puddle::CompositeDisposable watching;
    for (auto* button : app.Engine().FindObjectsOfType<Quibblo::Trellin::UI::BasicButton>(true)) {
      if (button->Owner().GetScene()->Name() == page)
        button->WillTapAsObservable().Subscribe([&](const puddle::Unit&) { ++pressed; }).AddTo(watching);
    }
    RunOutIn(app, 1);
    app.Frames(30);
    ExpectCurtainCovers(app);

    app.PressEscape();
    app.Frames(60);
    if (app.Find("Canvas/Header/Back")) app.Tap("Canvas/Header/Back");
    app.Frames(60);
    EXPECT_EQ(pressed, 0);
    EXPECT_FALSE(app.Engine().QuitRequested());
    EXPECT_TRUE(app.Engine().FindScene(page)) << "the page is still under the curtain";
    ExpectCurtainCovers(app);

    // The curtain's own gate answers the back key: it closes, the curtain stays.
    ASSERT_TRUE(app.Tap("CurtainCanvas/LockButton"));
    app.Frames(40);
    ASSERT_TRUE(Quibblo::Trellin::UI::ParentalGatePanel::OnVisible());
    app.PressEscape();
    app.Frames(40);
    EXPECT_FALSE(Quibblo::Trellin::UI::ParentalGatePanel::OnVisible());
    ExpectCurtainCovers(app);
    watching.Dispose();
    app.Frames(60);
    PassTheCurtainsGate(app);
  }
}

TEST(TimeUpCurtain, AHeaderMenuOpenWhenTheTimeRunsOutIsClosedInTheNextGame) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();
  app.Manager().LoadScene("Game01");
  app.Frames(10);
  ASSERT_TRUE(app.Tap("MenuCanvas/Header/MenuButton"));
  app.Frames(40);
  ASSERT_EQ(app.Manager().menuStatus, SceneManager::MenuStatus::Open);
  RunOutIn(app, 1);
  app.Frames(30);
  ExpectCurtainCovers(app);
  PassTheCurtainsGate(app);

  app.Manager().LoadScene("Game18");
  app.Frames(10);
  EXPECT_TRUE(app.Active("MenuCanvas/Header/MenuButton"));
  EXPECT_FALSE(app.Find("MenuCanvas/Panel")->ActiveSelf());
  EXPECT_EQ(app.Manager().menuStatus, SceneManager::MenuStatus::Close);
  // And it opens again as before.
  ASSERT_TRUE(app.Tap("MenuCanvas/Header/MenuButton"));
  app.Frames(40);
  EXPECT_EQ(app.Manager().menuStatus, SceneManager::MenuStatus::Open);
  EXPECT_EQ(puddle::HiddenReason(app.Find("MenuCanvas/Panel")->AsRef()), "");
}
