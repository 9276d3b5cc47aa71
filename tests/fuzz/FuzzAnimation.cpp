// Clip, controller and timeline documents: the first byte picks the reader, the rest is the JSON.
// Each is read as the catalog reads it (ParseJsonText, then the format's own reader).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/ControllerDefinition.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/timeline/TimelineDefinition.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (puddle::Log::SetMinimumLevel(puddle::LogLevel::Off), true);
  (void)quiet;
  if (size == 0) return 0;
  nlohmann::json document;
  try {
    document = puddle::ParseJsonText<nlohmann::json>(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const puddle::JsonTextException&) {
    return 0;
  }
  try {
    switch (data[0] % 3) {
      case 0: puddle::ParseAnimationClip(document, "Fuzz.clip.json"); break;
      case 1: puddle::ParseControllerDefinition(document, "Fuzz.controller.json"); break;
      default: puddle::ParseTimelineDefinition(document, "Fuzz.timeline.json"); break;
    }
  } catch (const puddle::Exception&) {
  } catch (const nlohmann::json::exception&) {
    // A reader that lets the JSON library's own error through still fails cleanly.
  }
  return 0;
}
