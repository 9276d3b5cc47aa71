/*
 * Keeps a factory per marker type name and turns a timeline signal into a new marker carrying its
 * time and argument.
 */
#include "trellin/Timeline/MarkerBase.hpp"

#include <map>

namespace Quibblo::Trellin {
namespace {
// The function-local static exists from its first use, so registering during static initialization
// works too.
std::map<std::string, MarkerTypes::Factory>& Factories() {
  static std::map<std::string, MarkerTypes::Factory> factories;
  return factories;
}
}  // namespace

// Adding a name again replaces its factory.
void MarkerTypes::Add(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }

std::unique_ptr<MarkerBase> MarkerTypes::Create(const puddle::SignalMarker& signal) {
  auto it = Factories().find(signal.method);
  if (it == Factories().end()) return nullptr;
  std::unique_ptr<MarkerBase> marker = it->second();
  marker->time = signal.time;
  marker->argument = signal.argument;
  return marker;
}

}  // namespace Quibblo::Trellin
