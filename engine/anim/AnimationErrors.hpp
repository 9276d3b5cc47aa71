#pragma once
// Errors of animation and timeline content: a clip, controller or timeline document that cannot be read.
#include <stdexcept>
#include <string>

#if __has_include("engine/core/Exception.hpp")
#include "engine/core/Exception.hpp"
#define PUDDLE_ANIM_CONTENT_BASE ContentException
#else
#define PUDDLE_ANIM_CONTENT_BASE std::runtime_error  // TEMP until the core lands
#endif

namespace puddle {

class AnimationContentException : public PUDDLE_ANIM_CONTENT_BASE {
 public:
  explicit AnimationContentException(const std::string& message) : PUDDLE_ANIM_CONTENT_BASE(message) {}
};

}  // namespace puddle
