#pragma once
// Scene objects: named nodes of a scene's hierarchy with a transform, an active flag and components.
// A scene owns its root objects, an object owns its children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace puddle {

class Scene;
class SceneObject;
void DontDestroyOnLoad(Ref<SceneObject> object);

class SceneObject final : public Object {
 public:
  // Creates an active object under `parent`, or as a root of the active scene.
  static Ref<SceneObject> Create(std::string name, Ref<SceneObject> parent = {});
  // Creates an inactive object (its components wait for their Awake until it is activated).
  static Ref<SceneObject> CreateInactive(std::string name, Ref<SceneObject> parent = {});
  // Creates a root object of a given scene.
  static Ref<SceneObject> CreateRoot(std::string name, Scene& scene, bool active = true);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* GetScene() const;
  Ref<SceneObject> AsRef() { return Ref<SceneObject>(this); }

  // Hierarchy. Pointers returned here are for use within the frame; keep Ref<SceneObject> otherwise.
  SceneObject* Parent() const { return parent_; }
  void SetParent(Ref<SceneObject> parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A descendant by a path of child names ("Body/Eyes"); null when there is none.
  SceneObject* Find(std::string_view path) const;
  bool IsChildOf(const SceneObject& ancestor) const;
  SceneObject& Root();
  // "Parent/Child/This" from the scene root.
  std::string Path() const;

  // Transform (2D engine: rotation is euler degrees; z turns in the plane, x and y fold the sprite).
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 Position() const;
  void SetPosition(Vector3 worldPosition);
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 worldEuler);
  Vector3 LossyScale() const;
  const Matrix3x2& LocalToWorldMatrix() const;
  Matrix3x2 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  float WorldZ() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + delta); }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentInstance(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }

  // Depth first, this object first; `visit` returns false to stop. Inactive subtrees are skipped
  // unless `includeInactive`.
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (const auto& child : children_) {
      if (!child->VisitHierarchy(includeInactive, visit)) return false;
    }
    return true;
  }

  // Called once at destruction (after the components' OnDestroy).
  void OnDestroyed(std::function<void()> callback) { destroyCallbacks_.push_back(std::move(callback)); }
  // Disposed when the object is destroyed.
  CompositeDisposable& DestroyDisposables() { return destroyDisposables_; }

  std::string DebugName() const override { return Path(); }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  friend void DontDestroyOnLoad(Ref<SceneObject> object);
  explicit SceneObject(std::string name);
  static Ref<SceneObject> CreateInternal(std::string name, Ref<SceneObject> parent, bool active);
  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void Activate();    // became active in the hierarchy: Awake/OnEnable here and below
  void Deactivate();  // became inactive: OnDisable here and below
  void MarkWorldDirty();
  std::unique_ptr<SceneObject> DetachFromParent();
  void AdoptInto(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vector3 localPosition_;
  Vector3 localEuler_;
  Vector3 localScale_{1, 1, 1};
  mutable Matrix3x2 world_;
  mutable bool worldDirty_ = true;
  CompositeDisposable destroyDisposables_;
  std::vector<std::function<void()>> destroyCallbacks_;
};

// Requests destruction at the end of the frame (objects with their children, or one component).
void Destroy(Ref<SceneObject> object);
void Destroy(Ref<Component> component);
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Destroys at once (tests and tools; game code uses Destroy).
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);
// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(Ref<SceneObject> object);

}  // namespace puddle
