/*
 * Collects raw touch and key events in queues under a mutex and turns them, once per ProcessFrame
 * call, into the state that the getters report until the next call. Events update a list of
 * tracked fingers; from that list come the public touches and a mouse driven by one primary
 * finger. The mutex covers the raw queues, not the per-frame results, so read those from the
 * thread that runs ProcessFrame. Screen size, safe area and density share the same state object
 * but stay outside the frame step.
 */
#include "engine/core/Input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>

namespace puddle {
namespace {

enum class RawKind { Down, Move, Up, Cancel };
struct RawTouch {
  RawKind kind;
  int fingerId;
  Vector2 position;
};
struct RawKey {
  Key key;
  bool down;
};

struct Finger {
  int fingerId;
  Vector2 position;
  Vector2 lastPosition;
  TouchPhase phase;
  // Set on Up or Cancel. The finger stays listed for that frame, so its last phase can be read,
  // and is erased at the start of the next.
  bool ending = false;
};

struct InputState {
  std::mutex mutex;  // backends may deliver events from their own thread
  std::vector<RawTouch> rawTouches;
  std::vector<RawKey> rawKeys;
  // Holds each tracked finger once, even with multi-touch off; touches below is the filtered copy
  // handed to callers.
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
  // The finger that drives the mouse, and the one still reported when multi-touch is off.
  std::optional<int> primaryFinger;
  bool multiTouch = true;
  // Held state, which lasts across frames; the two arrays after it mark changes and are cleared
  // each frame.
  std::array<bool, static_cast<size_t>(Key::Count)> keys{};
  std::array<bool, static_cast<size_t>(Key::Count)> keysDown{};
  std::array<bool, static_cast<size_t>(Key::Count)> keysUp{};
  bool mouse = false, mouseDown = false, mouseUp = false;
  Vector2 mousePosition;
  int width = 1278, height = 2048;
  // While unset, the safe area is the whole screen and follows its size.
  std::optional<Rect> safeArea;
  float dpi = 160;
};

InputState& S() {
  static InputState state;
  return state;
}

// Indexed by the numeric value of Key, so the order must match the enum. A missing entry would
// still compile and shift the names after it.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "unknown", "escape", "return", "space", "backspace", "tab", "left", "right", "up", "down", "a",   "b",   "c",  "d", "e",
    "f",       "g",      "h",      "i",     "j",         "k",   "l",    "m",     "n",  "o",    "p",   "q",   "r",  "s", "t",
    "u",       "v",      "w",      "x",     "y",         "z",   "0",    "1",     "2",  "3",    "4",   "5",   "6",  "7", "8",
    "9",       "f1",     "f2",     "f3",    "f4",        "f5",  "f6",   "f7",    "f8", "f9",   "f10", "f11", "f12"};

}  // namespace

// Ignores case and maps the aliases "back", "esc" and "enter" first; a name not in the table gives
// Key::Unknown.
Key KeyFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "back" || lower == "esc") lower = "escape";
  if (lower == "enter") lower = "return";
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == lower) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

std::string_view KeyName(Key key) { return kKeyNames.at(static_cast<size_t>(key)); }

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
// Throws std::out_of_range for an index outside the current touches; a negative one becomes a huge
// size_t and throws too.
Touch Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::MultiTouchEnabled() { return S().multiTouch; }
// Applies when ProcessFrame next rebuilds the touches; the current list is left as it is.
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

bool Input::GetKey(Key key) { return S().keys[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return S().keysDown[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return S().keysUp[static_cast<size_t>(key)]; }
bool Input::GetMouseButton(int button) { return button == 0 && S().mouse; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vector2 Input::MousePosition() { return S().mousePosition; }

void Input::InjectFingerDown(int fingerId, Vector2 p) {
  std::lock_guard lock(S().mutex);
  S().rawTouches.push_back({RawKind::Down, fingerId, p});
}
void Input::InjectFingerMove(int fingerId, Vector2 p) {
  std::lock_guard lock(S().mutex);
  S().rawTouches.push_back({RawKind::Move, fingerId, p});
}
void Input::InjectFingerUp(int fingerId, Vector2 p) {
  std::lock_guard lock(S().mutex);
  S().rawTouches.push_back({RawKind::Up, fingerId, p});
}
void Input::InjectFingerCancel(int fingerId) {
  std::lock_guard lock(S().mutex);
  S().rawTouches.push_back({RawKind::Cancel, fingerId, {}});
}
void Input::InjectKey(Key key, bool down) {
  std::lock_guard lock(S().mutex);
  S().rawKeys.push_back({key, down});
}

void Input::ProcessFrame() {
  InputState& s = S();
  std::vector<RawTouch> raw;
  std::vector<RawKey> keys;
  {
    std::lock_guard lock(s.mutex);
    // Swapping keeps the lock short, and events injected from here on wait for the next frame.
    raw.swap(s.rawTouches);
    keys.swap(s.rawKeys);
  }

  // Fingers that ended last frame are gone; the others start the frame stationary.
  std::erase_if(s.fingers, [](const Finger& f) { return f.ending; });
  for (auto& f : s.fingers) {
    f.lastPosition = f.position;
    f.phase = TouchPhase::Stationary;
  }

  // A finger that goes down and up within one frame is still seen: it begins this frame and ends
  // in the next, so that every press is reported with a Began phase.
  std::vector<RawTouch> deferred;
  for (const RawTouch& r : raw) {
    auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.fingerId == r.fingerId; });
    switch (r.kind) {
      case RawKind::Down:
        // A Down for an id that is still tracked is ignored, which keeps ids unique in the list.
        if (it != s.fingers.end()) break;
        s.fingers.push_back({r.fingerId, r.position, r.position, TouchPhase::Began});
        break;
      case RawKind::Move:
        if (it == s.fingers.end() || it->ending) break;
        it->position = r.position;
        // Began outranks Moved: Down at (10, 10) and Move to (14, 10) in one frame report Began at
        // (14, 10) with a delta of (4, 0).
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        break;
      case RawKind::Up:
      case RawKind::Cancel:
        if (it == s.fingers.end() || it->ending) break;
        if (it->phase == TouchPhase::Began) {
          deferred.push_back(r);
          break;
        }
        // A Cancel carries no real position, so the finger keeps its last one.
        if (r.kind == RawKind::Up) it->position = r.position;
        it->phase = r.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        it->ending = true;
        break;
    }
  }
  if (!deferred.empty()) {
    std::lock_guard lock(s.mutex);
    // Deferred events go to the front because they are older than whatever a backend has queued
    // meanwhile. A tap within frame 1 thus reads Began in frame 1, Ended in frame 2 and is gone in
    // frame 3.
    s.rawTouches.insert(s.rawTouches.begin(), deferred.begin(), deferred.end());
  }

  // The primary finger is the one that went down first while none was down.
  if (s.primaryFinger) {
    bool present =
        std::any_of(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.fingerId == *s.primaryFinger; });
    if (!present) s.primaryFinger.reset();
  }
  // Only a finger in its Began phase can take the role. If fingers 1 and 2 are held and 1 lifts, 2
  // is not promoted; the next finger to land becomes primary.
  if (!s.primaryFinger && !s.fingers.empty()) {
    for (const auto& f : s.fingers) {
      if (f.phase == TouchPhase::Began) {
        s.primaryFinger = f.fingerId;
        break;
      }
    }
  }

  s.touches.clear();
  for (const auto& f : s.fingers) {
    // With multi-touch off and no primary finger, nothing is reported, even if other fingers are
    // still held.
    if (!s.multiTouch && (!s.primaryFinger || f.fingerId != *s.primaryFinger)) continue;
    s.touches.push_back({f.fingerId, f.position, f.position - f.lastPosition, f.phase, 1});
  }

  // The previous frame's button state must be saved before it is recomputed, since the down and up
  // edges come from comparing the two.
  bool wasDown = s.mouse;
  s.mouse = false;
  for (const auto& f : s.fingers) {
    if (s.primaryFinger && f.fingerId == *s.primaryFinger) {
      s.mousePosition = f.position;
      s.mouse = !f.ending;
      if (f.phase == TouchPhase::Began) wasDown = false;
    }
  }
  s.mouseDown = s.mouse && !wasDown;
  s.mouseUp = !s.mouse && wasDown;
  if (s.primaryFinger) {
    for (const auto& f : s.fingers) {
      if (f.fingerId == *s.primaryFinger && f.ending) {
        s.mouseUp = true;
        s.mouse = false;
      }
    }
  }

  s.keysDown.fill(false);
  s.keysUp.fill(false);
  for (const RawKey& k : keys) {
    size_t i = static_cast<size_t>(k.key);
    // Edges fire on a change of state, so repeated down events for a held key add none. A press
    // and release within one frame sets both keysDown and keysUp and leaves the key not held.
    if (k.down && !s.keys[i]) s.keysDown[i] = true;
    if (!k.down && s.keys[i]) s.keysUp[i] = true;
    s.keys[i] = k.down;
  }
}

// Clears input only: screen size, safe area, density and the last mouse position survive.
void Input::Reset() {
  InputState& s = S();
  std::lock_guard lock(s.mutex);
  s.rawTouches.clear();
  s.rawKeys.clear();
  s.fingers.clear();
  s.touches.clear();
  s.primaryFinger.reset();
  s.multiTouch = true;
  s.keys.fill(false);
  s.keysDown.fill(false);
  s.keysUp.fill(false);
  s.mouse = s.mouseDown = s.mouseUp = false;
}

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
void Screen::SetSize(int width, int height) {
  S().width = width;
  S().height = height;
}
Rect Screen::SafeArea() {
  return S().safeArea ? *S().safeArea : Rect(0, 0, static_cast<float>(S().width), static_cast<float>(S().height));
}
void Screen::SetSafeArea(Rect area) { S().safeArea = area; }
float Screen::Dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) { S().dpi = dpi; }

}  // namespace puddle
