// One 50 Hz physics step with 30 bodies in a walled box (the busiest mini-game scenes), including
// the transform sync and trigger bookkeeping around Box2D's own step; and the point query that
// pointer raycasting runs on every tap.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsMaterial2D.hpp"
#include "engine/physics/PhysicsWorld2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

using namespace puddle;

struct BouncyBox {
  Engine engine;
  PhysicsMaterial2D bouncy;
  BouncyBox(int bodies, bool withTrigger) {
    engine.CreateScene("Bench");
    // Drifting slimes: no gravity, perfect bounces, so every body stays awake and in motion.
    Physics2D::SetGravity({0, 0});
    bouncy.SetBounciness(1.0f);
    bouncy.SetFriction(0.0f);
    auto wall = [&](Vector2 c, Vector2 s) {
      Ref<SceneObject> o = SceneObject::Create("Wall");
      o->SetPosition({c.x, c.y, 0});
      o->AddComponent<BoxCollider2D>()->SetSize(s);
    };
    wall({0, -12.74f}, {20, 5});
    wall({0, 12.74f}, {20, 5});
    wall({-8.89f, 0}, {5, 30});
    wall({8.89f, 0}, {5, 30});
    for (int i = 0; i < bodies; ++i) {
      Ref<SceneObject> o = SceneObject::Create("Ball");
      o->SetPosition({-5.0f + static_cast<float>(i % 6) * 2.0f, -8.0f + static_cast<float>(i / 6) * 3.0f, 0});
      auto* rb = o->AddComponent<Rigidbody2D>();
      auto* c = o->AddComponent<CircleCollider2D>();
      c->SetRadius(0.6f);
      c->SetSharedMaterial(&bouncy);
      float angle = static_cast<float>(i) * 2.4f;  // spread of directions, 4 m/s each
      rb->SetVelocity({4.0f * std::cos(angle), 4.0f * std::sin(angle)});
    }
    if (withTrigger) {
      Ref<SceneObject> light = SceneObject::Create("Light");
      light->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
      auto* t = light->AddComponent<CircleCollider2D>();
      t->SetRadius(2.0f);
      t->SetIsTrigger(true);
    }
    engine.StepFrames(120);  // let them settle into motion and contact
  }
};

void BM_PhysicsStepThirtyBodies(benchmark::State& state) {
  BouncyBox scene(30, state.range(0) != 0);
  PhysicsWorld2D& world = PhysicsWorld2D::Get();
  for (auto _ : state) {
    world.Step();
    world.DispatchEvents();
  }
  int awake = 0;
  for (Rigidbody2D* rb : scene.engine.FindObjectsOfType<Rigidbody2D>()) awake += rb->IsAwake();
  state.counters["awake_bodies"] = awake;
}
BENCHMARK(BM_PhysicsStepThirtyBodies)->Arg(0)->Arg(1)->ArgName("trigger");

void BM_OverlapPointAllThirtyBodies(benchmark::State& state) {
  BouncyBox scene(30, false);
  float x = -5;
  for (auto _ : state) {
    auto hits = Physics2D::OverlapPointAll({x, -8});
    benchmark::DoNotOptimize(hits.data());
    x = x > 5 ? -5 : x + 0.37f;
  }
}
BENCHMARK(BM_OverlapPointAllThirtyBodies);

}  // namespace
