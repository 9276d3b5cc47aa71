// What a test driving the page asks the game between frames (the page's slimeTest object wraps
// these): whether an expectation holds, and where to tap an object.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"

namespace {

// A copy the page frees with _free.
char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

// "" when the expectation ("scene Top", "object @path visible") holds, else what is seen instead
// (a malformed one says so, starting with "error: ").
EMSCRIPTEN_KEEPALIVE char* slime_web_check(const char* expectation) {
  if (!puddle::Engine::HasCurrent()) return Copy("the game has not started");
  try {
    return Copy(puddle::ScriptRunner::Check(expectation ? expectation : ""));
  } catch (const std::exception& e) {
    return Copy(std::string("error: ") + e.what());
  }
}

// Writes the tap point as fractions of the screen from the top-left to out[0], out[1] (the page
// scales them to the canvas); false when the object is missing or has no place on the screen.
EMSCRIPTEN_KEEPALIVE int slime_web_tap_point(const char* path, float* out) {
  if (!puddle::Engine::HasCurrent() || path == nullptr || out == nullptr) return 0;
  auto point = puddle::ScriptRunner::TapPointOf(path);
  if (!point) return 0;
  out[0] = point->x / static_cast<float>(puddle::Screen::Width());
  out[1] = point->y / static_cast<float>(puddle::Screen::Height());
  return 1;
}

}  // extern "C"
