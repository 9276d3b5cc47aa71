#pragma once
// A receiver for timeline signals and animation events whose Dispatch… operations are named in the
// scene, so a game writes no receiver class of its own:
//
//   {"type": "Quibblo.Common.DispatchReceiver", "fields": {"dispatches": ["DispatchFindOutAll"]}}
//
// A signal or event naming "DispatchFindOutAll" reaches it like a bound method; code hears it through
// DidReceiveAsObservable("DispatchFindOutAll"). Every name starts with "Dispatch" and is listed once.
#include <map>
#include <string>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "games/common/IDispatchReceiver.hpp"

namespace Quibblo::Common {

class DispatchReceiver : public puddle::Component, public puddle::INamedMethods, public IDispatchReceiver {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.DispatchReceiver";
  static void Bind(puddle::Binder<DispatchReceiver>& b);

  const std::vector<std::string>& Dispatches() const { return dispatches_; }
  // A name without the "Dispatch" prefix or listed twice is an ArgumentException (nothing changes).
  void SetDispatches(std::vector<std::string> names);

  puddle::Observable<puddle::MethodArgument> DidReceiveArgumentAsObservable(const std::string& name) const override;
  // What a signal or event does; also callable from code. An unlisted name is an error.
  void Dispatch(std::string_view name, const puddle::MethodArgument& argument = {});

  bool AnswersMethod(std::string_view name) const override;
  void CallNamedMethod(std::string_view name, const puddle::MethodArgument& argument) override { Dispatch(name, argument); }

 protected:
  void OnDestroy() override;

 private:
  puddle::Subject<puddle::MethodArgument>& SubjectFor(std::string_view name) const;

  std::vector<std::string> dispatches_;
  // The streams' sources, one per listed name, created with the receiver (outlets, not state).
  mutable std::map<std::string, puddle::Subject<puddle::MethodArgument>, std::less<>> subjects_;
};

}  // namespace Quibblo::Common
