// The grown-ups' sound page and kiosk mode over the real shell scenes, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "tests/games/top/ShellApp.hpp"

using Quibblo::Top::testing::ReadFile;
using Quibblo::Top::testing::ShellApp;
using Quibblo::Trellin::UI::ParentalGatePanel;
using puddle::AudioGroup;
using puddle::AudioSystem;
using puddle::testing::TempDir;

namespace {

std::string TextOf(ShellApp& app, const std::string& path) {
  puddle::SceneObject* o = app.Find(path);
  puddle::Text* text = o ? o->GetComponent<puddle::Text>() : nullptr;
  return text ? text->GetText() : "(no text at " + path + ")";
}

puddle::PlatformOptions Kiosk() {
  puddle::PlatformOptions options;
  options.kiosk = true;
  return options;
}

// The listener's settings are the audio system's, which outlives a test's app.
void ResetSound() {
  AudioSystem::Current().SetGroupVolume(AudioGroup::Music, 1.0f);
  AudioSystem::Current().SetGroupVolume(AudioGroup::Effects, 1.0f);
  AudioSystem::Current().SetMuted(false);
}

// Taps a star that is not the named colour, as a child would.
bool TapWrongStar(ShellApp& app, ParentalGatePanel& gate) {
  auto correct = gate.CorrectStarColor();
  const auto& order = gate.starIcons->StarOrder();
  for (size_t i = 0; i < order.size() && i < gate.starIcons->StarIconButtons().size(); ++i) {
    if (correct && order[i] == *correct) continue;
    auto* button = gate.starIcons->StarIconButtons()[i].Get();
    auto at = button ? puddle::AutomationHooks::ScreenPointOf()(button->Owner()) : std::nullopt;
    if (!at) continue;
    puddle::Input::InjectFingerDown(0, *at);
    app.Frames(1);
    puddle::Input::InjectFingerUp(0, *at);
    app.Frames(1);
    return true;
  }
  return false;
}

void OpenPage(ShellApp& app, const std::string& page) {
  app.Manager().LoadScene(page);
  app.Frames(60);
  ASSERT_EQ(app.Scene(), page);
}

}  // namespace

TEST(ParentsPages, InKioskModeTheTitleQuitsOnlyPastItsOwnGate) {
  TempDir data;
  ShellApp app(data.Path(), 5, Kiosk());
  app.ToTitle();
  ASSERT_EQ(app.Scene(), "Top");
  ASSERT_TRUE(app.Platform().Kiosk());

  // Escape asks for the gate; closing it or failing it keeps the game running.
  app.PressEscape();
  app.Frames(40);
  ASSERT_TRUE(ParentalGatePanel::OnVisible());
  EXPECT_TRUE(app.Find("QuitGate")->GetComponent<ParentalGatePanel>()->OnVisibleSelf());
  app.Tap("QuitGate/Panel/Close");
  app.Frames(40);
  EXPECT_FALSE(ParentalGatePanel::OnVisible());
  EXPECT_FALSE(app.Engine().QuitRequested());

  // The window's close button asks the same; a wrong star fails the gate and nothing ends.
  app.Platform().PressCloseButton();
  app.Frames(40);
  ASSERT_TRUE(ParentalGatePanel::OnVisible());
  ASSERT_TRUE(TapWrongStar(app, *app.Find("QuitGate")->GetComponent<ParentalGatePanel>()));
  app.Frames(120);  // the shake, then the gate goes
  EXPECT_FALSE(ParentalGatePanel::OnVisible());
  EXPECT_FALSE(app.Engine().QuitRequested());
  // A close press in a game is not kept for the title: the child cannot end the game there.
  app.Manager().LoadScene("Game01");
  app.Frames(30);
  app.Platform().PressCloseButton();
  app.Frames(5);
  app.Manager().LoadScene("Top");
  app.Frames(60);
  EXPECT_FALSE(ParentalGatePanel::OnVisible());
  EXPECT_FALSE(app.Engine().QuitRequested());

  // Passed: the game ends.
  app.PressEscape();
  app.Frames(40);
  ASSERT_TRUE(ParentalGatePanel::OnVisible());
  app.PassGate();
  app.Frames(30);
  EXPECT_TRUE(app.Engine().QuitRequested());
  EXPECT_EQ(app.Scene(), "Top") << "the quit gate's pass must not open the settings";
}

TEST(ParentsPages, TheSoundPageStoresAndAppliesMusicEffectsAndMute) {
  ResetSound();
  TempDir data;
  const std::string tutorial =
      R"({"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"})";
  {
    ShellApp app(data.Path());
    app.ToTitle();
    OpenPage(app, "TopSound");
    EXPECT_EQ(TextOf(app, "Canvas/Frame/Music/Value"), "10 / 10");
    EXPECT_EQ(TextOf(app, "Canvas/Frame/Mute/Label"), "おと：でる / Sound: on");
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(app.Tap("Canvas/Frame/Music/Down"));
      app.Frames(40);
    }
    ASSERT_TRUE(app.Tap("Canvas/Frame/Effects/Up"));  // at the top already: stays there
    app.Frames(40);
    EXPECT_EQ(TextOf(app, "Canvas/Frame/Music/Value"), "7 / 10");
    EXPECT_EQ(TextOf(app, "Canvas/Frame/Effects/Value"), "10 / 10");
    EXPECT_FLOAT_EQ(AudioSystem::Current().GroupVolume(AudioGroup::Music), 0.7f);
    EXPECT_FLOAT_EQ(AudioSystem::Current().GroupVolume(AudioGroup::Effects), 1.0f);
    ASSERT_TRUE(app.Tap("Canvas/Frame/Mute"));
    app.Frames(40);
    EXPECT_EQ(TextOf(app, "Canvas/Frame/Mute/Label"), "おと：けしている / Sound: muted");
    EXPECT_FLOAT_EQ(AudioSystem::Current().GroupVolume(AudioGroup::Music), 0.0f);
    EXPECT_FLOAT_EQ(AudioSystem::Current().GroupVolume(AudioGroup::Effects), 0.0f);
    app.Frames(10);  // the save finishes on its worker
  }
  // A record of its own beside the first-run record, which stays as it was.
  EXPECT_EQ(
      ReadFile(data.Path() / "persistentdata.json"),
      R"({"persistentDataValues":[)" + tutorial +
          R"(,{"typeName":"Quibblo.Top.Model.SoundSetting, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"musicVolume\":7,\"effectsVolume\":10,\"isMute\":true}"}]})");

  // The next start hears the stored settings from the first scene on.
  ResetSound();
  {
    ShellApp app(data.Path());
    app.Frames(30);
    EXPECT_FLOAT_EQ(AudioSystem::Current().GroupVolume(AudioGroup::Music), 0.0f);
    OpenPage(app, "TopSound");
    ASSERT_TRUE(app.Tap("Canvas/Frame/Mute"));
    app.Frames(40);
    EXPECT_FLOAT_EQ(AudioSystem::Current().GroupVolume(AudioGroup::Music), 0.7f);
    EXPECT_FLOAT_EQ(AudioSystem::Current().GroupVolume(AudioGroup::Effects), 1.0f);
  }
  ResetSound();
}

TEST(ParentsPages, TheParentsPageSwitchesKioskModeForThisAndLaterStarts) {
  TempDir data;
  {
    ShellApp app(data.Path());
    app.ToTitle();
    OpenPage(app, "TopParent");
    EXPECT_EQ(TextOf(app, "Canvas/Frame/Kiosk/Label"), "キオスクモード：オフ / Kiosk mode: off");
    ASSERT_TRUE(app.Tap("Canvas/Frame/Kiosk"));
    app.Frames(40);
    EXPECT_TRUE(app.Platform().Kiosk());
    EXPECT_EQ(TextOf(app, "Canvas/Frame/Kiosk/Label"), "キオスクモード：オン / Kiosk mode: on");
    app.Frames(10);
  }
  {
    ShellApp app(data.Path());
    app.Frames(30);
    EXPECT_TRUE(app.Platform().Kiosk()) << "the stored setting holds from the start";
    OpenPage(app, "TopParent");
    ASSERT_TRUE(app.Tap("Canvas/Frame/Kiosk"));
    app.Frames(40);
    EXPECT_FALSE(app.Platform().Kiosk());
  }
  // The run's --kiosk keeps it on whatever the setting says, and the page says why.
  ShellApp app(data.Path(), 5, Kiosk());
  app.Frames(30);
  OpenPage(app, "TopParent");
  EXPECT_TRUE(app.Platform().Kiosk());
  EXPECT_EQ(TextOf(app, "Canvas/Frame/Kiosk/Label"), "キオスクモード：オフ / Kiosk mode: off\n(--kiosk: on for this run)");
}
