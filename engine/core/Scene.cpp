/*
 * Lists a scene's roots and finds objects by slash-separated path, matching the first part here
 * and leaving the rest to SceneObject::Find.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/SceneObject.hpp"

namespace puddle {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& r : roots_) {
    out.push_back(r.get());
  }
  return out;
}

SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->Name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name, so a failed search goes on to the next.
    if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace puddle
