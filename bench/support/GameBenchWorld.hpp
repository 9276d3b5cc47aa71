#pragma once
// A mini-game in play for benchmarks: the shipped content, every type registered as the app does,
// quiet logs, and a child who taps one of the things on screen that take taps every second.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/UiTypes.hpp"
#include "tests/games/support/ContentWorld.hpp"

namespace slime::bench {

// The shipped content's world with quiet logs and a first scene open.
class ContentWorld {
 public:
  explicit ContentWorld(const std::string& firstScene) : world_(5) {
    puddle::Log::SetSink([](puddle::LogLevel, std::string_view) {});
    world_.Catalog().LoadScene(firstScene, puddle::LoadSceneMode::Single);
  }
  ~ContentWorld() { puddle::Log::ResetSink(); }
  ContentWorld(const ContentWorld&) = delete;
  ContentWorld& operator=(const ContentWorld&) = delete;
  puddle::Engine& Engine() { return world_.Engine(); }
  puddle::Catalog& Catalog() { return world_.Catalog(); }

 private:
  slime::testing::ContentWorld world_;
};

// A scene in play: every second the child taps the next of the active objects that take a pointer
// down (in path order), or, in a scene without any, a point that wanders over the screen.
class PlayingScene {
 public:
  explicit PlayingScene(const std::string& address) : world_(address) { world_.Engine().StepFrames(120); }
  void Frame() {
    if (frame_ % 60 == 0) {
      puddle::Input::InjectFingerDown(0, NextTapPoint());
    } else if (frame_ % 60 == 1) {
      puddle::Input::InjectFingerUp(0, {1, 1});
    }
    ++frame_;
    world_.Engine().Step(1.0f / 60.0f);
  }
  ContentWorld& World() { return world_; }

 private:
  puddle::Vector2 NextTapPoint() {
    std::vector<std::string> paths;
    std::vector<puddle::Vector2> points;
    for (auto* handler : world_.Engine().FindObjectsOfType<puddle::IPointerDownHandler>()) {
      auto* component = dynamic_cast<puddle::Component*>(handler);
      if (!component) continue;
      if (auto point = puddle::ScreenPointOf(component->Owner().AsRef())) {
        paths.push_back(component->Owner().Path());
        points.push_back(*point);
      }
    }
    const int tap = next_++;
    if (points.empty()) {
      const float w = static_cast<float>(puddle::Screen::Width()), h = static_cast<float>(puddle::Screen::Height());
      return {w * (0.2f + 0.15f * static_cast<float>(tap % 5)), h * (0.25f + 0.1f * static_cast<float>(tap % 6))};
    }
    std::vector<size_t> order(paths.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return paths[a] < paths[b]; });
    return points[order[static_cast<size_t>(tap) % order.size()]];
  }

  ContentWorld world_;
  long long frame_ = 0;
  int next_ = 0;
};

}  // namespace slime::bench
