/*
 * Overwrites the flags named in a fixed table where the platform's flag map has them, then writes
 * one log line. That line appears even without an engine or platform, so it shows that the hook
 * ran, not that a flag changed.
 */
#include "games/top/DisableAnalytics.hpp"

#include <string>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"

void DisableAnalytics::OnRuntimeMethodLoad() {
  // Each switch with the value that means "collect nothing"; only switches the platform has are set.
  static const std::pair<const char*, bool> kOffValues[] = {
      {"analytics", false},           {"deviceStats", false},          {"limitUserTracking", true},
      {"initializeOnStartup", false}, {"performanceReporting", false},
  };
  if (puddle::Engine::HasCurrent()) {
    if (puddle::Platform* platform = puddle::Engine::Current().GetPlatform()) {
      auto& flags = platform->Flags();
      for (const auto& [name, value] : kOffValues) {
        // Searching first keeps absent names out of the map.
        if (auto it = flags.find(name); it != flags.end()) it->second = value;
      }
    }
  }
  puddle::Log::Info("DisableAnalytics");
}
