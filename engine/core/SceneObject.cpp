/*
 * Builds and edits the tree of scene objects, each owned by its parent's or scene's list. Creation
 * and SetParent link an object in through AdoptInto, then call UpdateActiveInHierarchy, which
 * derives the effective active state and runs the lifecycle callbacks down the subtree. Local
 * transform setters mark the subtree dirty, and world matrices are rebuilt on the next read.
 * Callbacks can change the tree during a walk, so the activation loops use indices and recheck
 * state. Destruction is handed to the Engine.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace puddle {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::Create(std::string name, Ref<SceneObject> parent) {
  return CreateInternal(std::move(name), parent, true);
}

Ref<SceneObject> SceneObject::CreateInactive(std::string name, Ref<SceneObject> parent) {
  return CreateInternal(std::move(name), parent, false);
}

Ref<SceneObject> SceneObject::CreateRoot(std::string name, Scene& scene, bool active) {
  std::unique_ptr<SceneObject> obj(new SceneObject(std::move(name)));
  obj->activeSelf_ = active;
  SceneObject* raw = obj.get();
  raw->AdoptInto(std::move(obj), nullptr, &scene);
  // A root has no parent that could be inactive, so its own flag decides.
  raw->UpdateActiveInHierarchy(true);
  return Ref<SceneObject>(raw);
}

Ref<SceneObject> SceneObject::CreateInternal(std::string name, Ref<SceneObject> parent, bool active) {
  Engine& engine = Engine::Current();
  std::unique_ptr<SceneObject> obj(new SceneObject(std::move(name)));
  obj->activeSelf_ = active;
  SceneObject* raw = obj.get();
  if (SceneObject* p = parent.Get()) {
    raw->AdoptInto(std::move(obj), p, p->scene_);
  } else {
    // An empty parent reference, or one whose object is gone, makes the new object a root of the
    // active scene.
    Scene* scene = engine.ActiveScene();
    if (!scene) scene = &engine.CreateScene("Untitled");
    raw->AdoptInto(std::move(obj), nullptr, scene);
  }
  // A new object has no components yet, so this only settles its flag; Attach runs Awake and
  // OnEnable as components arrive.
  raw->UpdateActiveInHierarchy(raw->parent_ ? raw->parent_->activeInHierarchy_ : true);
  return Ref<SceneObject>(raw);
}

// Takes ownership of this very object through self and stores it in the new owner's list. The
// scene must not be null when the parent is.
void SceneObject::AdoptInto(std::unique_ptr<SceneObject> self, SceneObject* parent, Scene* scene) {
  parent_ = parent;
  // Each descendant holds its own scene pointer, so the whole subtree is rewritten. The lambda
  // receives itself as an argument in order to recurse.
  auto setScene = [](SceneObject& o, Scene* s, auto& self_ref) -> void {
    o.scene_ = s;
    for (auto& c : o.children_) self_ref(*c, s, self_ref);
  };
  setScene(*this, scene, setScene);
  if (parent) parent->children_.push_back(std::move(self));
  else scene->roots_.push_back(std::move(self));
  MarkWorldDirty();
}

// Passes ownership to the caller, who must store the result or the object dies with it. Returns
// null when the owner's list does not hold this object. scene_ keeps its old value, which
// SetParent reads when it turns a child into a root.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

Scene* SceneObject::GetScene() const { return scene_; }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent the result stays false, and activation waits for the parent.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  // An unchanged state also ends the walk, because the children's states depend on this one and
  // their own flags.
  if (now == activeInHierarchy_) {
    return;
  }
  // Set before the callbacks, so that they see the new state and a nested SetActive compares
  // against it.
  activeInHierarchy_ = now;
  if (now) Activate();
  else Deactivate();
}

// Handles this object's components before its children. Awake runs once in a component's life,
// OnEnable again after each disable.
void SceneObject::Activate() {
  // Components added by an Awake or OnEnable run their own lifecycle as they are added.
  size_t count = components_.size();
  // The fixed count leaves out components added during the loop; the second bound covers a list
  // that shrank.
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || !activeInHierarchy_) continue;
    if (!c->awoken_) {
      // Set before the call, so a callback that triggers activation again cannot run Awake twice.
      c->awoken_ = true;
      Engine::SafeCall(c, "Awake", &Component::Awake);
    }
    // Awake may have disabled or destroyed the component or deactivated this object, so the
    // conditions are read after it.
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !c->destroyed_) {
      c->enabledCalled_ = true;
      Engine::Current().OnComponentEnabled(c);
      Engine::SafeCall(c, "OnEnable", &Component::OnEnable);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    // If a callback deactivated this object, the nested Deactivate has already dealt with the
    // children.
    if (!activeInHierarchy_) break;
    SceneObject* child = children_[i].get();
    child->UpdateActiveInHierarchy(true);
  }
}

void SceneObject::Deactivate() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Pairs each OnDisable with an earlier OnEnable; components that never got one are passed
    // over.
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Engine::Current().OnComponentDisabled(c);
      Engine::SafeCall(c, "OnDisable", &Component::OnDisable);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(false);
}

// On an inactive object the component is only stored, and Activate wakes it later. The raw pointer
// stays valid if a callback grows components_, since the vector holds pointers.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    c->awoken_ = true;
    Engine::SafeCall(c, "Awake", &Component::Awake);
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !c->destroyed_) {
      c->enabledCalled_ = true;
      Engine::Current().OnComponentEnabled(c);
      Engine::SafeCall(c, "OnEnable", &Component::OnEnable);
    }
  }
}

void SceneObject::SetParent(Ref<SceneObject> parentRef, bool worldPositionStays) {
  SceneObject* parent = parentRef.Get();
  if (parent == parent_) return;
  // Walks up from the new parent: meeting this object there would close a cycle. Parenting an
  // object to itself is caught on the first step.
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) throw InvalidOperationException("Cannot parent '" + Path() + "' under its own descendant.");
  }
  // World values must be read before detaching, while the old ancestors still contribute to them.
  Vector3 worldPos = Position();
  Vector3 worldEuler = EulerAngles();
  Vector3 lossy = LossyScale();
  std::unique_ptr<SceneObject> self = DetachFromParent();
  if (!self) return;
  Scene* scene = parent ? parent->scene_ : scene_;
  AdoptInto(std::move(self), parent, scene);
  // Otherwise the local values stay as they are, and the object takes its place relative to the
  // new parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // Divides the new parent's scale out: a world scale of 6 under a parent scale of 2 gives a
    // local 3. A parent scale near zero leaves the world value undivided.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
    SetLocalScale({div(lossy.x, parentScale.x), div(lossy.y, parentScale.y), div(lossy.z, parentScale.z)});
  }
  // Comes last, so that callbacks find the new parent and transform in place.
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    throw ArgumentOutOfRangeException("index", "Child index " + std::to_string(index) + " is out of range for '" + Path() + "'.");
  }
  return children_[static_cast<size_t>(index)].get();
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = SiblingIndex();
  // The clamp lets SetAsLastSibling pass a huge index and land at the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  auto self = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  // The index counts positions after the removal: moving A to 1 in [A, B, C] leaves [B, C], then
  // gives [B, A, C].
  list.insert(list.begin() + index, std::move(self));
}

// Goes down one level per path part, taking the first child of that name not marked destroyed.
// "Body/Eyes" steps to Body with "Eyes" left, then to Eyes. An empty path returns this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* node = this;
  while (!path.empty() && node) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : node->children_) {
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(node);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = this; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void SceneObject::MarkWorldDirty() {
  // Children are marked even when this one already is: they may hold matrices from an older parent.
  worldDirty_ = true;
  for (auto& c : children_) c->MarkWorldDirty();
}

void SceneObject::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkWorldDirty();
}

void SceneObject::SetLocalEulerAngles(Vector3 e) {
  localEuler_ = e;
  MarkWorldDirty();
}

void SceneObject::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkWorldDirty();
}

const Matrix3x2& SceneObject::LocalToWorldMatrix() const {
  if (worldDirty_) {
    // Rotations about x and y fold the drawing (a card turning over), seen head-on as a scale.
    Vector2 scale{localScale_.x * std::cos(localEuler_.y * kDeg2Rad), localScale_.y * std::cos(localEuler_.x * kDeg2Rad)};
    // A y rotation of 60 degrees halves the x scale, 90 flattens it and 180 mirrors it.
    Matrix3x2 local = Matrix3x2::TRS({localPosition_.x, localPosition_.y}, localEuler_.z, scale);
    // The parent's call refreshes its own matrix first, so a dirty chain is rebuilt from the top
    // down.
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

// Depth is a plain sum along the ancestors; their rotation and scale do not affect it.
float SceneObject::WorldZ() const {
  float z = localPosition_.z;
  for (const SceneObject* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
  return z;
}

Vector3 SceneObject::Position() const {
  const Matrix3x2& m = LocalToWorldMatrix();
  return {m.tx, m.ty, WorldZ()};
}

void SceneObject::SetPosition(Vector3 world) {
  if (parent_) {
    // Only x and y go through the inverse matrix. Depth is a difference: world z 5 under a parent
    // at 2 becomes local 3.
    Vector2 local = parent_->LocalToWorldMatrix().Inverse().MultiplyPoint({world.x, world.y});
    SetLocalPosition({local.x, local.y, world.z - parent_->WorldZ()});
  } else {
    SetLocalPosition(world);
  }
}

// Angles add up per axis, so a child at z 30 under a parent at 90 reads 120. SetEulerAngles relies
// on this when it subtracts the parent's sum.
Vector3 SceneObject::EulerAngles() const {
  Vector3 e = localEuler_;
  for (const SceneObject* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
  return e;
}

void SceneObject::SetEulerAngles(Vector3 worldEuler) {
  Vector3 parentEuler = parent_ ? parent_->EulerAngles() : Vector3{};
  SetLocalEulerAngles(worldEuler - parentEuler);
}

// Multiplies the stored scales per axis, without the folding that x and y rotations add to the
// matrix.
Vector3 SceneObject::LossyScale() const {
  Vector3 s = localScale_;
  for (const SceneObject* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
  Vector2 p = LocalToWorldMatrix().MultiplyPoint({local.x, local.y});
  return {p.x, p.y, WorldZ() + local.z};
}

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
  Vector2 p = LocalToWorldMatrix().Inverse().MultiplyPoint({world.x, world.y});
  return {p.x, p.y, world.z - WorldZ()};
}

// A reference whose object is gone resolves to null, which the pointer overloads ignore.
void Destroy(Ref<SceneObject> object) { Destroy(object.Get()); }
void Destroy(Ref<Component> component) { Destroy(component.Get()); }
void Destroy(SceneObject* object) {
  if (object) Engine::Current().RequestDestroy(object);
}
void Destroy(Component* component) {
  if (component) Engine::Current().RequestDestroy(component);
}
void DestroyImmediate(SceneObject* object) {
  if (object) Engine::Current().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
  if (component) Engine::Current().DestroyNow(component);
}

void DontDestroyOnLoad(Ref<SceneObject> objectRef) {
  SceneObject* object = objectRef.Get();
  if (!object) return;
  if (object->Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: '" + object->Path() + "'.");
    return;
  }
  Engine& engine = Engine::Current();
  Scene& persistent = engine.PersistentScene();
  // Moving it again would only push it to the end of the root list.
  if (object->GetScene() == &persistent) return;
  auto self = object->DetachFromParent();
  // The children move along and take the new scene pointer. The active state needs no update,
  // since the object was a root before and remains one.
  if (self) object->AdoptInto(std::move(self), nullptr, &persistent);
}

}  // namespace puddle
