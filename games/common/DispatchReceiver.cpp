/*
 * Keeps one subject per listed name and routes each named call to it. SetDispatches decides which
 * names exist; AnswersMethod, Dispatch and the streams all look them up in the same map, so they
 * agree on what is listed.
 */
#include "games/common/DispatchReceiver.hpp"

#include <set>

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Common {

namespace {
constexpr std::string_view kPrefix = "Dispatch";
}

void DispatchReceiver::Bind(puddle::Binder<DispatchReceiver>& b) {
  b.Property("dispatches", &DispatchReceiver::Dispatches, &DispatchReceiver::SetDispatches);
}

void DispatchReceiver::SetDispatches(std::vector<std::string> names) {
  // Filled while checking; no member changes until every name has passed.
  std::set<std::string, std::less<>> seen;
  for (const std::string& name : names) {
    // The size test also refuses the bare prefix: "Dispatch" has 8 characters and fails,
    // "DispatchFindOutAll" has 18 and passes.
    if (name.size() <= kPrefix.size() || !name.starts_with(kPrefix))
      throw puddle::ArgumentException(
          "\"" + name + "\" is no Dispatch… name: receiver operations are named \"Dispatch\" followed by what happened.");
    if (!seen.insert(name).second) throw puddle::ArgumentException("\"" + name + "\" is listed twice.");
  }
  // Subjects of names kept stay, with their subscribers.
  std::erase_if(subjects_, [&](const auto& entry) { return !seen.contains(entry.first); });
  // try_emplace leaves an existing subject alone and creates only the missing ones.
  for (const std::string& name : names) subjects_.try_emplace(name);
  dispatches_ = std::move(names);
}

bool DispatchReceiver::AnswersMethod(std::string_view name) const { return subjects_.contains(name); }

// Shared lookup for sending and listening. An unlisted name throws, with the listed names in the
// message to expose a typo.
puddle::Subject<puddle::MethodArgument>& DispatchReceiver::SubjectFor(std::string_view name) const {
  auto it = subjects_.find(name);
  if (it == subjects_.end()) {
    std::string listed;
    for (const std::string& n : dispatches_) listed += (listed.empty() ? "" : ", ") + n;
    throw puddle::InvalidOperationException("The dispatch receiver on \"" + Owner().Path() + "\" has no \"" + std::string(name) +
                                            "\" (its scene lists: " + (listed.empty() ? "nothing" : listed) + ").");
  }
  return it->second;
}

puddle::Observable<puddle::MethodArgument> DispatchReceiver::DidReceiveArgumentAsObservable(const std::string& name) const {
  return SubjectFor(name).AsObservable();
}

void DispatchReceiver::Dispatch(std::string_view name, const puddle::MethodArgument& argument) {
  SubjectFor(name).OnNext(argument);
}

void DispatchReceiver::OnDestroy() {
  // Tells subscribers that no more events will come.
  for (auto& [name, subject] : subjects_) subject.OnCompleted();
}

}  // namespace Quibblo::Common
