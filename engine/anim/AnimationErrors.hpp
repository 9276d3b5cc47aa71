#pragma once
// Errors of animation and timeline content: a clip, controller or timeline document that cannot be read.
#include <string>

#include "engine/core/Exception.hpp"

namespace puddle {

class AnimationContentException : public ContentException {
 public:
  explicit AnimationContentException(const std::string& message) : ContentException(message) {}
};

}  // namespace puddle
