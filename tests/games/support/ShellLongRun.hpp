#pragma once
// A child playing one game for a long while inside the real shell: taps on the things that take
// taps and anywhere on the screen, short drags, two fingers at once, and the header menu opened and
// closed now and then. It gathers what tells a game that keeps working from one that piles objects
// up, grows or gets stuck; the game's own checks run after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "tests/engine/support/TempDir.hpp"
#include "tests/games/support/LongRunLength.hpp"
#include "tests/games/support/ScenePartCount.hpp"
#include "tests/games/top/ShellApp.hpp"

namespace Quibblo::GamesTesting {

struct LongRunFigures {
  int objectsAtStart = 0;          // every object of every open scene once the game is shown
  int mostObjects = 0;             // the most seen at any sample
  int menuOpenings = 0;            // times the header menu was open
  long residentKbAfterWarmUp = 0;  // the process's resident memory a tenth of the way in
  long residentKbAtEnd = 0;
  std::vector<std::string> errors;  // every error logged meanwhile
};

class ShellLongRun {
 public:
  // Opens `scene` (the shipped game) from the title through the scene manager, as the title's play
  // button does, with every other game a stand-in.
  explicit ShellLongRun(const std::string& scene, uint64_t seed = 5) : app_(data_.Path(), seed, {}, {scene}) {
    app_.ToTitle();
    app_.Manager().LoadScene(scene);
    app_.Frames(10);
  }

  Top::testing::ShellApp& App() { return app_; }

  // Plays `frames` frames. `targets` are what the child aims at (a third of the touches land
  // anywhere else); `afterFrame` gets the frame number after every frame and holds the game's checks.
  LongRunFigures Play(int frames, uint64_t seed, const std::function<std::vector<puddle::Ref<puddle::SceneObject>>()>& targets,
                      const std::function<void(int)>& afterFrame) {
    LongRunFigures figures;
    puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view line) {
      if (level >= puddle::LogLevel::Error) figures.errors.emplace_back(line);
    });
    figures.objectsAtStart = figures.mostObjects = CountObjects();
    puddle::RandomGenerator child(seed);
    const float w = static_cast<float>(puddle::Screen::Width()), h = static_cast<float>(puddle::Screen::Height());
    auto somewhere = [&] {
      const std::vector<puddle::Ref<puddle::SceneObject>> aims = targets();
      if (aims.empty() || child.NextInt(3) == 0) {
        return puddle::Vector2{static_cast<float>(child.NextInt(1000)) / 1000 * w,
                               static_cast<float>(child.NextInt(1000)) / 1000 * h};
      }
      const auto& aim = aims[static_cast<size_t>(child.NextInt(static_cast<int>(aims.size())))];
      std::optional<puddle::Vector2> point = aim ? puddle::ScreenPointOf(aim) : std::nullopt;
      return point ? *point : puddle::Vector2{w / 2, h / 2};
    };
    const std::string scene = app_.Scene();
    int frame = 0;
    auto step = [&] {
      app_.Frames(1);
      if (app_.Scene() != scene) {
        ADD_FAILURE() << "the run left " << scene << " for " << app_.Scene() << " at frame " << frame;
        frame = frames;
        return;
      }
      afterFrame(frame);
      if (frame % 500 == 0) figures.mostObjects = std::max(figures.mostObjects, CountObjects());
      if (frame == frames / 10) figures.residentKbAfterWarmUp = ResidentKb();
      ++frame;
    };
    // The panel shows (and takes taps) a frame before the manager counts the menu as open.
    auto menuOpen = [&] {
      const puddle::SceneObject* panel = app_.Find("MenuCanvas/Panel");
      return app_.Manager().menuStatus == Top::SceneManager::MenuStatus::Open || (panel != nullptr && panel->ActiveInHierarchy());
    };
    while (frame < frames) {
      const int roll = child.NextInt(600);
      if (roll == 0 || menuOpen()) {
        // The header menu: opened (or hit by a touch meant for the game), looked at for a moment,
        // closed again. The child never picks another game from it: this run is about one game.
        if (!menuOpen() && !app_.Tap("MenuCanvas/Header/MenuButton")) ADD_FAILURE() << "no header menu over the game";
        for (int i = 0; i < 40 + child.NextInt(80) && frame < frames; ++i) step();
        if (menuOpen()) ++figures.menuOpenings;
        app_.Tap("MenuCanvas/Panel/Close");
        for (int i = 0; i < 30 && frame < frames; ++i) step();
      } else if (roll < 8) {
        // A drag: down, a few moves, up.
        const puddle::Vector2 from = somewhere(), to = somewhere();
        const int moves = 4 + child.NextInt(20);
        puddle::Input::InjectFingerDown(0, from);
        for (int i = 1; i <= moves && frame < frames; ++i) {
          step();
          const float t = static_cast<float>(i) / static_cast<float>(moves);
          puddle::Input::InjectFingerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        step();
        puddle::Input::InjectFingerUp(0, to);
      } else if (roll < 30) {
        // A tap with one finger or two at once.
        const int fingers = 1 + child.NextInt(2);
        std::vector<puddle::Vector2> points;
        for (int f = 0; f < fingers; ++f) points.push_back(somewhere());
        for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerDown(f, points[static_cast<size_t>(f)]);
        step();
        for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerUp(f, points[static_cast<size_t>(f)]);
      }
      if (frame < frames) step();
    }
    figures.residentKbAtEnd = ResidentKb();
    puddle::Log::ResetSink();
    return figures;
  }

  int CountObjects() {
    int count = 0;
    std::function<void(const puddle::SceneObject&)> visit = [&](const puddle::SceneObject& o) {
      ++count;
      for (const auto& child : o.Children()) visit(*child);
    };
    app_.Engine().ForEachRoot([&](puddle::SceneObject& root) {
      visit(root);
      return true;
    });
    return count;
  }

  // Objects and components of the game's scene, inactive ones included: what a game makes during
  // play and forgets to remove shows here even when it is hidden.
  size_t ScenePartCount() { return GamesTesting::ScenePartCount(app_.Engine()); }

  static long ResidentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
  }

 private:
  puddle::testing::TempDir data_;
  Top::testing::ShellApp app_;
};

// The checks every long run shares: no error, nothing piling up, memory flat, the menu opened.
inline void ExpectKeptWorking(const LongRunFigures& figures) {
  EXPECT_EQ(figures.errors, std::vector<std::string>{});
  EXPECT_LE(figures.mostObjects, figures.objectsAtStart) << "objects pile up";
  EXPECT_GT(figures.menuOpenings, 0) << "the header menu never opened";
  if (kLongRunMeasuresMemory) {
    EXPECT_LT(figures.residentKbAtEnd - figures.residentKbAfterWarmUp, 8 * 1024) << "memory grows";
  }
}

}  // namespace Quibblo::GamesTesting
