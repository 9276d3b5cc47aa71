/*
 * Walks the tracks once, looks up each output name in the bindings, then branches on the track
 * type and gathers readable lines in one vector. A finding skips at most its own clip or track, so
 * one run reports problems across the whole timeline; an empty result means these checks found
 * nothing. Muted tracks are checked like the others.
 */
#include "engine/timeline/TimelineLint.hpp"

#include "engine/anim/AnimationLint.hpp"
#include "engine/anim/ClipBinding.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/timeline/TimelineReceivers.hpp"

namespace puddle {

std::vector<std::string> LintTimeline(const TimelineDefinition& timeline, const std::map<std::string, SceneObject*>& bindings) {
  std::vector<std::string> problems;
  const std::string where = "timeline \"" + timeline.name + "\"";
  for (const TrackDefinition& track : timeline.tracks) {
    const std::string whereTrack = where + " track \"" + track.name + "\": ";
    auto it = bindings.find(track.name);
    // A name missing from the map and a name mapped to null are reported alike; the later checks
    // dereference the object.
    SceneObject* bound = it == bindings.end() ? nullptr : it->second;
    if (!bound) {
      problems.push_back(whereTrack + "no object is bound to this output");
      continue;
    }
    switch (track.type) {
      case TrackType::Animation:
        for (const TimelineClip& clip : track.clips) {
          auto* asset = dynamic_cast<const AnimationPlayableAsset*>(clip.asset.get());
          // The cast gives null for an absent asset or one of another type; only an asset whose
          // clip stayed null can name its address in the message.
          if (!asset || !asset->clip) {
            problems.push_back(whereTrack + "clip \"" + clip.displayName + "\" has no animation clip" +
                               (asset ? " (\"" + asset->clipAddress + "\" does not exist)" : std::string()));
            continue;
          }
          std::vector<std::string> clipProblems;
          ClipBinding::Resolve(*bound, *asset->clip, LoadAnimationAsset, clipProblems);
          for (const std::string& p : clipProblems) problems.push_back(whereTrack + p);
        }
        break;
      case TrackType::Signal:
        for (const SignalMarker& m : track.markers)
          if (!SomeComponentBinds(*bound, m.method))
            problems.push_back(whereTrack + "signal \"" + m.method + "\" names a method no component of \"" + bound->Name() +
                               "\" binds");
        break;
      case TrackType::Audio: {
        if (!HasTimelineAudioOutput(*bound)) problems.push_back(whereTrack + "\"" + bound->Name() + "\" has no audio source");
        for (const TimelineClip& clip : track.clips) {
          auto* asset = dynamic_cast<const AudioPlayableAsset*>(clip.asset.get());
          // Without a current catalog the address cannot be looked up, so it goes unreported.
          if (asset && Catalog::HasCurrent() && !Catalog::Current().Contains(asset->clipAddress))
            problems.push_back(whereTrack + "audio clip \"" + asset->clipAddress + "\" does not exist");
        }
        break;
      }
      case TrackType::Activation:
      case TrackType::Control: break;
    }
  }
  return problems;
}

}  // namespace puddle
