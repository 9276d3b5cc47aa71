#pragma once
// What the timeline lint finds wrong with a player of the scene: its timeline's tracks bound to the
// scene objects the player binds them to.
#include <map>
#include <string>
#include <vector>

#include "engine/timeline/PlayableDirector.hpp"
#include "engine/timeline/TimelineLint.hpp"

namespace Quibblo::GamesTesting {

inline std::vector<std::string> TimelineProblems(const puddle::Ref<puddle::PlayableDirector>& player) {
  if (!player) return {"no player"};
  auto asset = player->PlayableAsset();
  if (!asset) return {player->Owner().Name() + ": the player has no timeline"};
  std::map<std::string, puddle::SceneObject*> bindings;
  for (const auto& track : asset->Definition()->tracks) bindings[track.name] = player->GetGenericBinding(track.name).Get();
  return puddle::LintTimeline(*asset->Definition(), bindings);
}

}  // namespace Quibblo::GamesTesting
