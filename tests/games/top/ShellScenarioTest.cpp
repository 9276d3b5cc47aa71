// Scenario tests over the real shell scenes, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiTypes.hpp"
#include "games/top/ShellFramework.hpp"
#include "tests/games/top/ShellApp.hpp"
#include "trellin/Core/MusicPlayer.hpp"
#include "trellin/Message/PlayMEFinishMessage.hpp"
#include "trellin/Message/PlayMEStartMessage.hpp"

using Quibblo::Top::SceneManager;
using Quibblo::Top::testing::ReadFile;
using Quibblo::Top::testing::ShellApp;
using puddle::testing::TempDir;

TEST(ShellScenario, FirstStartShowsTheNoticeAndStoresTheConfirmationExactly) {
  // Outlives both apps, so the second start finds the file that the first one wrote.
  TempDir data;
  {
    ShellApp app(data.Path());
    app.Frames(30);
    ASSERT_EQ(app.Scene(), "Title");
    EXPECT_FALSE(app.Active("Canvas/Black")) << "the notice is shown without the black cover";
    EXPECT_TRUE(app.Active("Canvas/LoadButton"));
    // Showing the notice stores nothing; only the confirmation below writes the file.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "persistentdata.json"));
    ASSERT_TRUE(app.Tap("Canvas/LoadButton"));
    app.Frames(60);
    EXPECT_EQ(app.Scene(), "Top");
  }
  // The whole file is compared byte for byte, so a change of key order, spacing or type name fails
  // here. The value of jsonString is itself JSON, kept as an escaped string inside the outer
  // document.
  EXPECT_EQ(
      ReadFile(data.Path() / "persistentdata.json"),
      R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"}]})");

  // Second start: straight on to the title, the notice never uncovered.
  ShellApp again(data.Path());
  // Looked at after every frame, since the title scene is only passed through and a short glimpse
  // of the notice would be missed at the end. Find comes before Active to tell a cover that is
  // switched off from one that does not exist.
  bool noticeSeen = false;
  for (int i = 0; i < 40 && again.Scene() != "Top"; ++i) {
    again.Frames(1);
    if (again.Scene() == "Title" && again.Find("Canvas/Black") && !again.Active("Canvas/Black")) noticeSeen = true;
  }
  EXPECT_EQ(again.Scene(), "Top");
  EXPECT_FALSE(noticeSeen);
}

TEST(ShellScenario, TwoQuickPlayTapsMakeOneFadeAndOneLoad) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();
  ASSERT_EQ(app.Scene(), "Top");
  int loads = 0;
  // Subscribing delivers the current value at once, which is empty on the title, so empty names
  // are not counted as loads.
  auto subscription = app.Manager().CurrentGameSceneName().Subscribe([&](const std::string& s) {
    if (!s.empty()) ++loads;
  });
  auto bgm = Quibblo::Trellin::MusicPlayer::Current().AudioSourceBGM();
  ASSERT_TRUE(app.Tap("Canvas/PlayButton"));
  EXPECT_TRUE(Quibblo::Trellin::MusicPlayer::Current().IsBGMFadingOut());
  // The first tap took two frames, so this one lands during the fade. Its result is ignored,
  // because only the outcome matters.
  app.Tap("Canvas/PlayButton");
  app.Frames(150);
  subscription.Dispose();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(app.Manager().sceneType, SceneManager::SceneType::Game);
  // The game is drawn at random, so only the start of the name can be expected.
  EXPECT_EQ(app.Scene().rfind("Game", 0), 0u) << app.Scene();
  EXPECT_TRUE(app.Active("MenuCanvas/Header/MenuButton"));
  EXPECT_EQ(bgm->Clip(), app.Manager().BGMGame);
  EXPECT_FLOAT_EQ(bgm->Volume(), 1.0f) << "the game music plays after the one fade";
}

TEST(ShellScenario, SettingsTappedTwiceWithinASecondPresentsTheGateOnce) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();
  auto* gate = app.Find("ParentalGate")->GetComponent<Quibblo::Trellin::UI::ParentalGatePanel>();
  ASSERT_NE(gate, nullptr);
  // The test counts from here, so it does not depend on earlier presentations.
  const int before = gate->PresentationCount();
  app.Tap("Canvas/SettingsButton");
  // With the two frames of the tap itself, the second tap starts 27 frames after the first, inside
  // the same second.
  app.Frames(25);
  app.Tap("Canvas/SettingsButton");
  app.Frames(25);
  EXPECT_EQ(gate->PresentationCount(), before + 1);
  EXPECT_TRUE(Quibblo::Trellin::UI::ParentalGatePanel::OnVisible());
  // Passing the gate once must be enough to reach the settings; a second presentation would still
  // be in the way.
  app.PassGate();
  app.Frames(60);
  EXPECT_EQ(app.Scene(), "TopSettings");
  EXPECT_EQ(app.Manager().sceneType, SceneManager::SceneType::Settings);
}

TEST(ShellScenario, TimerPageSetsTenMinutesAndTheCurtainComesAtSixHundredSeconds) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();
  app.Manager().LoadScene("TimerSettings");
  app.Frames(5);
  ASSERT_EQ(app.Scene(), "TimerSettings");
  EXPECT_TRUE(app.Active("Canvas/Choices/Off/Indicator/Mark")) << "no timer: off is the chosen one";
  ASSERT_TRUE(app.Tap("Canvas/Choices/Ten/Button"));
  app.Frames(30);
  EXPECT_EQ(app.Manager().GetSetTimerMinutes(), 10);
  EXPECT_EQ(app.Manager().timerStatus, SceneManager::TimerStatus::Play);
  EXPECT_TRUE(app.Active("Canvas/Choices/Ten/Indicator/Mark"));
  EXPECT_FALSE(app.Active("Canvas/Choices/Off/Indicator/Mark"));
  EXPECT_TRUE(app.Active("Canvas/CompleteDialog"));
  // A parent sees the first confirmation of the visit, and it leaves the choices in sight.
  EXPECT_EQ(puddle::HiddenReason(app.Find("Canvas/CompleteDialog/Plate/Text")->AsRef()), "");
  auto plate = puddle::ScreenRectOf(app.Find("Canvas/CompleteDialog/Plate")->AsRef());
  ASSERT_TRUE(plate);
  for (const char* choice : {"Off", "Ten", "Twenty", "Thirty", "FortyFive", "Sixty"}) {
    auto button = puddle::ScreenRectOf(app.Find(std::string("Canvas/Choices/") + choice + "/Indicator/Mark")->AsRef());
    ASSERT_TRUE(button) << choice;
    // Two rectangles are apart when one ends before the other begins on either axis; touching
    // edges count as apart. A mark that ends at y 500 is clear of a plate that starts at y 500,
    // wherever both lie in x.
    const bool apart = button->YMax() <= plate->YMin() || button->YMin() >= plate->YMax() || button->XMax() <= plate->XMin() ||
                       button->XMin() >= plate->XMax();
    EXPECT_TRUE(apart) << choice << " lies under the confirmation";
  }
  app.Frames(200);
  EXPECT_FALSE(app.Active("Canvas/CompleteDialog")) << "the first confirmation hides after 90 frames and its timeline";

  // Into a game; the count goes on there, pauses, resumes.
  app.Manager().LoadScene("Game01");
  app.Frames(5);
  app.Manager().PoseTimer();
  // Read after the pause, so the 600 frames that follow must leave exactly this value.
  const float stood = app.Manager().TimerTime;
  app.Frames(600);
  EXPECT_EQ(app.Manager().TimerTime, stood);
  app.Manager().ResumeTimer();
  while (app.Manager().curtainStatus == SceneManager::CurtainStatus::Close && app.Manager().TimerTime < 601) app.Frames(1);
  // The loop above steps one frame at a time, so the state is read on the very frame the curtain
  // opens. Its limit of 601 seconds ends the wait if the curtain fails to come.
  EXPECT_EQ(app.Manager().curtainStatus, SceneManager::CurtainStatus::Open);
  EXPECT_FALSE(app.Manager().MenuCanvas->ActiveSelf());
  // The status changes first; the curtain's scene becomes the active one a few frames later.
  app.Frames(3);
  EXPECT_EQ(app.Scene(), "AddCurtain");
  EXPECT_EQ(app.Manager().GetSetTimerMinutes(), 0);

  // A closed gate keeps the curtain; a passed one brings the title.
  app.Tap("CurtainCanvas/LockButton");
  app.Frames(40);
  app.Tap("ParentalGate/Panel/Close");
  app.Frames(40);
  EXPECT_EQ(app.Scene(), "AddCurtain");
  app.Frames(40);
  app.Tap("CurtainCanvas/LockButton");
  app.Frames(40);
  app.PassGate();
  app.Frames(60);
  EXPECT_EQ(app.Scene(), "Top");
  EXPECT_EQ(app.Manager().curtainStatus, SceneManager::CurtainStatus::Close);
  // The curtain is laid over the game as a scene of its own, so it has to be closed as well, not
  // just covered by the title.
  EXPECT_FALSE(app.Engine().FindScene("AddCurtain"));
}

TEST(ShellScenario, BackKeyTable) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();

  // A page's back button; pressed twice within half a second (and within two seconds): one press.
  app.Manager().LoadScene("License");
  app.Frames(5);
  app.PressEscape();
  app.Frames(5);
  // Starts seven frames after the first press. Were it accepted too, it would lead on from
  // TopSettings to Top, which the next check would show.
  app.PressEscape();
  app.Frames(60);
  EXPECT_EQ(app.Scene(), "TopSettings");
  // Lets the two-second window run out, so that the presses below count as new ones.
  app.Frames(140);

  // The legal notice returns where it was opened from.
  ASSERT_TRUE(app.Tap("Canvas/List/EntryTokushohou"));
  app.Frames(90);
  ASSERT_EQ(app.Scene(), "Tokushohou");
  // This name decides where the back key leads from the legal notice.
  EXPECT_EQ(app.Manager().GetPrevSceneName(), "TopSettings");
  app.PressEscape();
  app.Frames(90);
  EXPECT_EQ(app.Scene(), "TopSettings");
  app.PressEscape();
  app.Frames(90);
  EXPECT_EQ(app.Scene(), "Top");

  // On the title with the gate open: the gate's close button, not the quit key.
  app.Tap("Canvas/SettingsButton");
  app.Frames(40);
  // The gate has to be open before the key is pressed; otherwise the press would quit from the
  // title and test the wrong rule.
  ASSERT_TRUE(Quibblo::Trellin::UI::ParentalGatePanel::OnVisible());
  app.PressEscape();
  app.Frames(40);
  EXPECT_FALSE(Quibblo::Trellin::UI::ParentalGatePanel::OnVisible());
  EXPECT_FALSE(app.Engine().QuitRequested());
  EXPECT_EQ(app.Scene(), "Top");

  // In a game with the menu open: neither the back handler nor the quit key.
  app.Manager().LoadScene("Game01");
  app.Frames(5);
  app.Tap("MenuCanvas/Header/MenuButton");
  app.Frames(40);
  // Makes sure the manager already knows of the open menu, since the same key leaves the game when
  // the menu is closed.
  ASSERT_EQ(app.Manager().menuStatus, SceneManager::MenuStatus::Open);
  app.PressEscape();
  app.Frames(90);
  EXPECT_EQ(app.Scene(), "Game01");
  EXPECT_FALSE(app.Engine().QuitRequested());
  // Menu closed: back goes to the title.
  app.Tap("MenuCanvas/Panel/Close");
  // Gives the closing time to finish and the status time to follow the panel.
  app.Frames(40);
  ASSERT_EQ(app.Manager().menuStatus, SceneManager::MenuStatus::Close);
  app.PressEscape();
  app.Frames(90);
  EXPECT_EQ(app.Scene(), "Top");

  // On the title, nothing open: the back key quits.
  app.Frames(60);
  app.PressEscape();
  // Quitting raises a flag on the engine, so the test can read it and go on.
  EXPECT_TRUE(app.Engine().QuitRequested());
}

TEST(ShellScenario, AJingleGreysOutTheMenuEntriesUntilItEnds) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();
  app.Manager().LoadScene("Game01");
  app.Frames(5);
  app.Tap("MenuCanvas/Header/MenuButton");
  app.Frames(40);
  // One entry of each sort: the random change, the way back to the title and a single game.
  const char* entries[] = {"MenuCanvas/Panel/Random", "MenuCanvas/Panel/ToTitle", "MenuCanvas/Panel/Pages/Page1/Game01"};
  auto masked = [&](const char* e) { return app.Active(std::string(e) + "/Mask"); };
  for (const char* e : entries) EXPECT_FALSE(masked(e)) << e;

  // The message stands for the jingle, so no sound has to be played. No frame is stepped before
  // the checks, so the entries must react within Publish itself.
  puddle::MessageBroker::Default().Publish(Trellin::Runtime::Scripts::Message::PlayMEStartMessage{});
  for (const char* e : entries) {
    EXPECT_TRUE(masked(e)) << e;
    // The mask is only the look; switching off blocksRaycasts is what keeps the entry from taking
    // taps.
    EXPECT_FALSE(app.Find(e)->GetComponent<puddle::CanvasGroup>()->blocksRaycasts) << e;
  }
  // A tap on the masked game-change entry changes nothing.
  app.Tap("MenuCanvas/Panel/Random/Button");
  // Long enough for a wrongly accepted tap to show as a scene change.
  app.Frames(60);
  EXPECT_EQ(app.Scene(), "Game01");
  puddle::MessageBroker::Default().Publish(Trellin::Runtime::Scripts::Message::PlayMEFinishMessage{});
  for (const char* e : entries) EXPECT_FALSE(masked(e)) << e;
}

TEST(ShellScenario, TwoQuickTapsOnTheGameChangeEntryMakeOneChange) {
  TempDir data;
  ShellApp app(data.Path());
  app.ToTitle();
  app.Manager().LoadScene("Game01");
  app.Frames(5);
  app.Tap("MenuCanvas/Header/MenuButton");
  app.Frames(40);
  int changes = 0;
  // Each scene change releases and resets, and a new active scene appears; count new scenes.
  puddle::Scene* before = app.Engine().ActiveScene();
  app.Tap("MenuCanvas/Panel/Random/Button");
  app.Frames(3);
  // Starts five frames after the first tap, before the change it asked for has had time to settle.
  app.Tap("MenuCanvas/Panel/Random/Button");
  // Scenes are compared by identity on each frame. A random pick may open the same game again, so
  // names could hide a change, and comparing only the first and last scene would hide a second
  // one.
  for (int i = 0; i < 90; ++i) {
    puddle::Scene* now = app.Engine().ActiveScene();
    if (now != before) {
      ++changes;
      before = now;
    }
    app.Frames(1);
  }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(app.Manager().sceneType, SceneManager::SceneType::Game);
}
