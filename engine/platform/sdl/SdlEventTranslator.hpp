#pragma once
// Turns SDL's window events into the engine's raw input: the mouse is finger 0, real fingers get
// small ids from 1 up, keys map to the engine's keys (the Android back key is Escape).
#include <SDL.h>

#include <map>

#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"

namespace puddle {

class SdlEventTranslator {
 public:
  // The window's size in SDL's coordinates (points) and the size of the picture the game draws
  // (screen pixels): input positions are converted from the first to the second.
  void SetGeometry(Vector2 windowSize, Vector2 screenSize) {
    windowSize_ = windowSize;
    screenSize_ = screenSize;
  }

  // Handles one event; returns true when it asked the application to quit.
  bool Handle(const SDL_Event& event);
  // Ends every touch in progress as cancelled (focus lost, window hidden).
  void CancelAll();
  int ActiveTouchCount() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

  static Key KeyFromSdl(SDL_Keycode key);

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalized(float x, float y) const;
  int FingerId(SDL_FingerID finger, bool create);

  Vector2 windowSize_{1, 1};
  Vector2 screenSize_{1, 1};
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace puddle
