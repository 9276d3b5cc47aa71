#pragma once
// The framework's own error: configuration mistakes of scenes and assets, with a message that tells
// the author what to fix.
#include <string>

#include "engine/core/Exception.hpp"
#include "engine/rx/Disposable.hpp"

namespace Quibblo::Trellin {

class TrellinException : public puddle::Exception {
 public:
  explicit TrellinException(const std::string& message) : puddle::Exception(message) {}

  // While the scope is open, every failure the content catalog reports becomes a TrellinException
  // carrying `message`. Disposing the scope puts the catalog's previous handler back.
  static puddle::Disposable CreateResourceManagerExceptionHandlerScope(std::string message);
};

}  // namespace Quibblo::Trellin
