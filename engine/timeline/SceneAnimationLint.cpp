/*
 * Walks an object hierarchy and runs the matching lint on each animator, one-clip player and
 * timeline player against the object it sits on. Each message found is prefixed with that object's
 * path and added to one list, in the order of the walk.
 */
#include "engine/timeline/SceneAnimationLint.hpp"

#include <map>

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationLint.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/timeline/TimelineLint.hpp"

namespace puddle {

std::vector<std::string> LintSceneAnimation(SceneObject& root) {
  std::vector<std::string> problems;
  auto add = [&](SceneObject& at, const std::vector<std::string>& found) {
    for (const std::string& p : found) problems.push_back(at.Path() + ": " + p);
  };
  // True includes inactive objects, so things that are hidden at first are checked as well.
  root.VisitHierarchy(true, [&](const SceneObject& visited) {
    auto& object = const_cast<SceneObject&>(visited);  // the checks resolve bindings, which want a mutable root
    for (Animator* animator : object.GetComponents<Animator>()) {
      // A component without an asset is skipped, not reported.
      if (AnimatorController* c = animator->Controller().Get()) add(object, LintController(*c->Definition(), object));
    }
    for (Animation* player : object.GetComponents<Animation>()) {
      if (AnimationClipAsset* clip = player->Clip().Get()) add(object, LintClip(*clip->Clip(), object));
    }
    for (PlayableDirector* director : object.GetComponents<PlayableDirector>()) {
      TimelineAsset* timeline = director->PlayableAsset().Get();
      if (!timeline) continue;
      std::map<std::string, SceneObject*> bindings;
      // Every track gets an entry; an unbound one maps to null.
      for (const TrackDefinition& track : timeline->Definition()->tracks)
        bindings[track.name] = director->GetGenericBinding(track.name).Get();
      add(object, LintTimeline(*timeline->Definition(), bindings));
    }
    return true;
  });
  return problems;
}

}  // namespace puddle
