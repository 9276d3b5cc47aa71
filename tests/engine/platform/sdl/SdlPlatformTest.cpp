/*
 * Runs SdlPlatform on a real but offscreen SDL window to check what PumpEvents does when the
 * window is hidden, closed or asked to quit, and checks the text filter LinesForCoreFonts.
 * PumpEvents returns false when the run should end, and it blocks while the window is hidden. The
 * tests that hide the window therefore need a second thread to show it again or to push a quit.
 */
#include "engine/platform/sdl/SdlPlatform.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSystem.hpp"

namespace puddle {

// SDL's offscreen driver: a real SDL window with its flags and events, but no display needed.
class OffscreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver name when video starts, so this must come before the platform is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("PUDDLE_RENDERER", "software", 1);  // no OpenGL: its drivers keep memory to the end
    PlatformOptions options;
    options.screenWidth = 160;
    options.screenHeight = 256;
    options.screenGiven = true;
    try {
      platform_ = std::make_unique<SdlPlatform>(options);
    } catch (const WindowException& e) {
      GTEST_SKIP() << "no offscreen window: " << e.what();
    }
  }
  void TearDown() override {
    // The platform goes before the variables it was made under. This also runs after a skipped
    // SetUp, when the pointer is still null.
    platform_.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("PUDDLE_RENDERER");
  }
  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(OffscreenWindow, SleepsWhileHiddenWithTheSoundHeldAndGoesOnWithoutCountingTheTimeAway) {
  AudioSystem& audio = AudioSystem::Current();
  ASSERT_TRUE(platform_->PumpEvents());
  // Takes the time up to now, so that the later delta covers only the hidden spell.
  platform_->NextFrameDelta();
  SDL_Window* window = platform_->Window().Handle();
  SDL_HideWindow(window);

  std::atomic<bool> shownAgain{false};
  std::atomic<bool> soundHeld{false};
  std::thread grownUp([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Read before the window is shown, as the sound is expected to run again afterwards.
    soundHeld = audio.OutputPaused();
    shownAgain = true;
    SDL_ShowWindow(window);
  });
  const bool open = platform_->PumpEvents();
  // Must be read before the join: after it the flag is set in any case, and the test could not
  // tell whether PumpEvents had waited.
  const bool returnedAfterShown = shownAgain.load();
  grownUp.join();

  EXPECT_TRUE(open);
  EXPECT_TRUE(returnedAfterShown) << "the frame loop went on while the window was hidden";
  EXPECT_TRUE(soundHeld);
  EXPECT_FALSE(audio.OutputPaused());
  EXPECT_EQ(platform_->UnseenPauses(), 1);
  // At least 150 ms have passed, yet the delta is one frame of 1/60 s.
  EXPECT_FLOAT_EQ(platform_->NextFrameDelta(), 1.0f / 60.0f);
  // Seen again, frames run without waiting.
  EXPECT_TRUE(platform_->PumpEvents());
  EXPECT_EQ(platform_->UnseenPauses(), 1);
}

TEST_F(OffscreenWindow, AWindowClosedWhileHiddenEndsTheLoop) {
  SDL_Window* window = platform_->Window().Handle();
  SDL_HideWindow(window);
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  EXPECT_FALSE(platform_->PumpEvents());
  closer.join();
  SDL_ShowWindow(window);
}

TEST(LinesForCoreFonts, KeepsTheLinesLatinFontsCanDrawOrAllWhenNoneWould) {
  struct Case {
    std::string text, shown;
  };
  // In the third case the blank line goes along with the Japanese one. In the fourth no line would
  // be left, so the text stays whole.
  const Case cases[] = {
      {"スライムパレードは もう ひらいています。\nSlime Parade is already running.", "Slime Parade is already running."},
      {"Already running.\nDéjà lancé.", "Already running.\nDéjà lancé."},
      {"Line one\n\nにほんご\nLine two", "Line one\nLine two"},
      {"にほんごだけ", "にほんごだけ"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesForCoreFonts(c.text), c.shown) << c.text;
}

TEST_F(OffscreenWindow, InKioskModeTheCloseButtonAsksTheGameAndAQuitAloneStillEndsTheRun) {
  platform_->SetKioskSetting(true);
  ASSERT_TRUE(platform_->PumpEvents());
  auto push = [this](bool closeButton) {
    if (closeButton) {
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      close.window.windowID = SDL_GetWindowID(platform_->Window().Handle());
      SDL_PushEvent(&close);
    }
    SDL_Event quit{};  // SDL follows the last window's close with a quit; a signal sends it alone
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };

  push(true);
  EXPECT_TRUE(platform_->PumpEvents()) << "the close button ended a kiosk run";
  EXPECT_TRUE(platform_->TakeCloseRequest());
  EXPECT_TRUE(platform_->PumpEvents());
  // Taking the request clears it, so one press asks the game once.
  EXPECT_FALSE(platform_->TakeCloseRequest()) << "one press was taken twice";

  push(false);
  EXPECT_FALSE(platform_->PumpEvents()) << "a quit without the close button was kept from the run";
}

}  // namespace puddle
