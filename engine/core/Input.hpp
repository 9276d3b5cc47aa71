#pragma once
// Touches and keys for the frame. Backends inject raw events at any time; the engine turns them into
// this frame's touch phases at the start of the frame.
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace puddle {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// The keys in rows (clang-format would give each its own line).
// clang-format off
enum class Key {
  Unknown, Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on
Key KeyFromName(std::string_view name);  // "escape", "space", "a", "f5", ...
std::string_view KeyName(Key key);

class Input {
 public:
  // This frame's touches (only the first finger while multi-touch is off).
  static int TouchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // pressed this frame
  static bool GetKeyUp(Key key);    // released this frame

  // The first finger, as a mouse: button 0.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();

  // Backend side: raw events, applied at the next frame start.
  static void InjectFingerDown(int fingerId, Vector2 screenPosition);
  static void InjectFingerMove(int fingerId, Vector2 screenPosition);
  static void InjectFingerUp(int fingerId, Vector2 screenPosition);
  static void InjectFingerCancel(int fingerId);
  static void InjectKey(Key key, bool down);

  // Engine side.
  static void ProcessFrame();
  static void Reset();
};

class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);  // backends
  // The part of the screen not covered by notches and rounded corners (pixels, origin bottom-left).
  static Rect SafeArea();
  static void SetSafeArea(Rect area);
  static float Dpi();
  static void SetDpi(float dpi);
};

}  // namespace puddle
