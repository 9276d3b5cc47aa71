#pragma once
// The clock and play state of one timeline player: wrap modes, play/pause/stop, time jumps and
// the signal markers a frame passes. What the tracks do at a time is the host's business, so this
// runs (and is tested) without scene objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Enum.hpp"
#include "engine/timeline/TimelineDefinition.hpp"

namespace puddle {

// What happens at the end: hold the last frame (still playing), loop, or stop and tear the graph down.
PUDDLE_ENUM(DirectorWrapMode, Hold, Loop, None)
PUDDLE_ENUM(PlayState, Paused, Playing)

class TimelinePlaybackHost {
 public:
  virtual ~TimelinePlaybackHost() = default;
  virtual void BuildGraph() = 0;  // resolve the tracks' bindings
  // Tear down what the graph did; `finalTeardown` is false for a rebuild (activation tracks then keep
  // their objects as they are instead of applying their post-playback state).
  virtual void DestroyGraph(bool finalTeardown) = 0;
  virtual void EvaluateAt(double time) = 0;  // apply every track's state at `time`
  virtual void OnMarker(size_t track, const SignalMarker& marker) = 0;
  virtual void OnPlayStateChanged(PlayState /*state*/) {}
  virtual void OnStopped() = 0;
};

class TimelinePlayback {
 public:
  explicit TimelinePlayback(TimelinePlaybackHost& host) : host_(host) {}

  // A new timeline tears down the old graph; the player is paused at time 0.
  void SetDefinition(std::shared_ptr<TimelineDefinition> definition);
  const std::shared_ptr<TimelineDefinition>& Definition() const { return definition_; }
  void SetWrapMode(DirectorWrapMode mode) { wrapMode_ = mode; }
  DirectorWrapMode WrapMode() const { return wrapMode_; }

  // Builds the graph when needed and plays from the current time; a held timeline that has
  // reached its end starts again from 0. Without a timeline it does nothing.
  void Play();
  // Plays from time 0 whatever the player was doing, without reporting a stop: a running graph is
  // rebuilt (its running clips end and start again), markers at 0 fire again.
  void Restart();
  // Tears the graph down, pauses at time 0 and reports the stop (once, if anything was running).
  void Stop();
  void Pause();
  void Resume();

  // Jumps (no markers fire in between, except retroactive ones); the next frame evaluates there.
  // Setting the duration winds the timeline up: it ends with the next frame.
  void SetTime(double time);
  double Time() const { return time_; }
  double Duration() const { return definition_ ? definition_->duration : 0.0; }
  PlayState State() const { return state_; }
  bool IsGraphValid() const { return graphValid_; }

  void Evaluate();      // applies the current time at once (builds the graph if needed), no markers
  void RebuildGraph();  // re-resolves bindings; time and play state stay

  // One frame: advances a playing timeline by `deltaTime`, applies the tracks, fires the markers
  // passed (in time order, across tracks), and handles the end by the wrap mode. The first frame
  // after a start or a jump does not advance; it shows that time and fires markers exactly there.
  void Tick(double deltaTime);

 private:
  struct MarkerRef {
    double time;
    size_t track;
    const SignalMarker* marker;
  };
  void Build();
  void CollectMarkers();
  // Fires markers in the unwrapped window; returns false when a marker handler changed the player.
  bool FireMarkers(double from, double to, bool includeFrom, bool loop);

  TimelinePlaybackHost& host_;
  std::shared_ptr<TimelineDefinition> definition_;
  DirectorWrapMode wrapMode_ = DirectorWrapMode::Hold;
  PlayState state_ = PlayState::Paused;
  bool graphValid_ = false;
  double time_ = 0;
  int64_t wraps_ = 0;  // loop passes completed since the play started
  bool includeFromNext_ = false;
  std::vector<MarkerRef> markers_;
  std::vector<const SignalMarker*> retroactivePending_;
  uint64_t epoch_ = 0;  // changes whenever the clock is reset from outside Tick
};

}  // namespace puddle
