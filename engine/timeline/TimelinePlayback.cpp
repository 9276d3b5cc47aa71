/*
 * Moves one clock and tells the host what to do with it. Tick advances the time, has the host
 * evaluate it, then fires the markers passed, so a handler sees the tracks already at the new
 * time. Host callbacks may call back into the player: clock resets bump epoch_, and Tick and
 * FireMarkers compare it after a callback to drop the rest of a stale frame. Building the graph
 * also collects the markers, so a change to a track's muting counts from the next build.
 */
#include "engine/timeline/TimelinePlayback.hpp"

#include <algorithm>
#include <cmath>

namespace puddle {

void TimelinePlayback::SetDefinition(std::shared_ptr<TimelineDefinition> definition) {
  // The flag drops before the host call, so a nested call does not tear the graph down twice; the
  // old definition is still in place during the teardown.
  if (graphValid_) {
    graphValid_ = false;
    host_.DestroyGraph(true);
  }
  definition_ = std::move(definition);
  state_ = PlayState::Paused;
  time_ = 0;
  wraps_ = 0;
  // Both lists point into the old definition's markers.
  markers_.clear();
  retroactivePending_.clear();
  ++epoch_;
}

void TimelinePlayback::Build() {
  CollectMarkers();
  graphValid_ = true;
  host_.BuildGraph();
}

void TimelinePlayback::CollectMarkers() {
  markers_.clear();
  if (!definition_) return;
  for (size_t t = 0; t < definition_->tracks.size(); ++t) {
    const TrackDefinition& track = definition_->tracks[t];
    if (track.muted) continue;
    for (const SignalMarker& m : track.markers) markers_.push_back({m.time, t, &m});
  }
  // Stable, so markers at equal times fire in track order; FireMarkers relies on the sorting to
  // stop early.
  std::stable_sort(markers_.begin(), markers_.end(), [](const MarkerRef& a, const MarkerRef& b) { return a.time < b.time; });
}

void TimelinePlayback::Play() {
  if (!definition_) return;
  if (!graphValid_) Build();
  const double duration = Duration();
  const bool atEnd = time_ >= duration;
  if (state_ == PlayState::Playing && !(wrapMode_ == DirectorWrapMode::Hold && atEnd)) return;
  if (atEnd && wrapMode_ != DirectorWrapMode::Loop) time_ = 0;
  // Only a start at 0 includes its own time; continuing from 1.5 leaves the flag alone, so a
  // marker already fired at 1.5 stays quiet.
  if (time_ == 0) {
    wraps_ = 0;
    includeFromNext_ = true;
  }
  ++epoch_;
  const bool changed = state_ != PlayState::Playing;
  state_ = PlayState::Playing;
  if (changed) host_.OnPlayStateChanged(state_);
}

void TimelinePlayback::Restart() {
  if (!definition_) return;
  if (graphValid_) {
    graphValid_ = false;
    host_.DestroyGraph(false);  // activation tracks keep their objects until time 0 is evaluated
  }
  time_ = 0;
  wraps_ = 0;
  retroactivePending_.clear();
  includeFromNext_ = true;
  ++epoch_;
  Build();
  const bool changed = state_ != PlayState::Playing;
  state_ = PlayState::Playing;
  if (changed) host_.OnPlayStateChanged(state_);
}

void TimelinePlayback::Stop() {
  // Read before the reset below; a second Stop finds both false and reports nothing.
  const bool wasRunning = graphValid_ || state_ == PlayState::Playing;
  const bool wasPlaying = state_ == PlayState::Playing;
  state_ = PlayState::Paused;
  time_ = 0;
  wraps_ = 0;
  retroactivePending_.clear();
  ++epoch_;
  if (graphValid_) {
    graphValid_ = false;
    host_.DestroyGraph(true);
  }
  if (wasPlaying) host_.OnPlayStateChanged(state_);
  if (wasRunning) host_.OnStopped();
}

// Leaves epoch_ alone, so the markers left in the current frame still fire.
void TimelinePlayback::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  host_.OnPlayStateChanged(state_);
}

void TimelinePlayback::Resume() {
  if (!graphValid_) {
    Play();
    return;
  }
  if (state_ == PlayState::Playing) return;
  state_ = PlayState::Playing;
  host_.OnPlayStateChanged(state_);
}

void TimelinePlayback::SetTime(double time) {
  if (!(time >= 0)) time = 0;  // also NaN
  if (time > 1e9) time = 1e9;  // a loop still wraps it; nothing plays for thirty years
  if (graphValid_ && time > time_) {
    // Both ends are excluded: jumping from 1 to 3 queues a marker at 2, while one at 3 fires
    // through includeFromNext_.
    for (const MarkerRef& m : markers_)
      if (m.marker->retroactive && m.time > time_ && m.time < time) retroactivePending_.push_back(m.marker);
  }
  time_ = time;
  wraps_ = 0;
  includeFromNext_ = true;
  ++epoch_;
}

void TimelinePlayback::Evaluate() {
  if (!definition_) return;
  if (!graphValid_) Build();
  host_.EvaluateAt(std::min(time_, Duration()));
}

void TimelinePlayback::RebuildGraph() {
  if (!definition_) return;
  if (graphValid_) {
    graphValid_ = false;
    host_.DestroyGraph(false);
  }
  Build();
}

bool TimelinePlayback::FireMarkers(double from, double to, bool includeFrom, bool loop) {
  if (markers_.empty()) return true;
  const uint64_t epoch = epoch_;
  // Open at the start unless includeFrom is set, so a marker at 1.0 fires in the frame 0.9 to 1.0
  // and not again in 1.0 to 1.1.
  auto inWindow = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
  const double duration = Duration();
  // Handlers may add tracks' receivers, stop or restart this player; copy what we walk.
  const std::vector<MarkerRef> markers = markers_;
  if (!loop || duration <= 0) {
    for (const MarkerRef& m : markers) {
      if (m.time > to) break;
      if (!inWindow(m.time)) continue;
      host_.OnMarker(m.track, *m.marker);
      if (epoch != epoch_ || !graphValid_) return false;
    }
    return true;
  }
  constexpr int64_t kMaxPasses = 1000;
  if (!(to / duration < 1e15)) return true;  // absurd times would overflow the pass count
  int64_t first = static_cast<int64_t>(std::floor(from / duration));
  const int64_t last = static_cast<int64_t>(std::floor(to / duration));
  if (last - first > kMaxPasses) first = last - kMaxPasses;
  // With duration 2, a window from 1.5 to 4.5 covers passes 0 to 2, and a marker at 0.25 fires at
  // 2.25 and 4.25.
  for (int64_t k = first; k <= last; ++k) {
    const double base = static_cast<double>(k) * duration;
    for (const MarkerRef& m : markers) {
      const double t = base + m.time;
      if (t > to) break;
      if (!inWindow(t) || (m.marker->emitOnce && k > 0)) continue;
      host_.OnMarker(m.track, *m.marker);
      if (epoch != epoch_ || !graphValid_) return false;
    }
  }
  return true;
}

void TimelinePlayback::Tick(double deltaTime) {
  if (!graphValid_ || state_ != PlayState::Playing || !definition_) return;
  if (!(deltaTime >= 0)) deltaTime = 0;
  const uint64_t epoch = epoch_;
  const double duration = Duration();

  if (!retroactivePending_.empty()) {
    // Moved out first, so a handler that jumps can queue new markers during the walk.
    const auto pending = std::move(retroactivePending_);
    retroactivePending_.clear();
    for (const SignalMarker* m : pending) {
      for (size_t t = 0; t < definition_->tracks.size(); ++t)
        for (const SignalMarker& own : definition_->tracks[t].markers)
          if (&own == m) host_.OnMarker(t, own);
      if (epoch != epoch_ || !graphValid_) return;
    }
  }

  const bool includeFrom = includeFromNext_;
  includeFromNext_ = false;
  const double from = time_;
  const double to = includeFrom ? time_ : time_ + deltaTime;

  switch (wrapMode_) {
    case DirectorWrapMode::Hold: {
      const double end = std::min(to, duration);
      time_ = std::max(end, std::min(from, duration));
      host_.EvaluateAt(time_);
      if (epoch != epoch_) return;
      // A jump past the end fires nothing here; a held frame has the empty window from duration to
      // duration, so end markers do not repeat.
      if (from <= duration) FireMarkers(from, end, includeFrom, false);
      return;
    }
    case DirectorWrapMode::None: {
      const bool ends = to >= duration;
      time_ = std::min(to, duration);
      host_.EvaluateAt(time_);
      if (epoch != epoch_) return;
      // A last marker's handler that restarts the player makes this false, which keeps Stop from
      // undoing the restart.
      if (!FireMarkers(from, time_, includeFrom, false)) return;
      if (ends) Stop();
      return;
    }
    case DirectorWrapMode::Loop: {
      if (duration <= 0) {
        time_ = 0;
        host_.EvaluateAt(0);
        if (epoch != epoch_) return;
        if (includeFrom) FireMarkers(0, 0, true, false);
        return;
      }
      // Unwrapped time keeps windows continuous across the seam: duration 2, wraps_ 1, time 1.5
      // and a step of 1 give 3.5 to 4.5, so a marker at 0 fires as 4.0, wraps_ becomes 2 and time_
      // 0.5.
      const double base = static_cast<double>(wraps_) * duration;
      const double unwrappedFrom = base + from;
      const double unwrappedTo = base + to;
      if (!(unwrappedTo / duration < 1e15)) {  // runaway clock: start the pass count over
        wraps_ = 0;
        time_ = std::fmod(to, duration);
        host_.EvaluateAt(time_);
        return;
      }
      const auto passes = static_cast<int64_t>(std::floor(unwrappedTo / duration));
      wraps_ = passes;
      time_ = unwrappedTo - static_cast<double>(passes) * duration;
      host_.EvaluateAt(time_);
      if (epoch != epoch_) return;
      FireMarkers(unwrappedFrom, unwrappedTo, includeFrom, true);
      return;
    }
  }
}

}  // namespace puddle
