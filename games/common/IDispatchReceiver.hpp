#pragma once
// What a view shows of a receiver of timeline signals and animation events: one stream per
// Dispatch… name.
#include <string>

#include "engine/content/Binding.hpp"
#include "engine/rx/Observable.hpp"

namespace Quibblo::Common {

class IDispatchReceiver {
 public:
  virtual ~IDispatchReceiver() = default;
  // Each call of the named Dispatch… operation, with the argument its signal or event carried.
  // A name the receiver does not list is an error (code and scene disagree).
  virtual puddle::Observable<puddle::MethodArgument> DidReceiveArgumentAsObservable(const std::string& name) const = 0;

  // The same with each argument as T: puddle::Unit (no argument, the default), int, float,
  // std::string or an enumeration (from its number).
  template <class T = puddle::Unit>
  puddle::Observable<T> DidReceiveAsObservable(const std::string& name) const {
    return DidReceiveArgumentAsObservable(name).Select([](const puddle::MethodArgument& a) {
      if constexpr (std::is_same_v<T, puddle::Unit>) {
        (void)a;
        return puddle::Unit{};
      } else {
        return puddle::MethodArgumentAs<T>(a);
      }
    });
  }
};

}  // namespace Quibblo::Common
