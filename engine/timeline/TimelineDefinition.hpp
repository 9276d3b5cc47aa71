#pragma once
// Timeline data (`*.timeline.json`): a duration and tracks, each with an output name that the
// player binds to a scene object, and clips (a time range, a display name and an asset with
// parameters) or markers (signals).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.hpp"

namespace puddle {

enum class TrackType { Activation, Animation, Signal, Audio, Control };
const char* TrackTypeName(TrackType type);

// The asset of a timeline clip. Code may adjust its parameters before playing
// (all players of the timeline see the change, as they share the asset).
class PlayableAsset {
 public:
  virtual ~PlayableAsset() = default;
  virtual const char* TypeName() const = 0;
};

class ActivationPlayableAsset final : public PlayableAsset {
 public:
  const char* TypeName() const override { return "ActivationPlayableAsset"; }
};

class AnimationPlayableAsset final : public PlayableAsset {
 public:
  const char* TypeName() const override { return "AnimationPlayableAsset"; }
  std::string clipAddress;
  std::shared_ptr<const AnimationClip> clip;  // resolved by the loader; null when missing
  float speed = 1;
};

class AudioPlayableAsset final : public PlayableAsset {
 public:
  const char* TypeName() const override { return "AudioPlayableAsset"; }
  std::string clipAddress;  // an audio clip address, resolved by the audio output
  float volume = 1;
  bool loop = false;
};

// Starts the bound object's own timelines (and whatever else the object plays, such as particles)
// while the clip runs.
class ControlPlayableAsset final : public PlayableAsset {
 public:
  const char* TypeName() const override { return "ControlPlayableAsset"; }
  bool activate = true;  // the bound object is active only during the clip
};

struct TimelineClip {
  double start = 0;
  double duration = 0;
  std::string displayName;
  std::shared_ptr<PlayableAsset> asset;
  double End() const { return start + duration; }
};

struct SignalMarker {
  double time = 0;
  std::string method;        // bound method called on the receiver's components
  EventArgument argument;    // none, or one int, float or string
  bool retroactive = false;  // fires when the player jumps past it (SetTime)
  bool emitOnce = false;     // in loop mode, only on the first pass
};

// What an activation track leaves behind when its graph is torn down.
enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TrackDefinition {
  TrackType type = TrackType::Activation;
  std::string name;  // the output name bindings refer to
  bool muted = false;
  PostPlayback postPlayback = PostPlayback::LeaveAsIs;
  std::vector<TimelineClip> clips;    // sorted by start
  std::vector<SignalMarker> markers;  // sorted by time
};

struct TimelineDefinition {
  std::string name;
  double duration = 0;
  std::vector<TrackDefinition> tracks;

  const TrackDefinition* FindTrack(const std::string& outputName) const;
  TrackDefinition* FindTrack(const std::string& outputName);  // to adjust clip assets before playing
};

// Reads a timeline document (`*.timeline.json`):
//   {"duration": 3.0,                                    (defaults to the end of the last clip or marker)
//    "tracks": [
//      {"type": "activation", "name": "Sparkle", "postPlayback": "inactive",   (leaveAsIs|active|inactive|revert)
//       "clips": [{"start": 1, "duration": 1, "displayName": "Shine"}]},
//      {"type": "animation", "name": "Slime", "clips": [{"start": 0, "duration": 1, "asset": {"clip": "AnimHop", "speed": 1}}]},
//      {"type": "audio", "name": "Sound", "clips": [{"start": 1, "duration": 0.8, "asset": {"clip": "Bell/C5", "volume": 0.8, "loop": false}}]},
//      {"type": "control", "name": "Child", "clips": [{"start": 0, "duration": 2, "asset": {"activate": true}}]},
//      {"type": "signal", "name": "Receiver", "muted": false,
//       "markers": [{"time": 1, "method": "DispatchEnableTap", "intParameter": 0, "retroactive": false, "emitOnce": false}]}]}
// Clip addresses are kept, not resolved. Throws AnimationContentException naming the timeline and the entry.
TimelineDefinition ParseTimelineDefinition(const nlohmann::json& doc, const std::string& name);

// An activation clip shows its object from its start up to (not including) its end, except that a
// clip ending at the timeline's end stays shown on the held last frame.
bool IsActivationClipShown(const TimelineClip& clip, double time, double timelineDuration);

// The clip of a track that rules `time`: the last one that has started (earlier clips hold their end).
const TimelineClip* LatestStartedClip(const TrackDefinition& track, double time);

}  // namespace puddle
