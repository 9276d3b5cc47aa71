#pragma once
// The engine: owns the scenes and runs the frame loop in a fixed order of phases:
// input, fixed steps (50 Hz, accumulated) with physics, physics callbacks, Start + Update,
// async continuations, animation and timelines, LateUpdate, destruction, render, audio.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/task/Scheduler.hpp"

namespace puddle {

class Platform;

enum class EnginePhase { Input, FixedStep, PhysicsCallbacks, Update, Animation, LateUpdate, Render, Audio, EndOfFrame };

struct EngineOptions {
  // Worker jobs finish before the frame's async phase, so a run is the same every time (headless).
  bool deterministicWorkers = true;
  int workerThreads = 2;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame of `unscaledDelta` seconds.
  void Step(float unscaledDelta);
  // Runs `frames` frames of `delta` seconds each.
  void StepFrames(int frames, float delta = 1.0f / 60.0f);

  using HookId = int;
  HookId AddPhaseHook(EnginePhase phase, std::string name, std::function<void()> hook);
  void RemovePhaseHook(HookId id);

  // Scenes.
  Scene& CreateScene(std::string name);
  Scene* ActiveScene() const;
  void SetActiveScene(Scene* scene);
  Scene& PersistentScene();
  std::vector<Scene*> Scenes() const;
  Scene* FindScene(std::string_view name) const;
  // Destroys every object of the scene now and removes it.
  void UnloadScene(Scene* scene);
  // Unloads every scene except the persistent one (a single-mode load).
  void UnloadAllScenesExceptPersistent();

  // Objects of every open scene.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachRoot([&](SceneObject& root) {
      if (!found) found = root.GetComponentInChildren<T>(includeInactive);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachRoot([&](SceneObject& root) {
      for (T* t : root.GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
      return true;
    });
    return out;
  }
  // An active object by path from a root ("Canvas/Button") or by bare name anywhere.
  SceneObject* FindObject(std::string_view pathOrName) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // `visit` returns false to stop.
  void ForEachRoot(const std::function<bool(SceneObject&)>& visit) const;

  // Destruction.
  void RequestDestroy(Object* object);
  void DestroyNow(SceneObject* object);
  void DestroyNow(Component* component);

  FrameScheduler& Scheduler() { return *scheduler_; }

  // The platform backend (headless or desktop); null in plain engine tests.
  Platform* GetPlatform() const { return platform_; }
  void SetPlatform(Platform* platform) { platform_ = platform; }

  void RequestQuit(int exitCode = 0);
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }

  bool IsDevelopmentBuild() const { return developmentBuild_; }
  void SetDevelopmentBuild(bool development) { developmentBuild_ = development; }

  // Component bookkeeping (called by SceneObject / Component).
  void OnComponentEnabled(Component* c);
  void OnComponentDisabled(Component* c);
  void AddInvoke(Component* c, std::function<void()> action, float delaySeconds);

  // Runs a lifecycle call, logging (not propagating) what it throws.
  static void SafeCall(Component* c, const char* what, void (Component::*method)());
  static void SafeCall(const char* what, const std::function<void()>& fn);

 private:
  void RunHooks(EnginePhase phase);
  void RunStarts();
  void RunUpdates(void (Component::*method)(), const char* what);
  void CompactUpdateList();
  void RunInvokes();
  void RunDestroyQueue();
  void DestroyHierarchy(SceneObject* object);
  void TearDownComponent(Component* c);

  struct Hook {
    HookId id;
    EnginePhase phase;
    std::string name;
    std::function<void()> fn;
  };
  struct Invocation {
    Ref<Component> component;
    double due;
    long long frame;
    std::function<void()> action;
  };

  EngineOptions options_;
  std::unique_ptr<FrameScheduler> scheduler_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Component*> updateList_;
  bool updateListHasHoles_ = false;
  std::vector<Invocation> invokes_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::unique_ptr<SceneObject>> objectGraveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  double fixedAccumulator_ = 0;
  Platform* platform_ = nullptr;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  bool developmentBuild_ = false;
};

}  // namespace puddle
