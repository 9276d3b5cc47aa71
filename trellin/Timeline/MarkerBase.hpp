#pragma once
// Markers that carry code or data: a timeline signal whose method names a registered marker type
// ("Quibblo.Trellin.SomeMarker") becomes an object of that type when the timeline passes it, made
// from the signal's time and argument. Receivers decide what to do with it.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.hpp"
#include "engine/timeline/TimelineDefinition.hpp"

namespace Quibblo::Trellin {

class MarkerBase {
 public:
  virtual ~MarkerBase() = default;
  // The notification's identifier, made from GetIdentifier().
  std::string id() const { return GetIdentifier(); }
  virtual std::string GetIdentifier() const { return {}; }

  double time = 0;
  puddle::EventArgument argument;
};

class MarkerTypes {
 public:
  using Factory = std::function<std::unique_ptr<MarkerBase>()>;
  template <class T>
  requires std::is_base_of_v<MarkerBase, T> && std::is_default_constructible_v<T>
  static void Register(const std::string& name) {
    Add(name, [] { return std::unique_ptr<MarkerBase>(new T()); });
  }
  // The marker a signal stands for, or null when its method names no marker type.
  static std::unique_ptr<MarkerBase> Create(const puddle::SignalMarker& signal);

 private:
  static void Add(const std::string& name, Factory factory);
};

}  // namespace Quibblo::Trellin
