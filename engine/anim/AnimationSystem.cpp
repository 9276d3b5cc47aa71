/*
 * Keeps the registered animation components in three process-wide lists, one per order value, and
 * evaluates them from a hook in the engine's Animation phase. Registering a component also adds
 * that hook if the current engine does not have it yet. A pass goes through the lists in index
 * order, so a later list writes over an earlier one.
 */
#include "engine/anim/AnimationSystem.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace puddle {

namespace {

struct AnimationRegistry {
  std::array<std::vector<Ref<Component>>, 3> lists;
  Engine* hookedEngine = nullptr;
};

AnimationRegistry& AnimationRegistryState() {
  static AnimationRegistry registry;
  return registry;
}

// Lives inside the hook's callback: when the engine goes away with its hooks, the next engine
// gets a hook of its own.
struct AnimationHookToken {
  // Without this reset a new engine created at the same address would compare equal in
  // EnsureAnimationHook and never get a hook.
  ~AnimationHookToken() { AnimationRegistryState().hookedEngine = nullptr; }
};

void EnsureAnimationHook() {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  AnimationRegistry& r = AnimationRegistryState();
  if (r.hookedEngine == &engine) return;
  r.hookedEngine = &engine;
  auto token = std::make_shared<AnimationHookToken>();
  engine.AddPhaseHook(EnginePhase::Animation, "animation", [token] { AnimationSystem::EvaluateAll(); });
}

}  // namespace

// With no current engine the component is still listed; a later Add made while an engine exists
// brings the hook. Adding a component twice keeps its first place in the list.
void AnimationSystem::Add(Component& component, AnimationOrder order) {
  EnsureAnimationHook();
  auto& list = AnimationRegistryState().lists[static_cast<size_t>(order)];
  const ObjectId id = component.Id();
  if (std::none_of(list.begin(), list.end(), [&](const Ref<Component>& r) { return r.Id() == id; }))
    list.emplace_back(&component);
}

void AnimationSystem::Remove(Component& component) {
  const ObjectId id = component.Id();
  for (auto& list : AnimationRegistryState().lists) std::erase_if(list, [&](const Ref<Component>& r) { return r.Id() == id; });
}

size_t AnimationSystem::RegisteredCount() {
  size_t n = 0;
  for (auto& list : AnimationRegistryState().lists) n += list.size();
  return n;
}

void AnimationSystem::EvaluateAll() {
  AnimationRegistry& r = AnimationRegistryState();
  for (size_t order = 0; order < r.lists.size(); ++order) {
    // Events and signals may enable or disable players; walk a snapshot, skipping the dead.
    const std::vector<Ref<Component>> snapshot = r.lists[order];
    for (const Ref<Component>& ref : snapshot) {
      Component* c = ref.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      auto* evaluated = dynamic_cast<AnimationEvaluated*>(c);
      if (!evaluated) continue;
      try {
        // The catch is per component, so one that throws is logged and the rest of the pass still
        // runs.
        evaluated->EvaluateFrame();
      } catch (const std::exception& e) {
        Log::Error("animation of " + c->DebugName() + " failed: " + e.what());
      }
    }
    // Entries are erased after the walk, from the live list, which may have changed since the
    // snapshot.
    std::erase_if(r.lists[order], [](const Ref<Component>& ref) { return !ref.IsAlive(); });
  }
}

}  // namespace puddle
