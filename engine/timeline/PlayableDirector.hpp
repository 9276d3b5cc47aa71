#pragma once
// The timeline player component. Tracks are bound to scene objects by output name (in the scene
// document's "bindings" or with SetGenericBinding); the player evaluates them every frame in the
// Animation phase and calls the bound methods its signals name on the bound receivers.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/ClipBinding.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Enum.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/TimelineAsset.hpp"
#include "engine/timeline/TimelinePlayback.hpp"
#include "engine/timeline/TimelineReceivers.hpp"

namespace puddle {

// True when an audio track bound to `object` can play there (an audio source or ITimelineAudioTarget).
bool HasTimelineAudioOutput(const SceneObject& object);

class PlayableDirector final : public Component, public AnimationEvaluated, private TimelinePlaybackHost {
 public:
  static constexpr const char* kTypeName = "puddle.PlayableDirector";
  static void Bind(Binder<PlayableDirector>& b);
  PlayableDirector();
  ~PlayableDirector() override;

  Ref<TimelineAsset> PlayableAsset() const { return asset_; }
  // Replacing the timeline tears down the current graph; the player is paused at time 0.
  void SetPlayableAsset(Ref<TimelineAsset> asset);
  DirectorWrapMode ExtrapolationMode() const { return playback_.WrapMode(); }
  void SetExtrapolationMode(DirectorWrapMode mode) { playback_.SetWrapMode(mode); }
  bool playOnAwake = false;
  bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  void Play() { playback_.Play(); }
  void Play(Ref<TimelineAsset> asset);
  void Play(Ref<TimelineAsset> asset, DirectorWrapMode mode);
  // Plays from the start whatever the player was doing and reports no stop: a playing or paused
  // player goes back to time 0, the sounds and children its clips had started start again, markers
  // at 0 fire again. Play() continues a playing timeline where it is (also one whose object was
  // deactivated halfway), so "deactivate every player, activate X and play it" wants this instead.
  void PlayFromStart();
  void Stop() { playback_.Stop(); }
  void Pause() { playback_.Pause(); }
  void Resume() { playback_.Resume(); }
  double Time() const { return playback_.Time(); }
  void SetTime(double time) { playback_.SetTime(time); }
  double Duration() const { return playback_.Duration(); }
  PlayState State() const { return playback_.State(); }
  bool IsGraphValid() const { return playback_.IsGraphValid(); }
  void Evaluate() { playback_.Evaluate(); }
  void RebuildGraph() { playback_.RebuildGraph(); }

  // Binds a track by its output name to a scene object (a component binds its object).
  void SetGenericBinding(const std::string& outputName, Ref<Object> value);
  Ref<SceneObject> GetGenericBinding(const std::string& outputName) const;

  // Emits when the player stops (Stop, or the end in wrap mode none).
  Observable<Ref<PlayableDirector>> StoppedAsObservable() const { return stopped_.AsObservable(); }

  // The outputs of the current graph (one per track) and their marker receivers.
  int OutputCount() const { return static_cast<int>(tracks_.size()); }
  const TrackDefinition* OutputTrack(int output) const;
  std::vector<Ref<INotificationReceiver>> OutputReceivers(int output) const;
  // Registers a receiver on one output of the current graph (gone with the graph).
  void AddNotificationReceiver(int output, Ref<INotificationReceiver> receiver);
  // Registers a receiver for every output of this and every later graph.
  void AddNotificationReceiver(Ref<INotificationReceiver> receiver);
  void RemoveNotificationReceiver(Ref<INotificationReceiver> receiver);

  void EvaluateFrame() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct TrackRuntime {
    const TrackDefinition* track = nullptr;
    Ref<SceneObject> object;
    bool initialActive = false;
    int runningClip = -1;                   // audio and control tracks: the clip now started
    std::vector<ClipBinding> clipBindings;  // animation tracks, per clip, resolved on first use
    std::vector<bool> clipBound;
    std::vector<Ref<INotificationReceiver>> receivers;
  };

  void BuildGraph() override;
  void DestroyGraph(bool finalTeardown) override;
  void EvaluateAt(double time) override;
  void OnMarker(size_t track, const SignalMarker& marker) override;
  void OnPlayStateChanged(PlayState state) override;
  void OnStopped() override;

  void ResolveTrack(TrackRuntime& rt);
  void CollectReceivers(TrackRuntime& rt);
  void EvaluateAnimationTrack(TrackRuntime& rt, double time);
  void EvaluateRunningClipTrack(TrackRuntime& rt, double time);
  void StopRunningClip(TrackRuntime& rt);

  TimelinePlayback playback_;
  Ref<TimelineAsset> asset_;
  bool unscaledTime_ = false;
  bool destroying_ = false;
  bool restarting_ = false;  // PlayFromStart is tearing the graph down: children stop silently
  bool silent_ = false;      // a stop that nobody is told about
  bool bindingsChanged_ = false;
  std::map<std::string, Ref<SceneObject>> bindings_;
  std::vector<TrackRuntime> tracks_;
  std::vector<Ref<INotificationReceiver>> globalReceivers_;
  Subject<Ref<PlayableDirector>> stopped_;
  std::vector<Ref<Component>> touched_;
};

}  // namespace puddle
