/*
 * Runs the frame loop and owns the scenes, the update list and the queues that Step works through.
 * Enabled components first wait in startQueue_; RunStarts calls Start and moves them into
 * updateList_, which RunUpdates walks for FixedUpdate, Update and LateUpdate. Destruction
 * requested during a frame is queued and carried out before the Render hooks, and what it removes
 * stays allocated in the graveyards until Step ends. Lifecycle callbacks and hooks go through
 * SafeCall, which turns an exception into a log entry so the frame goes on.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/rx/FrameStreams.hpp"

namespace puddle {
namespace {
Engine* g_engine = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;  // a long frame must not snowball into ever longer ones
}  // namespace

Engine::Engine(EngineOptions options) : options_(options) {
  // Thrown before g_engine is assigned, so a refused second engine leaves the running one in
  // place.
  if (g_engine) throw InvalidOperationException("Only one engine can run at a time.");
  g_engine = this;
  Time::Reset();
  Input::Reset();
  scheduler_ = std::make_unique<FrameScheduler>(options_.deterministicWorkers, options_.workerThreads);
}

Engine::~Engine() {
  // Objects go first: their destruction tokens end the tasks that wait on them.
  for (int round = 0; round < 4 && !scenes_.empty(); ++round) {
    // Scenes() leaves the persistent scene out, so that one is unloaded separately and last.
    // Callbacks run by the unloading may create scenes again, which the next round picks up.
    auto scenes = Scenes();
    for (Scene* s : scenes) UnloadScene(s);
    if (persistentScene_) UnloadScene(persistentScene_);
  }
  scheduler_.reset();
  objectGraveyard_.clear();
  componentGraveyard_.clear();
  detail::ResetFrameStreams();
  // Cleared last, because code run by the tear-down above may still call Engine::Current(), which
  // throws once this is null.
  g_engine = nullptr;
}

Engine& Engine::Current() {
  if (!g_engine) throw InvalidOperationException("No engine is running.");
  return *g_engine;
}

bool Engine::HasCurrent() { return g_engine != nullptr; }

void Engine::SafeCall(Component* c, const char* what, void (Component::*method)()) {
  try {
    (c->*method)();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + c->DebugName() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of " + c->DebugName() + " failed with an unknown error.");
  }
}

void Engine::SafeCall(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed with an unknown error.");
  }
}

void Engine::Step(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);

  Input::ProcessFrame();
  RunHooks(EnginePhase::Input);

  // Fixed steps consume game time in equal portions and the rest carries over. With a fixed delta
  // of 0.02, a game delta of 0.05 on an empty accumulator runs two steps and keeps 0.01.
  fixedAccumulator_ += Time::DeltaTime();
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= Time::FixedDeltaTime() && steps < kMaxFixedStepsPerFrame) {
    Time::SetInFixedStep(true);
    RunUpdates(&Component::FixedUpdate, "FixedUpdate");
    RunHooks(EnginePhase::FixedStep);
    Time::SetInFixedStep(false);
    fixedAccumulator_ -= Time::FixedDeltaTime();
    ++steps;
  }
  // Time left over at the cap is dropped: with a fixed delta of 0.02, a game delta of 1 runs eight
  // steps and discards the remaining 0.84.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
  RunHooks(EnginePhase::PhysicsCallbacks);

  // Starts come after the fixed steps and before Update, so a newly started component gets Update
  // in this frame but its first FixedUpdate in a later one.
  RunStarts();
  RunUpdates(&Component::Update, "Update");
  RunInvokes();
  SafeCall("EveryUpdate", [] { detail::EmitFrameUpdate(); });
  RunHooks(EnginePhase::Update);

  SafeCall("Async continuations", [this] { scheduler_->RunAsyncPhase(); });

  RunHooks(EnginePhase::Animation);
  RunUpdates(&Component::LateUpdate, "LateUpdate");
  RunHooks(EnginePhase::LateUpdate);

  RunDestroyQueue();
  RunHooks(EnginePhase::Render);
  RunHooks(EnginePhase::Audio);
  RunHooks(EnginePhase::EndOfFrame);
  objectGraveyard_.clear();
  componentGraveyard_.clear();
}

void Engine::StepFrames(int frames, float delta) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(delta);
}

Engine::HookId Engine::AddPhaseHook(EnginePhase phase, std::string name, std::function<void()> hook) {
  HookId id = nextHook_++;
  hooks_.push_back({id, phase, std::move(name), std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(EnginePhase phase) {
  // A hook may add or remove hooks; run those present when the phase began.
  std::vector<HookId> ids;
  for (const auto& h : hooks_) {
    if (h.phase == phase) ids.push_back(h.id);
  }
  for (HookId id : ids) {
    // Looked up again by id, because an earlier hook may have removed this one or shifted its
    // place in hooks_.
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    // A copy, since a hook that removes itself destroys the stored function while it is still
    // running.
    auto fn = it->fn;
    SafeCall(it->name.c_str(), fn);
  }
}

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  Scene* s = scenes_.back().get();
  if (!activeScene_) activeScene_ = s;
  return *s;
}

Scene* Engine::ActiveScene() const { return activeScene_; }

void Engine::SetActiveScene(Scene* scene) { activeScene_ = scene; }

Scene& Engine::PersistentScene() {
  if (!persistentScene_) {
    auto s = std::make_unique<Scene>("DontDestroyOnLoad", true);
    persistentScene_ = s.get();
    scenes_.push_back(std::move(s));
  }
  return *persistentScene_;
}

std::vector<Scene*> Engine::Scenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) {
    if (!s->persistent_) out.push_back(s.get());
  }
  return out;
}

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

void Engine::UnloadScene(Scene* scene) {
  if (!scene) return;
  scene->loaded_ = false;
  while (!scene->roots_.empty()) {
    SceneObject* root = scene->roots_.back().get();
    DestroyNow(root);
  }
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return;
  // Keeps the scene alive until the function returns, after activeScene_ and persistentScene_ have
  // stopped pointing at it.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (activeScene_ == scene) {
    activeScene_ = nullptr;
    for (const auto& s : scenes_) {
      if (!s->persistent_) {
        activeScene_ = s.get();
        break;
      }
    }
  }
  if (persistentScene_ == scene) persistentScene_ = nullptr;
}

void Engine::UnloadAllScenesExceptPersistent() {
  for (Scene* s : Scenes()) UnloadScene(s);
}

void Engine::ForEachRoot(const std::function<bool(SceneObject&)>& visit) const {
  for (const auto& s : scenes_) {
    for (size_t i = 0; i < s->roots_.size(); ++i) {
      SceneObject* r = s->roots_[i].get();
      if (r->destroyed_) continue;
      if (!visit(*r)) return;
    }
  }
}

// Text with a slash is looked up as a path in each scene, other text is compared with object
// names. An inactive object found by path is passed over and the next scene is tried.
SceneObject* Engine::FindObject(std::string_view pathOrName) const {
  SceneObject* found = nullptr;
  bool isPath = pathOrName.find('/') != std::string_view::npos;
  for (const auto& s : scenes_) {
    if (isPath) {
      SceneObject* o = s->Find(pathOrName);
      if (o && o->ActiveInHierarchy()) return o;
      continue;
    }
    for (const auto& r : s->roots_) {
      r->VisitHierarchy(false, [&](const SceneObject& o) {
        if (o.Name() == pathOrName && !o.destroyed_) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
      });
      if (found) return found;
    }
  }
  return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachRoot([&](SceneObject& root) {
    root.VisitHierarchy(false, [&](const SceneObject& o) {
      if (o.CompareTag(tag) && !o.destroyed_) out.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
    return true;
  });
  return out;
}

// The first enabling only queues the component for Start, while enabling after Start puts it
// straight back into updateList_. startQueued_ keeps a component that is switched off and on again
// before Start from being queued twice.
void Engine::OnComponentEnabled(Component* c) {
  if (!c->started_) {
    if (!c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.push_back(Ref<Component>(c));
    }
    return;
  }
  if (c->updateIndex_ < 0) {
    c->updateIndex_ = static_cast<int>(updateList_.size());
    updateList_.push_back(c);
  }
}

void Engine::OnComponentDisabled(Component* c) {
  if (c->updateIndex_ >= 0) {
    // The slot is emptied rather than erased: RunUpdates may be walking the list, and erasing
    // would shift the positions that other components keep in updateIndex_.
    updateList_[static_cast<size_t>(c->updateIndex_)] = nullptr;
    c->updateIndex_ = -1;
    updateListHasHoles_ = true;
  }
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  // Taken out whole, so components first enabled by a Start callback enter a fresh queue and get
  // their own Start in the next frame.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    // A component disabled while it waited is dropped here; with startQueued_ already cleared,
    // enabling it later queues it anew.
    if (c->started_ || c->destroyed_ || !c->enabledCalled_) continue;
    c->started_ = true;
    SafeCall(c, "Start", &Component::Start);
    // Start may have disabled the component, or disabled and re-enabled it, in which case
    // OnComponentEnabled has already listed it.
    if (c->enabledCalled_ && !c->destroyed_ && c->updateIndex_ < 0) {
      c->updateIndex_ = static_cast<int>(updateList_.size());
      updateList_.push_back(c);
    }
  }
}

void Engine::RunUpdates(void (Component::*method)(), const char* what) {
  // The count is fixed up front, so components added during the pass wait for the next one. A
  // component switched off and on again moves to the end of the list.
  size_t count = updateList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c && c->enabledCalled_) SafeCall(c, what, method);
  }
  CompactUpdateList();
}

void Engine::CompactUpdateList() {
  if (!updateListHasHoles_) return;
  // Packs the list in place and keeps its order: [A, null, B, null, C] becomes [A, B, C] with
  // indices 0, 1 and 2.
  size_t out = 0;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (!c) continue;
    c->updateIndex_ = static_cast<int>(out);
    updateList_[out++] = c;
  }
  updateList_.resize(out);
  updateListHasHoles_ = false;
}

void Engine::AddInvoke(Component* c, std::function<void()> action, float delaySeconds) {
  invokes_.push_back({Ref<Component>(c), Time::TimeSinceStart() + delaySeconds, Time::FrameCount(), std::move(action)});
}

void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  double now = Time::TimeSinceStart();
  long long frame = Time::FrameCount();
  std::vector<Invocation> due;
  std::vector<Invocation> later;
  for (auto& inv : invokes_) {
    if (!inv.component) continue;
    // An action added in frame 10 with zero delay is held back in frame 10 and runs in frame 11.
    // Due actions run in the order they were added, not by due time.
    if (inv.frame < frame && now + 1e-6 >= inv.due) due.push_back(std::move(inv));
    else later.push_back(std::move(inv));
  }
  // Stored before the actions run, so an action that calls Invoke appends to the list that is
  // kept.
  invokes_ = std::move(later);
  for (auto& inv : due) {
    if (Component* c = inv.component.Get()) SafeCall(("Invoke on " + c->DebugName()).c_str(), inv.action);
  }
}

void Engine::RequestDestroy(Object* object) {
  if (!object || object->IsDestroyRequested()) return;
  object->MarkDestroyRequested();
  // Queued by id rather than by pointer, so an object that is gone before its turn is skipped.
  destroyQueue_.push_back(object->Id());
}

// Requests still waiting after 16 rounds stay in destroyQueue_ for the next frame.
void Engine::RunDestroyQueue() {
  // OnDestroy may ask for more destruction; that happens in this frame too.
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (ObjectId id : queue) {
      Object* o = Object::Resolve(id);
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o)) DestroyNow(so);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyNow(c);
    }
  }
}

void Engine::TearDownComponent(Component* c) {
  if (c->destroyed_) return;
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    OnComponentDisabled(c);
    SafeCall(c, "OnDisable", &Component::OnDisable);
  }
  // Set before OnDestroy, so a SetEnabled call made there changes the flag and nothing else.
  c->destroyed_ = true;
  // Needed a second time because OnDisable may have switched the component off and on again, which
  // puts it back into updateList_.
  OnComponentDisabled(c);
  // A component that never woke gets no OnDestroy, but its token, subscriptions and callbacks are
  // still wound up.
  if (c->awoken_) SafeCall(c, "OnDestroy", &Component::OnDestroy);
  if (c->destroySource_) SafeCall("Destruction token", [c] { c->destroySource_->Cancel(); });
  SafeCall("Destruction subscriptions", [c] { c->destroyDisposables_.Dispose(); });
  auto callbacks = std::move(c->destroyCallbacks_);
  for (auto& cb : callbacks) SafeCall("Destroy callback", cb);
}

// Works from the top down, so a parent's components are torn down before those of its children;
// the object's own subscriptions and callbacks come after both.
void Engine::DestroyHierarchy(SceneObject* object) {
  for (size_t i = 0; i < object->components_.size(); ++i) TearDownComponent(object->components_[i].get());
  for (size_t i = 0; i < object->children_.size(); ++i) DestroyHierarchy(object->children_[i].get());
  SafeCall("Destruction subscriptions", [object] { object->destroyDisposables_.Dispose(); });
  auto callbacks = std::move(object->destroyCallbacks_);
  for (auto& cb : callbacks) SafeCall("Destroy callback", cb);
}

namespace {
void InvalidateHierarchy(SceneObject* object, const std::function<void(Object*)>& invalidate) {
  for (const auto& c : object->Components()) invalidate(c.get());
  for (const auto& child : object->Children()) InvalidateHierarchy(child.get(), invalidate);
  invalidate(object);
}
}  // namespace

void Engine::DestroyNow(SceneObject* object) {
  if (!object || object->destroyed_) return;
  // Set first, so a callback that tries to destroy this object again returns at the check above.
  object->destroyed_ = true;
  // OnDisable for the whole hierarchy first, then OnDestroy.
  if (object->activeInHierarchy_) {
    object->activeInHierarchy_ = false;
    object->Deactivate();
  }
  DestroyHierarchy(object);
  // Comes after DestroyHierarchy, so the destruction callbacks run before this pass invalidates
  // the hierarchy.
  InvalidateHierarchy(object, [](Object* o) { o->Invalidate(); });
  // Kept until the end of the frame: raw pointers taken earlier in the frame stay harmless.
  if (auto owned = object->DetachFromParent()) objectGraveyard_.push_back(std::move(owned));
}

void Engine::DestroyNow(Component* c) {
  if (!c || c->destroyed_) return;
  TearDownComponent(c);
  c->Invalidate();
  SceneObject* owner = c->owner_;
  if (!owner) return;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Ownership moves to the graveyard instead of ending here, so pointers to the component taken
    // earlier in the frame stay valid until Step clears it.
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
  }
}

}  // namespace puddle
