#pragma once
// Interfaces through which a timeline reaches what it drives besides bound methods:
// notification receivers hear every marker, audio targets play audio tracks, controllables
// start and stop with control tracks (particles and the like).
#include <string>

#include "engine/timeline/TimelineDefinition.hpp"

namespace puddle {

class PlayableDirector;

// Components on the player's own object, on a track's bound object, or registered with the
// player hear every marker the player passes.
class INotificationReceiver {
 public:
  virtual ~INotificationReceiver() = default;
  virtual void OnNotify(PlayableDirector& origin, const TrackDefinition& track, const SignalMarker& marker) = 0;
};

// An audio source component that an audio track can drive.
class ITimelineAudioTarget {
 public:
  virtual ~ITimelineAudioTarget() = default;
  // Start `clipAddress` `offset` seconds in; a later call replaces what plays.
  virtual void PlayTimelineAudio(const std::string& clipAddress, float volume, bool loop, double offset) = 0;
  virtual void StopTimelineAudio() = 0;
  virtual void PauseTimelineAudio(bool paused) = 0;
};

// Something a control track starts at its clip's start and stops at its end.
class ITimelineControllable {
 public:
  virtual ~ITimelineControllable() = default;
  virtual void OnControlPlay() = 0;
  virtual void OnControlStop() = 0;
};

}  // namespace puddle
