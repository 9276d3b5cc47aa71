/*
 * Plays random but repeatable touch input into the game. BeforeNextFrame drives it: it releases a
 * held back key, moves or lifts the fingers that are down, sits out a pause, and only then may
 * start something new. StartGesture leaves its state in fingers_, pauseFrames_ or backKeyDown_ for
 * later frames to work off. All choices draw from rng_, so adding, dropping or reordering a draw
 * changes everything played after it for the same seed.
 */
#include "tools/soak/RandomPlayer.hpp"

#include <algorithm>

#include "engine/automation/AutomationHooks.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace slime::soak {

using puddle::Input;
using puddle::Vector2;

namespace {

constexpr int kMaxFingers = 3;

// Relative weights of the gestures a free hand starts.
enum class Gesture { Tap, TapOnTaker, MenuTap, NamedTap, Drag, MultiTouch, BackKey, Pause };
// The weights need not add up to 100, since StartGesture sums them: they make 97 now, so Tap comes
// up 22 times in 97.
constexpr std::pair<Gesture, int> kGestureWeights[] = {
    {Gesture::Tap, 22},  {Gesture::TapOnTaker, 25}, {Gesture::MenuTap, 5}, {Gesture::NamedTap, 3},
    {Gesture::Drag, 15}, {Gesture::MultiTouch, 10}, {Gesture::BackKey, 3}, {Gesture::Pause, 14},
};

// The walk starts at the object itself, so a root counts as being under itself.
bool UnderOneOf(puddle::SceneObject& object, const std::vector<std::string>& roots) {
  for (puddle::SceneObject* o = &object; o; o = o->Parent()) {
    if (std::find(roots.begin(), roots.end(), o->Name()) != roots.end()) return true;
  }
  return false;
}

std::vector<puddle::SceneObject*> AllRoots() {
  puddle::Engine& engine = puddle::Engine::Current();
  std::vector<puddle::Scene*> scenes = engine.Scenes();
  if (engine.FindScene("DontDestroyOnLoad")) scenes.push_back(&engine.PersistentScene());
  std::vector<puddle::SceneObject*> roots;
  for (puddle::Scene* s : scenes) {
    for (puddle::SceneObject* r : s->GetRootObjects()) roots.push_back(r);
  }
  return roots;
}

}  // namespace

// Gives no point for an inactive object, for one whose handlers all sit on disabled components,
// and when the screen point hook is not set or finds none.
std::optional<Vector2> TapPointOfTaker(puddle::SceneObject& object) {
  if (!object.ActiveInHierarchy()) return std::nullopt;
  bool takesTaps = false;
  for (puddle::Component* c : object.GetComponents<puddle::Component>()) {
    if (!c->Enabled()) continue;
    if (dynamic_cast<puddle::IPointerDownHandler*>(c) || dynamic_cast<puddle::IPointerClickHandler*>(c)) takesTaps = true;
  }
  if (!takesTaps) return std::nullopt;
  auto& pointOf = puddle::AutomationHooks::ScreenPointOf();
  return pointOf ? pointOf(object) : std::nullopt;
}

// The seed is read from options_, as `options` has been moved from by then. This relies on
// options_ being declared before rng_ in the class.
RandomPlayer::RandomPlayer(RandomPlayerOptions options) : options_(std::move(options)), rng_(options_.seed) {}

// Both ends are included, which is why callers picking an index pass size - 1.
int RandomPlayer::Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

// The argument types choose the overload: Between(-12, 12) would give whole numbers only.
float RandomPlayer::Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }

Vector2 RandomPlayer::RandomPoint() {
  // Braces evaluate left to right, so x is drawn before y; as arguments of a plain function call
  // the order would be open.
  return {Between(0.0f, static_cast<float>(puddle::Screen::Width())),
          Between(0.0f, static_cast<float>(puddle::Screen::Height()))};
}

// Gives the lowest id not in use: with 0 and 2 down it is 1. A new finger must be in fingers_
// before the next call, or both get the same id.
int RandomPlayer::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!used) return id;
  }
}

void RandomPlayer::StartTap(Vector2 at) {
  int id = FreeFingerId();
  Input::InjectFingerDown(id, at);
  fingers_.push_back({id, at, {0, 0}, Between(1, 6)});
}

// Collects every candidate first and then picks one, so each has the same chance wherever it sits
// in the scene. With no candidate nothing is injected or drawn, and the caller decides what to do
// instead.
bool RandomPlayer::TapRandomTaker(bool menuOnly) {
  std::vector<Vector2> points;
  for (puddle::SceneObject* root : AllRoots()) {
    root->VisitHierarchy(false, [&](const puddle::SceneObject& o) {
      auto& object = const_cast<puddle::SceneObject&>(o);
      if (menuOnly && !UnderOneOf(object, options_.menuRoots)) return true;
      if (auto at = TapPointOfTaker(object)) points.push_back(*at);
      return true;
    });
  }
  if (points.empty()) return false;
  StartTap(points[static_cast<size_t>(Between(0, static_cast<int>(points.size()) - 1))]);
  return true;
}

bool RandomPlayer::TapNamedTarget() {
  auto& resolve = puddle::AutomationHooks::ResolveObject();
  auto& pointOf = puddle::AutomationHooks::ScreenPointOf();
  if (!resolve || !pointOf || options_.namedTargets.empty()) return false;
  const std::string& name =
      options_.namedTargets[static_cast<size_t>(Between(0, static_cast<int>(options_.namedTargets.size()) - 1))];
  puddle::SceneObject* object = resolve(name);
  if (!object || !object->ActiveInHierarchy()) return false;
  auto at = pointOf(*object);
  if (!at) return false;
  StartTap(*at);
  return true;
}

void RandomPlayer::StartGesture() {
  int total = 0;
  for (const auto& [gesture, weight] : kGestureWeights) total += weight;
  int pick = Between(0, total - 1);
  Gesture gesture = Gesture::Pause;
  // Walks the weights until the pick falls inside one: 30 is not below 22, leaves 8, and 8 is
  // below 25, so TapOnTaker is chosen.
  for (const auto& [g, weight] : kGestureWeights) {
    if (pick < weight) {
      gesture = g;
      break;
    }
    pick -= weight;
  }
  switch (gesture) {
    case Gesture::Tap:
      StartTap(RandomPoint());
      ++counts_.taps;
      break;
    case Gesture::TapOnTaker:
      if (TapRandomTaker(false)) {
        ++counts_.tapsOnTakers;
      } else {
        // With nothing to tap, this becomes a tap anywhere and is counted as one. MenuTap and
        // NamedTap just lapse uncounted in that case.
        StartTap(RandomPoint());
        ++counts_.taps;
      }
      break;
    case Gesture::MenuTap:
      if (TapRandomTaker(true)) ++counts_.menuTaps;
      break;
    case Gesture::NamedTap:
      if (TapNamedTarget()) ++counts_.namedTaps;
      break;
    case Gesture::Drag: {
      Vector2 from = RandomPoint(), to = RandomPoint();
      int frames = Between(4, 45);
      int id = FreeFingerId();
      Input::InjectFingerDown(id, from);
      fingers_.push_back(
          {id, from, {(to.x - from.x) / static_cast<float>(frames), (to.y - from.y) / static_cast<float>(frames)}, frames});
      ++counts_.drags;
      break;
    }
    case Gesture::MultiTouch: {
      int count = Between(2, kMaxFingers);
      // Gestures start only when no finger is down, so this stays within kMaxFingers. Each finger
      // drifts and lifts on its own.
      for (int i = 0; i < count; ++i) {
        Vector2 at = RandomPoint();
        int id = FreeFingerId();
        Input::InjectFingerDown(id, at);
        fingers_.push_back({id, at, {Between(-12.0f, 12.0f), Between(-12.0f, 12.0f)}, Between(2, 40)});
      }
      ++counts_.multiTouches;
      break;
    }
    case Gesture::BackKey:
      Input::InjectKey(puddle::Key::Escape, true);
      backKeyDown_ = true;
      ++counts_.backKeys;
      break;
    case Gesture::Pause:
      pauseFrames_ = Between(10, 150);
      ++counts_.pauses;
      break;
  }
}

void RandomPlayer::BeforeNextFrame() {
  // The release has a frame to itself, so the key is held for exactly one frame.
  if (backKeyDown_) {
    Input::InjectKey(puddle::Key::Escape, false);
    backKeyDown_ = false;
    return;
  }
  // Fingers under way move on or lift.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    // The frame that brings framesLeft to 0 lifts the finger where it is instead of moving it: a
    // count of 10 gives nine moves.
    if (--it->framesLeft <= 0) {
      Input::InjectFingerUp(it->id, it->at);
      it = fingers_.erase(it);
      continue;
    }
    if (it->step.x != 0 || it->step.y != 0) {
      // At the edge the position is held but the step stays, so the finger keeps reporting moves
      // there until it lifts.
      it->at = {std::clamp(it->at.x + it->step.x, 0.0f, static_cast<float>(puddle::Screen::Width())),
                std::clamp(it->at.y + it->step.y, 0.0f, static_cast<float>(puddle::Screen::Height()))};
      Input::InjectFingerMove(it->id, it->at);
    }
    ++it;
  }
  if (pauseFrames_ > 0) {
    --pauseFrames_;
    return;
  }
  // A free hand starts something new about every third frame; a busy one now and then adds a finger.
  if (fingers_.empty()) {
    if (Between(0, 2) == 0) StartGesture();
  } else if (static_cast<int>(fingers_.size()) < kMaxFingers && Between(0, 40) == 0) {
    StartTap(RandomPoint());
    ++counts_.taps;
  }
}

}  // namespace slime::soak
