/*
 * Answers what the canvas groups around an object add up to. One walk climbs from the object
 * through its ancestors, and the three queries differ only in how they fold each enabled group
 * into the result.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/SceneObject.hpp"

namespace puddle {

namespace {
// Visits the groups that govern `object`, nearest first; `visit` returns false to stop.
template <class F>
void ForEachGoverningGroup(const SceneObject& object, F&& visit) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!visit(*g)) return;
      // The walk ends only after this object's other groups have been visited too.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  // The assignment's value is also the return value, so the first refusing group ends the walk.
  ForEachGoverningGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
  return allowed;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  ForEachGoverningGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
  return allowed;
}

float CanvasGroup::CombinedAlpha(const SceneObject& object) {
  float a = 1;
  ForEachGoverningGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    // Every governing group counts: 0.5 here and 0.5 above give 0.25.
    return true;
  });
  return a;
}

}  // namespace puddle
