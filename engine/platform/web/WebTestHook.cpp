// What a test driving the page asks the game between frames (the page's slimeTest object wraps
// these): whether an expectation holds, and where to tap an object.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>
#include <cstring>
#include <string>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/web/WebPlatform.hpp"

namespace {

// A copy the page frees with _free.
char* CopyForPage(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

// "" when the expectation ("scene Top", "object @path visible") holds, else what is seen instead
// (a malformed one says so, starting with "error: ").
EMSCRIPTEN_KEEPALIVE char* slime_web_check(const char* expectation) {
  if (!puddle::Engine::HasCurrent()) return CopyForPage("the game has not started");
  try {
    return CopyForPage(puddle::ScriptRunner::Check(expectation ? expectation : ""));
  } catch (const std::exception& e) {
    return CopyForPage(std::string("error: ") + e.what());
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

// The active scene's name.
EMSCRIPTEN_KEEPALIVE char* slime_web_scene() {
  puddle::Scene* scene = puddle::Engine::HasCurrent() ? puddle::Engine::Current().ActiveScene() : nullptr;
  return CopyForPage(scene ? scene->Name() : "");
}

}  // extern "C"

namespace {

// {count, mean, 95th percentile, longest} of `times` into out[0..3].
void Summarise(std::vector<float> times, float* out) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  out[0] = static_cast<float>(times.size());
  out[1] = std::accumulate(times.begin(), times.end(), 0.0f) / static_cast<float>(times.size());
  out[2] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
  out[3] = times.back();
}

}  // namespace

extern "C" {

// Since the last reset: out[0..3] = {frames, mean, 95th percentile, longest} of the time each frame
// took to make, out[4..7] the same of the time from one frame's start to the next (ms).
EMSCRIPTEN_KEEPALIVE void slime_web_frame_times(float* out, int reset) {
  auto* web =
      puddle::Engine::HasCurrent() ? dynamic_cast<puddle::WebPlatform*>(puddle::Engine::Current().GetPlatform()) : nullptr;
  if (web != nullptr && reset) {
    web->ResetFrameTimes();
    return;
  }
  if (out == nullptr) return;
  Summarise(web ? web->FrameTimes() : std::vector<float>(), out);
  Summarise(web ? web->FrameIntervals() : std::vector<float>(), out + 4);
}

}  // extern "C"
