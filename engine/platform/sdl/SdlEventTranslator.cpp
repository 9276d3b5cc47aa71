/*
 * Each event passes through Handle, which either asks for the application to end or injects
 * touches and keys into Input and reports false. Positions go through one of two conversions,
 * because the mouse reports window points and fingers report fractions of the window. The finger
 * table and the mouse flag remember which touches are open, so a move or release without a
 * matching press is dropped. SetGeometry has to be called before the first positions arrive and
 * after each resize, since both conversions use the stored sizes.
 */
#include "engine/platform/sdl/SdlEventTranslator.hpp"

namespace puddle {

// With an 800x600 window and a 1600x1200 screen, a click at (200, 150) becomes (400, 1200 - 300) =
// (400, 900). A window size of zero gives a factor of 1 instead of a division by zero.
Vector2 SdlEventTranslator::FromWindow(float x, float y) const {
  float sx = windowSize_.x > 0 ? screenSize_.x / windowSize_.x : 1.0f;
  float sy = windowSize_.y > 0 ? screenSize_.y / windowSize_.y : 1.0f;
  // SDL counts from the top; the engine's screen points start at the bottom.
  return {x * sx, screenSize_.y - y * sy};
}

Vector2 SdlEventTranslator::FromNormalized(float x, float y) const {
  return {Mathf::Clamp01(x) * screenSize_.x, (1.0f - Mathf::Clamp01(y)) * screenSize_.y};
}

// Looks up the engine id of an SDL finger. An unknown finger gets a new id when create is set,
// else -1, which callers take as "not down".
int SdlEventTranslator::FingerId(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest id not in use, so that ids stay small like on phones.
  auto inUse = [this](int candidate) {
    for (const auto& entry : fingers_)
      if (entry.second == candidate) return true;
    return false;
  };
  // Starts at 1 because 0 is the mouse. With 1 and 3 taken, the next finger gets 2.
  int id = 1;
  while (inUse(id)) ++id;
  fingers_[finger] = id;
  return id;
}

// Emptying the table and the flag means that later moves and releases of these touches are ignored
// until a new press.
void SdlEventTranslator::CancelAll() {
  for (const auto& entry : fingers_) Input::InjectFingerCancel(entry.second);
  fingers_.clear();
  if (mouseDown_) Input::InjectFingerCancel(0);
  mouseDown_ = false;
}

bool SdlEventTranslator::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        CancelAll();
      return false;
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also report themselves as a mouse; those fingers arrive as finger events.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (!mouseDown_) Input::InjectFingerDown(0, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      mouseDown_ = true;
      return false;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      Input::InjectFingerMove(0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return false;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
      Input::InjectFingerUp(0, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      mouseDown_ = false;
      return false;
    case SDL_FINGERDOWN: {
      if (FingerId(e.tfinger.fingerId, false) >= 0) return false;  // already down: a duplicate
      Input::InjectFingerDown(FingerId(e.tfinger.fingerId, true), FromNormalized(e.tfinger.x, e.tfinger.y));
      return false;
    }
    case SDL_FINGERMOTION: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id >= 0) Input::InjectFingerMove(id, FromNormalized(e.tfinger.x, e.tfinger.y));
      return false;
    }
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id < 0) return false;
      Input::InjectFingerUp(id, FromNormalized(e.tfinger.x, e.tfinger.y));
      // Frees the id for the next finger, so this comes after the release has been injected with
      // it.
      fingers_.erase(e.tfinger.fingerId);
      return false;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return false;
      Key key = KeyFromSdl(e.key.keysym.sym);
      if (key != Key::Unknown) Input::InjectKey(key, e.type == SDL_KEYDOWN);
      return false;
    }
    default: return false;
  }
}

Key SdlEventTranslator::KeyFromSdl(SDL_Keycode key) {
  // The offset arithmetic needs the engine's letters, digits and function keys to be in unbroken
  // order: SDLK_c is 2 past SDLK_a and so becomes Key::A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

}  // namespace puddle
