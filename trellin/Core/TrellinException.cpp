#include "trellin/Core/TrellinException.hpp"

#include <memory>

#include "engine/content/Catalog.hpp"
#include "engine/core/Log.hpp"

namespace Quibblo::Trellin {

puddle::Disposable TrellinException::CreateResourceManagerExceptionHandlerScope(std::string message) {
  puddle::Catalog& catalog = puddle::Catalog::Current();
  auto original =
      std::make_shared<puddle::Catalog::FailureHandler>(catalog.SetFailureHandler([message](const std::exception_ptr& error) {
        // The author sees our message; the catalog's own words still reach the log for the developer.
        try {
          if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
          puddle::Log::Warning(std::string("Content catalog: ") + e.what());
        }
        throw TrellinException(message);
      }));
  return puddle::Disposable::Create([original] {
    if (puddle::Catalog::HasCurrent()) puddle::Catalog::Current().SetFailureHandler(std::move(*original));
  });
}

}  // namespace Quibblo::Trellin
