#pragma once
// Small physics scenes built in code: an engine, bodies and colliders, and a component that records
// the contact callbacks it hears.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle::physicstest {

struct Heard {
  std::string what;    // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
  std::string other;   // the other collider's object name
  std::string tag;     // Collision2D::Tag() for collisions, the other collider object's tag for triggers
  std::string object;  // Collision2D::Object() name for collisions
  long long frame;
};

class ContactRecorder : public Component, public ICollisionHandler2D {
 public:
  std::vector<Heard> heard;
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& h : heard) n += h.what == what;
    return n;
  }
  void OnCollisionEnter2D(const Collision2D& c) override { Record("CollisionEnter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D& other) override { RecordTrigger("TriggerEnter", other); }
  void OnTriggerExit2D(Ref<Collider2D> other) override {
    if (other) RecordTrigger("TriggerExit", *other);
    else heard.push_back({"TriggerExit", "", "", "", 0});
  }

 private:
  void Record(const char* what, const Collision2D& c);
  void RecordTrigger(const char* what, Collider2D& other);
};

// A fresh engine per test; Step advances whole frames of 1/60 s.
class PhysicsScene {
 public:
  PhysicsScene() { engine_.CreateScene("PhysicsTest"); }
  Engine& engine() { return engine_; }
  void Frames(int n) { engine_.StepFrames(n, 1.0f / 60.0f); }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  Ref<SceneObject> Object(const std::string& name, Vector2 position, Ref<SceneObject> parent = {}) {
    Ref<SceneObject> o = SceneObject::Create(name, parent);
    o->SetPosition({position.x, position.y, 0});
    return o;
  }
  // A dynamic ball of radius r.
  Rigidbody2D& Ball(const std::string& name, Vector2 position, float r = 0.5f) {
    Ref<SceneObject> o = Object(name, position);
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(r);
    return *rb;
  }
  // A static box (no rigid body).
  BoxCollider2D& Wall(const std::string& name, Vector2 center, Vector2 size) {
    Ref<SceneObject> o = Object(name, center);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return *box;
  }

 private:
  Engine engine_;
};

}  // namespace puddle::physicstest
