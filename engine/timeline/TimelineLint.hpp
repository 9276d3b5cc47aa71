#pragma once
// Content checks of a timeline against the objects a player binds to its outputs; one line per
// problem, naming the timeline, the track and the wrong name.
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/timeline/TimelineDefinition.hpp"

namespace puddle {

// Tracks without a binding in `bindings` (output name → object), animation clips checked against their
// bound object, signals no component of the bound receiver binds, audio tracks bound to objects
// without an audio source.
std::vector<std::string> LintTimeline(const TimelineDefinition& timeline, const std::map<std::string, SceneObject*>& bindings);

}  // namespace puddle
