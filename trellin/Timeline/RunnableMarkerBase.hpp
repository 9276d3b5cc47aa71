#pragma once
// A marker that runs its own code when the timeline passes it (through a RunnableMarkerReceiver).
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "trellin/Timeline/MarkerBase.hpp"

namespace Quibblo::Trellin {

class RunnableMarkerBase : public MarkerBase {
 public:
  // The player whose bindings the marker's references resolve against; set just before Run().
  puddle::Ref<puddle::PlayableDirector> ReferenceTable;

  virtual void Run() = 0;

  // The object bound under `exposedName` on the player (a component of T on it, for components).
  template <class T>
  puddle::Ref<T> Resolve(const std::string& exposedName) const {
    puddle::PlayableDirector* table = ReferenceTable.Get();
    if (!table) return {};
    puddle::Ref<puddle::SceneObject> object = table->GetGenericBinding(exposedName);
    if constexpr (std::is_same_v<T, puddle::SceneObject>) {
      return object;
    } else {
      puddle::SceneObject* o = object.Get();
      return o ? puddle::Ref<T>(o->GetComponent<T>()) : puddle::Ref<T>();
    }
  }
};

}  // namespace Quibblo::Trellin
