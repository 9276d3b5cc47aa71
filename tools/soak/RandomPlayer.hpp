#pragma once
// A restless child at the screen: every frame it may start a gesture (a tap anywhere, a tap on
// something that takes taps, a drag, two or three fingers at once, the back key, a pause), and it
// carries the gestures under way on. Input goes in through Input::Inject*, as the platform's would,
// so it reaches the game exactly as real touches do. Its own random generator is seeded apart from
// the game's, so the same seed gives the same game draws with or without the soak.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace puddle {
class SceneObject;
}

namespace slime::soak {

struct RandomPlayerOptions {
  uint64_t seed = 1;
  // Objects below these roots are the header menu: taps on its entries are a gesture of their own.
  std::vector<std::string> menuRoots = {"MenuCanvas"};
  // Automation names tapped now and then (the star the parental gate asks for lets the soak pass it).
  std::vector<std::string> namedTargets = {"ParentalGate.CorrectStar"};
};

// How many gestures of each kind were made.
struct GestureCounts {
  long long taps = 0, tapsOnTakers = 0, menuTaps = 0, namedTaps = 0, drags = 0, multiTouches = 0, backKeys = 0, pauses = 0;
  long long Total() const { return taps + tapsOnTakers + menuTaps + namedTaps + drags + multiTouches + backKeys + pauses; }
};

class RandomPlayer {
 public:
  explicit RandomPlayer(RandomPlayerOptions options);

  // Queues the input of the coming frame. Call once per frame, after the frame's work.
  void BeforeNextFrame();
  const GestureCounts& Counts() const { return counts_; }

 private:
  struct Finger {
    int id;
    puddle::Vector2 at, step;
    int framesLeft;
  };

  void StartGesture();
  void StartTap(puddle::Vector2 at);
  bool TapRandomTaker(bool menuOnly);
  bool TapNamedTarget();
  puddle::Vector2 RandomPoint();
  int Between(int low, int high);
  float Between(float low, float high);
  int FreeFingerId() const;

  RandomPlayerOptions options_;
  std::mt19937_64 rng_;
  std::vector<Finger> fingers_;
  int pauseFrames_ = 0;
  bool backKeyDown_ = false;
  GestureCounts counts_;
};

// Whether an object takes pointer presses (a button, a slime with a tap handler) and is on screen.
std::optional<puddle::Vector2> TapPointOfTaker(puddle::SceneObject& object);

}  // namespace slime::soak
