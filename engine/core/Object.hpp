#pragma once
// Engine objects (scene objects, components, assets, scenes) and the generation handles that
// refer to them. A handle stays small ({index, generation}); once the object is destroyed its slot's
// generation moves on, so every old handle reads as null.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Exception.hpp"

namespace puddle {

struct ObjectId {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool IsNull() const { return index == 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // Destruction was requested (it happens at the end of the frame); the object still works until then.
  bool IsDestroyRequested() const { return destroyRequested_; }
  virtual std::string DebugName() const;

  // Resolves a handle; null when the object is gone. Main thread only.
  static Object* Resolve(ObjectId id);
  static size_t LiveObjectCount();

 protected:
  void MarkDestroyRequested() { destroyRequested_ = true; }
  // Makes handles read as null before the memory goes (used while tearing an object down).
  void Invalidate();

 private:
  friend class Engine;
  ObjectId id_;
  bool destroyRequested_ = false;
};

template <class T>
class Ref;

namespace detail {
template <class T>
T* CastObject(Object* o) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<T*>(o);
  } else {
    return dynamic_cast<T*>(o);  // interfaces implemented by components
  }
}
}  // namespace detail

// A safe reference to an engine object or to an interface implemented by one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* p) {             // NOLINT(google-explicit-constructor)
    if (p) {
      Object* o;
      if constexpr (std::is_base_of_v<Object, T>) {
        o = p;
      } else {
        o = dynamic_cast<Object*>(p);
      }
      if (o) id_ = o->Id();
    }
  }
  Ref(T& p) : Ref(&p) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

  static Ref FromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* Get() const {
    Object* o = Object::Resolve(id_);
    return o ? detail::CastObject<T>(o) : nullptr;
  }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  // Two references are equal when both are dead/empty or both name the same live object.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    bool a = IsAlive(), b = other.IsAlive();
    if (!a || !b) return a == b;
    return id_ == other.Id();
  }
  bool operator==(std::nullptr_t) const { return !IsAlive(); }

 private:
  T& Checked() const {
    T* p = Get();
    if (!p) throw NullReferenceException("The object of type has been destroyed or was never set.");
    return *p;
  }
  ObjectId id_;
};

// Checked down-cast of a reference; empty when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  U* p = r.Get();
  if (!p) return {};
  return Ref<T>(dynamic_cast<T*>(p));
}

}  // namespace puddle

template <class T>
struct std::hash<puddle::Ref<T>> {
  size_t operator()(const puddle::Ref<T>& r) const {
    return std::hash<uint64_t>()((uint64_t(r.Id().index) << 32) | r.Id().generation);
  }
};
