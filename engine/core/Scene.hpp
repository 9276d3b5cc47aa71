#pragma once
// A scene: a named set of root objects. Loaded from a scene document through the catalog, or
// created empty in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"

namespace puddle {

class SceneObject;

enum class LoadSceneMode { Single, Additive };

class Scene final : public Object {
 public:
  explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}
  ~Scene() override;

  const std::string& Name() const { return name_; }
  // The address the scene was loaded from (empty for scenes made in code).
  const std::string& Address() const { return address_; }
  void SetAddress(std::string address) { address_ = std::move(address); }
  bool IsPersistent() const { return persistent_; }
  bool IsLoaded() const { return loaded_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<SceneObject*> GetRootObjects() const;
  // A root (or descendant by path "Root/Child") of this scene.
  SceneObject* Find(std::string_view path) const;
  std::string DebugName() const override { return "Scene " + name_; }

 private:
  friend class SceneObject;
  friend class Engine;
  std::string name_;
  std::string address_;
  bool persistent_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace puddle
