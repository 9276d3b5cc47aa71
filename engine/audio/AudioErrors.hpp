#pragma once
// Errors of the audio module.
#include <string>

#include "engine/core/Exception.hpp"

namespace puddle {

// Sound bytes that no decoder understands, or that are damaged. The message names the source.
class AudioDecodeException : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace puddle
