/*
 * Plays a timeline on scene objects. Playback decides when to build, evaluate and tear down and
 * calls back through the host interface; the code here turns a time into object activity, poses,
 * sounds and child players. BuildGraph makes one runtime record per track in definition order, so
 * a track's index is also its output number. Activation is worked out afresh from the time, while
 * audio and control tracks remember the clip they started and act when it changes. A changed
 * binding only raises a flag, and the next EvaluateAt resolves the tracks again.
 */
#include "engine/timeline/PlayableDirector.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace puddle {

namespace {

// A component stands for the object that owns it. Null and other kinds of object give null, which
// SetGenericBinding treats as a request to unbind.
SceneObject* BoundObjectOf(Object* o) {
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->Owner();
  return nullptr;
}

// Receivers are compared by id, so one that is registered both on an output and globally is still
// notified once per marker. Empty references are dropped.
void AddUniqueReceiver(std::vector<Ref<INotificationReceiver>>& list, const Ref<INotificationReceiver>& r) {
  if (!r) return;
  if (std::none_of(list.begin(), list.end(), [&](const Ref<INotificationReceiver>& x) { return x.Id() == r.Id(); }))
    list.push_back(r);
}

void CollectReceiversOn(SceneObject* object, std::vector<Ref<INotificationReceiver>>& out) {
  if (!object) return;
  for (const auto& c : object->Components())
    if (auto* r = dynamic_cast<INotificationReceiver*>(c.get()); r && !c->IsDestroyRequested())
      AddUniqueReceiver(out, Ref<INotificationReceiver>(r));
}

// What a track calls into may add components; walk a snapshot of the live ones.
std::vector<Component*> LiveComponentsOf(const SceneObject& object) {
  std::vector<Component*> out;
  for (const auto& c : object.Components())
    if (!c->IsDestroyRequested()) out.push_back(c.get());
  return out;
}

// Audio tracks drive the engine's audio sources, or any component that offers ITimelineAudioTarget.
// A clip entered late (a jump, a long frame) starts as far into its sound as the timeline is.
bool PlayAudioOn(SceneObject& object, const AudioPlayableAsset& asset, double offset) {
  bool played = false;
  for (Component* c : LiveComponentsOf(object)) {
    // The target interface is tested first, so a component that is both a target and an audio
    // source is started once, through the interface. StopAudioOn and PauseAudioOn test in the same
    // order and must stay in step.
    if (auto* target = dynamic_cast<ITimelineAudioTarget*>(c)) {
      target->PlayTimelineAudio(asset.clipAddress, asset.volume, asset.loop, offset);
      played = true;
    } else if (auto* source = dynamic_cast<AudioSource*>(c)) {
      AudioClip* clip = nullptr;
      // A load failure becomes a warning here, so one missing sound does not end the evaluation of
      // the remaining tracks.
      try {
        clip = dynamic_cast<AudioClip*>(LoadAnimationAsset(asset.clipAddress));
      } catch (const std::exception& e) {
        WarnAnimationProblemOnce("audio clip \"" + asset.clipAddress + "\" cannot be loaded: " + e.what());
      }
      if (!clip) return true;  // bound correctly; the missing sound was reported
      source->SetClip(Ref<AudioClip>(clip));
      source->SetLoop(asset.loop);
      source->SetVolume(asset.volume);
      source->SetTime(static_cast<float>(offset));
      source->Play();
      played = true;
    }
  }
  return played;
}

void StopAudioOn(SceneObject& object) {
  for (Component* c : LiveComponentsOf(object)) {
    if (auto* target = dynamic_cast<ITimelineAudioTarget*>(c)) target->StopTimelineAudio();
    else if (auto* source = dynamic_cast<AudioSource*>(c)) source->Stop();
  }
}

void PauseAudioOn(SceneObject& object, bool paused) {
  for (Component* c : LiveComponentsOf(object)) {
    if (auto* target = dynamic_cast<ITimelineAudioTarget*>(c)) {
      target->PauseTimelineAudio(paused);
    } else if (auto* source = dynamic_cast<AudioSource*>(c)) {
      if (paused) source->Pause();
      else source->UnPause();
    }
  }
}

// Particle systems are started and stopped through their bound methods, so the timeline does not
// depend on the renderer's headers.
bool IsParticleSystem(const Component& c) {
  const TypeInfo* type = TypeRegistry::Instance().FindFor(c);
  return type && type->name == "puddle.ParticleSystem";
}

// A component whose type is not registered, or has no such bound method, is skipped without a
// warning.
void CallIfBound(Component& c, const char* method) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  const TypeInfo* type = registry.FindFor(c);
  if (type && type->FindMethod(method)) registry.InvokeMethod(c, method, {});
}

// A controlled effect is often a parent whose children are its particle systems (sparks, a ring, a
// glow): the control track starts and stops every particle system in the object's active hierarchy.
void CallOnParticleSystemsIn(SceneObject& object, const char* method) {
  // The systems are gathered before the first call because a called method may change the
  // hierarchy being walked. Holding references instead of pointers lets the second loop skip a
  // system that has gone in the meantime.
  std::vector<Ref<Component>> systems;
  object.VisitHierarchy(false, [&](const SceneObject& o) {
    for (Component* c : LiveComponentsOf(o))
      if (IsParticleSystem(*c)) systems.emplace_back(c);
    return true;
  });
  for (const Ref<Component>& ref : systems)
    if (Component* c = ref.Get()) CallIfBound(*c, method);
}

}  // namespace

// Looks for the same two kinds of component that PlayAudioOn can drive; a new kind of output has
// to be added in both places.
bool HasTimelineAudioOutput(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (dynamic_cast<ITimelineAudioTarget*>(c.get()) || dynamic_cast<AudioSource*>(c.get())) return true;
  return false;
}

void PlayableDirector::Bind(Binder<PlayableDirector>& b) {
  // Bound as a property so that a loaded value goes through SetPlayableAsset. Writing asset_
  // directly would leave playback_ without the definition.
  b.Property("playableAsset", &PlayableDirector::PlayableAsset, &PlayableDirector::SetPlayableAsset);
  b.Property("extrapolationMode", &PlayableDirector::ExtrapolationMode, &PlayableDirector::SetExtrapolationMode);
  b.Field("playOnAwake", &PlayableDirector::playOnAwake);
  b.Property("unscaledTime", &PlayableDirector::UnscaledTime, &PlayableDirector::SetUnscaledTime);
  b.Field("bindings", &PlayableDirector::bindings_);
  // Play has three overloads; the cast picks the one without arguments.
  b.Method("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play));
  b.Method("PlayFromStart", &PlayableDirector::PlayFromStart);
  b.Method("Stop", &PlayableDirector::Stop);
  b.Method("Pause", &PlayableDirector::Pause);
  b.Method("Resume", &PlayableDirector::Resume);
}

// playback_ is declared before the other members, so they do not exist yet while its constructor
// runs. That constructor may keep the host reference but must not call back through it.
PlayableDirector::PlayableDirector() : playback_(*this) {}
PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::Awake() {
  if (playOnAwake && asset_) Play();
}
void PlayableDirector::OnEnable() { AnimationSystem::Add(*this, AnimationOrder::Timeline); }
// Disabling only ends the per-frame updates. The graph and the play state stay, so a player that
// is enabled again goes on from where it was.
void PlayableDirector::OnDisable() { AnimationSystem::Remove(*this); }
void PlayableDirector::OnDestroy() {
  // The scene is going away: stop audio and children, leave objects alone, tell nobody.
  destroying_ = true;
  // destroying_ must already be set at this point: DestroyGraph, StopRunningClip and OnStopped
  // read it to leave objects' active state alone and to emit nothing.
  playback_.SetDefinition(nullptr);
}

void PlayableDirector::SetPlayableAsset(Ref<TimelineAsset> asset) {
  asset_ = asset;
  TimelineAsset* a = asset_.Get();
  playback_.SetDefinition(a ? a->Definition() : nullptr);
}

void PlayableDirector::Play(Ref<TimelineAsset> asset) {
  SetPlayableAsset(asset);
  playback_.Play();
}

void PlayableDirector::Play(Ref<TimelineAsset> asset, DirectorWrapMode mode) {
  SetPlayableAsset(asset);
  playback_.SetWrapMode(mode);
  playback_.Play();
}

// The flag covers the whole restart. StopRunningClip copies it into each child player's silent_,
// so children stopped on the way do not report a stop.
void PlayableDirector::PlayFromStart() {
  restarting_ = true;
  playback_.Restart();
  restarting_ = false;
}

// The running graph is not touched here. The next EvaluateAt sees the flag, stops clips on the old
// object and then resolves the new one, so several rebinds in a row cost one pass.
void PlayableDirector::SetGenericBinding(const std::string& outputName, Ref<Object> value) {
  SceneObject* object = BoundObjectOf(value.Get());
  if (object) bindings_[outputName] = Ref<SceneObject>(object);
  else bindings_.erase(outputName);
  bindingsChanged_ = true;
}

Ref<SceneObject> PlayableDirector::GetGenericBinding(const std::string& outputName) const {
  auto it = bindings_.find(outputName);
  return it == bindings_.end() ? Ref<SceneObject>() : it->second;
}

const TrackDefinition* PlayableDirector::OutputTrack(int output) const {
  if (output < 0 || output >= OutputCount()) return nullptr;
  return tracks_[static_cast<size_t>(output)].track;
}

// Returns a copy with the output's own receivers first and the global ones after them. Dead
// references are removed from the copy only; the stored lists keep them.
std::vector<Ref<INotificationReceiver>> PlayableDirector::OutputReceivers(int output) const {
  if (output < 0 || output >= OutputCount()) return {};
  std::vector<Ref<INotificationReceiver>> out = tracks_[static_cast<size_t>(output)].receivers;
  for (const auto& r : globalReceivers_) AddUniqueReceiver(out, r);
  std::erase_if(out, [](const Ref<INotificationReceiver>& r) { return !r.IsAlive(); });
  return out;
}

// An index outside the current graph is ignored. The entry lasts until CollectReceivers next
// clears the list, which happens for a new graph and also at the first evaluation after a binding
// change.
void PlayableDirector::AddNotificationReceiver(int output, Ref<INotificationReceiver> receiver) {
  if (output < 0 || output >= OutputCount()) return;
  AddUniqueReceiver(tracks_[static_cast<size_t>(output)].receivers, receiver);
}

void PlayableDirector::AddNotificationReceiver(Ref<INotificationReceiver> receiver) {
  AddUniqueReceiver(globalReceivers_, receiver);
}

// This also drops receivers that CollectReceivers found by itself on the objects; those come back
// the next time it runs.
void PlayableDirector::RemoveNotificationReceiver(Ref<INotificationReceiver> receiver) {
  auto drop = [&](std::vector<Ref<INotificationReceiver>>& list) {
    std::erase_if(list, [&](const Ref<INotificationReceiver>& r) { return r.Id() == receiver.Id(); });
  };
  drop(globalReceivers_);
  for (auto& rt : tracks_) drop(rt.receivers);
}

// Time:: means the engine's clock although this class has a Time() method, because name lookup
// before :: ignores functions.
void PlayableDirector::EvaluateFrame() { playback_.Tick(unscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

// ---- graph ---------------------------------------------------------------------------------

void PlayableDirector::ResolveTrack(TrackRuntime& rt) {
  auto it = bindings_.find(rt.track->name);
  rt.object = it == bindings_.end() ? Ref<SceneObject>() : it->second;
  // A signal track may do without an object, since receivers on the player itself can take its
  // markers. OnMarker warns if a signal really has nowhere to go.
  if (!rt.object && rt.track->type != TrackType::Signal) {
    WarnAnimationProblemOnce("timeline \"" + playback_.Definition()->name + "\" on \"" + Owner().Name() + "\": track \"" +
                             rt.track->name + "\" is not bound");
  }
  // Taken before this graph first evaluates the object, so PostPlayback::Revert can restore it: an
  // object that was inactive here and shown by a clip ends inactive again.
  if (SceneObject* o = rt.object.Get()) rt.initialActive = o->ActiveSelf();
  // Both lists run parallel to the track's clips. Resetting them makes EvaluateAnimationTrack
  // resolve each clip again, as the old bindings belong to the former object.
  rt.clipBindings.assign(rt.track->clips.size(), ClipBinding());
  rt.clipBound.assign(rt.track->clips.size(), false);
}

void PlayableDirector::CollectReceivers(TrackRuntime& rt) {
  rt.receivers.clear();
  CollectReceiversOn(&Owner(), rt.receivers);
  if (rt.track->type == TrackType::Signal) CollectReceiversOn(rt.object.Get(), rt.receivers);
}

void PlayableDirector::BuildGraph() {
  tracks_.clear();
  // Every track is resolved from the current bindings below, so a pending change needs no second
  // pass at the next evaluation.
  bindingsChanged_ = false;
  const auto& def = playback_.Definition();
  if (!def) return;
  for (const TrackDefinition& track : def->tracks) {
    TrackRuntime rt;
    // The record points into the definition's track list, so tracks must not be added to or
    // removed from that list while the graph exists.
    rt.track = &track;
    ResolveTrack(rt);
    CollectReceivers(rt);
    tracks_.push_back(std::move(rt));
  }
}

void PlayableDirector::StopRunningClip(TrackRuntime& rt) {
  if (rt.runningClip < 0) return;
  const TimelineClip& clip = rt.track->clips[static_cast<size_t>(rt.runningClip)];
  // Cleared before anything outside is called, so a callback that stops this player again finds no
  // running clip and does not stop it twice.
  rt.runningClip = -1;
  SceneObject* o = rt.object.Get();
  if (!o) return;
  if (rt.track->type == TrackType::Audio) {
    StopAudioOn(*o);
  } else if (rt.track->type == TrackType::Control) {
    for (Component* c : LiveComponentsOf(*o)) {
      // The player may sit on the very object its control track drives; without this test it would
      // stop itself.
      if (c == this) continue;
      if (auto* d = dynamic_cast<PlayableDirector*>(c)) {
        // A restart plays the child again from its start at the next frame; its own stop is no news.
        d->silent_ = restarting_;
        d->Stop();
        d->silent_ = false;
      }
      if (auto* ctl = dynamic_cast<ITimelineControllable*>(c)) ctl->OnControlStop();
    }
    // Has to come before the object is deactivated below: only the active hierarchy is searched,
    // and a hidden object's particle systems would not be found.
    CallOnParticleSystemsIn(*o, "Stop");
    // The controlled object is shown only while its clip runs (not touched while the scene goes away).
    auto* asset = dynamic_cast<const ControlPlayableAsset*>(clip.asset.get());
    if (asset && asset->activate && !destroying_ && o->ActiveSelf()) o->SetActive(false);
  }
}

void PlayableDirector::DestroyGraph(bool finalTeardown) {
  for (TrackRuntime& rt : tracks_) {
    StopRunningClip(rt);
    // Clips are stopped in every teardown, but the post-playback state is applied only in a final
    // one, so a rebuild does not make objects flicker between states.
    if (destroying_ || !finalTeardown || rt.track->type != TrackType::Activation) continue;
    SceneObject* o = rt.object.Get();
    if (!o) continue;
    switch (rt.track->postPlayback) {
      case PostPlayback::LeaveAsIs: break;
      case PostPlayback::Active: o->SetActive(true); break;
      case PostPlayback::Inactive: o->SetActive(false); break;
      case PostPlayback::Revert: o->SetActive(rt.initialActive); break;
    }
  }
  tracks_.clear();
}

void PlayableDirector::EvaluateAnimationTrack(TrackRuntime& rt, double time) {
  const TimelineClip* clip = LatestStartedClip(*rt.track, time);
  SceneObject* o = rt.object.Get();
  if (!clip || !o) return;
  // The clip pointer comes from this same vector, so the distance from its start is the clip's
  // index in clipBindings and clipBound.
  const size_t index = static_cast<size_t>(clip - rt.track->clips.data());
  auto* asset = dynamic_cast<const AnimationPlayableAsset*>(clip->asset.get());
  if (!asset || !asset->clip) {
    WarnAnimationProblemOnce("timeline \"" + playback_.Definition()->name + "\": track \"" + rt.track->name + "\" clip \"" +
                             clip->displayName + "\" has no animation clip" +
                             (asset ? " \"" + asset->clipAddress + "\"" : std::string()));
    return;
  }
  if (!rt.clipBound[index]) {
    std::vector<std::string> problems;
    rt.clipBindings[index] = ClipBinding::Resolve(*o, *asset->clip, LoadAnimationAsset, problems);
    for (const std::string& p : problems) WarnAnimationProblemOnce(p);
    rt.clipBound[index] = true;
  }
  // Capping at the clip's end holds its last pose until another clip starts. For a clip from 2 to
  // 5 at speed 2, time 4 gives local time 4, and time 9 is capped to 5 and gives 6.
  const double local = (std::min(time, clip->End()) - clip->start) * asset->speed;
  rt.clipBindings[index].Apply(*asset->clip, asset->clip->SampleTime(local), touched_);
}

void PlayableDirector::EvaluateRunningClipTrack(TrackRuntime& rt, double time) {
  // Clips are sorted by start and the scan does not stop at a match, so the latest started one
  // wins an overlap: with clips 0 to 4 and 3 to 6, time 3.5 selects the second. The end is
  // exclusive.
  int running = -1;
  for (size_t i = 0; i < rt.track->clips.size(); ++i) {
    const TimelineClip& c = rt.track->clips[i];
    if (time >= c.start && time < c.End()) running = static_cast<int>(i);
  }
  // Evaluating a paused player shows poses but starts no sound or child.
  if (playback_.State() != PlayState::Playing) running = rt.runningClip >= 0 ? running : -1;
  // Keeps a sound or child from being started anew every frame. A jump within the same clip ends
  // here too and does not move the sound.
  if (running == rt.runningClip) return;
  StopRunningClip(rt);
  if (running < 0) return;
  // Recorded even when the object is missing, so the start is not tried again each frame, and
  // before any callback, so a stop from inside one can find the clip.
  rt.runningClip = running;
  SceneObject* o = rt.object.Get();
  if (!o) return;
  const TimelineClip& clip = rt.track->clips[static_cast<size_t>(running)];
  const double offset = time - clip.start;
  if (rt.track->type == TrackType::Audio) {
    auto* asset = dynamic_cast<const AudioPlayableAsset*>(clip.asset.get());
    if (asset && !PlayAudioOn(*o, *asset, offset))
      WarnAnimationProblemOnce("timeline \"" + playback_.Definition()->name + "\": track \"" + rt.track->name +
                               "\" is bound to \"" + o->Name() + "\", which has no audio source");
  } else {
    auto* asset = dynamic_cast<const ControlPlayableAsset*>(clip.asset.get());
    // The object is activated first because the particle search at the end covers only active
    // objects.
    if (asset && asset->activate && !o->ActiveSelf()) o->SetActive(true);
    for (Component* c : LiveComponentsOf(*o)) {
      if (c == this) continue;
      if (auto* d = dynamic_cast<PlayableDirector*>(c)) {
        d->Play();
        if (offset > 0) d->SetTime(offset);
      }
      if (auto* ctl = dynamic_cast<ITimelineControllable*>(c)) ctl->OnControlPlay();
    }
    CallOnParticleSystemsIn(*o, "Play");
  }
}

void PlayableDirector::EvaluateAt(double time) {
  if (bindingsChanged_) {
    // Lowered before the loop, so a rebind made by a callback during it raises the flag again and
    // is handled at the next evaluation.
    bindingsChanged_ = false;
    for (TrackRuntime& rt : tracks_) {
      // Must precede ResolveTrack, which replaces rt.object; afterwards the old object could no
      // longer be reached to stop its sound or children.
      StopRunningClip(rt);
      ResolveTrack(rt);
      CollectReceivers(rt);
    }
  }
  const double duration = playback_.Duration();
  for (TrackRuntime& rt : tracks_) {
    if (rt.track->muted) continue;
    switch (rt.track->type) {
      case TrackType::Activation: {
        SceneObject* o = rt.object.Get();
        if (!o) break;
        bool shown = false;
        // One shown clip is enough. A track with no clips leaves this false and so hides its
        // object.
        for (const TimelineClip& c : rt.track->clips) shown = shown || IsActivationClipShown(c, time, duration);
        if (o->ActiveSelf() != shown) o->SetActive(shown);
        break;
      }
      case TrackType::Animation: EvaluateAnimationTrack(rt, time); break;
      case TrackType::Audio:
      case TrackType::Control: EvaluateRunningClipTrack(rt, time); break;
      case TrackType::Signal: break;
    }
  }
  NotifyAnimatedComponents(touched_);
}

void PlayableDirector::OnMarker(size_t track, const SignalMarker& marker) {
  if (track >= tracks_.size()) return;
  const std::shared_ptr<TimelineDefinition> keep = playback_.Definition();  // `marker` lives in it
  // Copy what the handlers may invalidate (they can stop or rebuild this player).
  const TrackDefinition* def = tracks_[track].track;
  const Ref<SceneObject> receiverObject = tracks_[track].object;
  std::vector<Ref<INotificationReceiver>> receivers = OutputReceivers(static_cast<int>(track));
  if (SceneObject* o = receiverObject.Get()) {
    // The bound object's methods are called before the receivers. The warning needs both to come
    // up empty: no method invoked and no receiver present.
    if (InvokeBoundMethod(*o, marker.method, marker.argument) == 0 && receivers.empty())
      WarnAnimationProblemOnce("timeline \"" + playback_.Definition()->name + "\": signal \"" + marker.method +
                               "\" reaches no bound method on \"" + o->Name() + "\"");
  } else if (receivers.empty()) {
    WarnAnimationProblemOnce("timeline \"" + playback_.Definition()->name + "\": signal track \"" + def->name +
                             "\" is not bound, signal \"" + marker.method + "\" is lost");
  }
  // A handler may destroy this player, so the reference is tested before each further receiver and
  // the rest are skipped once it is gone.
  Ref<PlayableDirector> self(this);
  for (const auto& r : receivers) {
    INotificationReceiver* receiver = r.Get();
    if (!receiver || !self) continue;
    try {
      receiver->OnNotify(*this, *def, marker);
    } catch (const std::exception& e) {
      Log::Error("marker \"" + marker.method + "\" receiver failed: " + e.what());
    }
  }
}

// Only audio tracks with a started clip follow the play state. Control tracks are passed over, so
// pausing here does not pause child players.
void PlayableDirector::OnPlayStateChanged(PlayState state) {
  for (TrackRuntime& rt : tracks_) {
    if (rt.track->type != TrackType::Audio || rt.runningClip < 0) continue;
    if (SceneObject* o = rt.object.Get()) PauseAudioOn(*o, state != PlayState::Playing);
  }
}

// silent_ is set from outside, by a parent player that stops this one while it restarts.
void PlayableDirector::OnStopped() {
  if (destroying_ || silent_) return;
  stopped_.OnNext(Ref<PlayableDirector>(this));
}

}  // namespace puddle
