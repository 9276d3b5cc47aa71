/*
 * Turns a timeline's JSON document into the definition that players evaluate, and answers time
 * questions about its clips. Parsing goes from document to track to clip or marker, and the first
 * error ends it through Fail with a text saying where it happened. Clips and markers leave the
 * parser sorted by time and track names are unique; the lookups here and the players rely on both.
 */
#include "engine/timeline/TimelineDefinition.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.hpp"
#include "engine/content/JsonText.hpp"

namespace puddle {

using anim_json::Fail;

// The parser compares against these same names, so they are the document's spelling of the types
// and changing one breaks existing timelines.
const char* TrackTypeName(TrackType type) {
  switch (type) {
    case TrackType::Activation: return "activation";
    case TrackType::Animation: return "animation";
    case TrackType::Signal: return "signal";
    case TrackType::Audio: return "audio";
    case TrackType::Control: return "control";
  }
  return "activation";
}

const TrackDefinition* TimelineDefinition::FindTrack(const std::string& outputName) const {
  for (const TrackDefinition& t : tracks)
    if (t.name == outputName) return &t;
  return nullptr;
}

TrackDefinition* TimelineDefinition::FindTrack(const std::string& outputName) {
  for (TrackDefinition& t : tracks)
    if (t.name == outputName) return &t;
  return nullptr;
}

// The end is exclusive except at the end of the timeline, where the object stays shown on the last
// evaluation. In a timeline of length 10, a clip from 6 to 10 is still shown at 10, while one from
// 2 to 5 is hidden at 5.
bool IsActivationClipShown(const TimelineClip& clip, double time, double timelineDuration) {
  if (time < clip.start) return false;
  if (time < clip.End()) return true;
  return time == clip.End() && clip.End() >= timelineDuration;
}

const TimelineClip* LatestStartedClip(const TrackDefinition& track, double time) {
  const TimelineClip* found = nullptr;
  for (const TimelineClip& c : track.clips) {
    // Stopping here needs clips sorted by start. Of several clips with the same start, the last
    // one is returned. A clip that has already ended still counts, which is how a pose is held in
    // a gap.
    if (c.start > time) break;
    found = &c;
  }
  return found;
}

namespace {

TrackType ParseTrackType(const std::string& s, const std::string& where) {
  // A new track type must be added to this list as well as to TrackTypeName, or documents cannot
  // name it.
  for (TrackType t : {TrackType::Activation, TrackType::Animation, TrackType::Signal, TrackType::Audio, TrackType::Control})
    if (s == TrackTypeName(t)) return t;
  Fail(where, "unknown track type \"" + s + "\" (activation, animation, signal, audio or control)");
}

std::shared_ptr<PlayableAsset> ParseClipAsset(TrackType type, const nlohmann::json& a, const std::string& where) {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  // A missing asset is read as an empty object, so activation and control clips can leave it out,
  // whereas animation and audio clips then fail on the required "clip".
  const nlohmann::json& p = a.is_null() ? kEmpty : a;
  if (!p.is_object()) Fail(where, "a clip's \"asset\" must be an object");
  switch (type) {
    case TrackType::Activation: return std::make_shared<ActivationPlayableAsset>();
    case TrackType::Animation: {
      auto asset = std::make_shared<AnimationPlayableAsset>();
      asset->clipAddress = anim_json::RequiredString(p, "clip", where);
      asset->speed = static_cast<float>(anim_json::OptionalNumber(p, "speed", 1, where));
      if (asset->speed < 0) Fail(where, "\"speed\" must not be negative");
      return asset;
    }
    case TrackType::Audio: {
      auto asset = std::make_shared<AudioPlayableAsset>();
      asset->clipAddress = anim_json::RequiredString(p, "clip", where);
      asset->volume = static_cast<float>(anim_json::OptionalNumber(p, "volume", 1, where));
      asset->loop = anim_json::OptionalBool(p, "loop", false, where);
      if (asset->volume < 0) Fail(where, "\"volume\" must not be negative");
      return asset;
    }
    case TrackType::Control: {
      auto asset = std::make_shared<ControlPlayableAsset>();
      asset->activate = anim_json::OptionalBool(p, "activate", true, where);
      return asset;
    }
    // Leaves the switch for the failure below, so any clip on a signal track is an error.
    case TrackType::Signal: break;
  }
  Fail(where, "a signal track has markers, not clips");
}

SignalMarker ParseMarker(const nlohmann::json& m, const std::string& where) {
  if (!m.is_object()) Fail(where, "a marker must be an object");
  SignalMarker marker;
  auto t = m.find("time");
  if (t == m.end()) Fail(where, "a marker needs a \"time\"");
  marker.time = anim_json::NonNegativeTime(*t, where);
  marker.method = anim_json::RequiredString(m, "method", where);
  int given = 0;
  if (auto p = m.find("intParameter"); p != m.end()) {
    // A number written as 4.0 is rejected: the JSON library stores it as floating point, not as an
    // integer.
    auto number = p->is_number_integer() ? JsonNumberAs<int>(*p) : std::nullopt;
    if (!number) Fail(where, "\"intParameter\" must be an integer in range");
    marker.argument = *number;
    ++given;
  }
  if (auto p = m.find("floatParameter"); p != m.end()) {
    if (!p->is_number()) Fail(where, "\"floatParameter\" must be a number");
    marker.argument = p->get<float>();
    ++given;
  }
  if (auto p = m.find("stringParameter"); p != m.end()) {
    if (!p->is_string()) Fail(where, "\"stringParameter\" must be a string");
    marker.argument = p->get<std::string>();
    ++given;
  }
  // The three parameters share one argument, so a second would overwrite the first; counting them
  // turns that into an error.
  if (given > 1) Fail(where, "a marker takes at most one parameter");
  marker.retroactive = anim_json::OptionalBool(m, "retroactive", false, where);
  marker.emitOnce = anim_json::OptionalBool(m, "emitOnce", false, where);
  return marker;
}

PostPlayback ParsePostPlayback(const std::string& s, const std::string& where) {
  if (s == "leaveAsIs") return PostPlayback::LeaveAsIs;
  if (s == "active") return PostPlayback::Active;
  if (s == "inactive") return PostPlayback::Inactive;
  if (s == "revert") return PostPlayback::Revert;
  Fail(where, "unknown \"postPlayback\" \"" + s + "\" (leaveAsIs, active, inactive or revert)");
}

}  // namespace

TimelineDefinition ParseTimelineDefinition(const nlohmann::json& doc, const std::string& name) {
  const std::string where = "timeline \"" + name + "\"";
  if (!doc.is_object()) Fail(where, "the document must be a JSON object");
  TimelineDefinition def;
  def.name = name;
  double latest = 0;
  if (auto tracks = doc.find("tracks"); tracks != doc.end()) {
    if (!tracks->is_array()) Fail(where, "\"tracks\" must be an array");
    for (size_t ti = 0; ti < tracks->size(); ++ti) {
      const auto& tj = (*tracks)[ti];
      const std::string whereTrack = where + " track " + std::to_string(ti);
      if (!tj.is_object()) Fail(whereTrack, "a track must be an object");
      TrackDefinition track;
      track.type = ParseTrackType(anim_json::RequiredString(tj, "type", whereTrack), whereTrack);
      track.name = anim_json::RequiredString(tj, "name", whereTrack);
      const std::string whereNamed = where + " track \"" + track.name + "\"";
      // Tested before the track is added, so it cannot match itself. Bindings are looked up by
      // this name, and two equal names could not be bound separately.
      if (def.FindTrack(track.name)) Fail(whereNamed, "two tracks have the same output name");
      track.muted = anim_json::OptionalBool(tj, "muted", false, whereNamed);
      if (tj.contains("postPlayback")) {
        if (track.type != TrackType::Activation) Fail(whereNamed, "only activation tracks have \"postPlayback\"");
        track.postPlayback = ParsePostPlayback(anim_json::OptionalString(tj, "postPlayback", "", whereNamed), whereNamed);
      }
      if (auto clips = tj.find("clips"); clips != tj.end()) {
        if (!clips->is_array()) Fail(whereNamed, "\"clips\" must be an array");
        for (size_t ci = 0; ci < clips->size(); ++ci) {
          const auto& cj = (*clips)[ci];
          const std::string whereClip = whereNamed + " clip " + std::to_string(ci);
          if (!cj.is_object()) Fail(whereClip, "a clip must be an object");
          TimelineClip clip;
          auto s = cj.find("start");
          auto d = cj.find("duration");
          if (s == cj.end() || d == cj.end()) Fail(whereClip, "a clip needs \"start\" and \"duration\"");
          clip.start = anim_json::NonNegativeTime(*s, whereClip);
          clip.duration = anim_json::NonNegativeTime(*d, whereClip);
          clip.displayName = anim_json::OptionalString(cj, "displayName", "", whereClip);
          clip.asset = ParseClipAsset(track.type, cj.contains("asset") ? cj.at("asset") : nlohmann::json(), whereClip);
          // Collects the latest clip end or marker time over all tracks, muted ones included.
          latest = std::max(latest, clip.End());
          track.clips.push_back(std::move(clip));
        }
      }
      if (auto markers = tj.find("markers"); markers != tj.end()) {
        if (track.type != TrackType::Signal) Fail(whereNamed, "only signal tracks carry markers");
        if (!markers->is_array()) Fail(whereNamed, "\"markers\" must be an array");
        for (size_t mi = 0; mi < markers->size(); ++mi) {
          track.markers.push_back(ParseMarker((*markers)[mi], whereNamed + " marker " + std::to_string(mi)));
          latest = std::max(latest, track.markers.back().time);
        }
      }
      // Stable, so clips with equal starts keep the document's order and the later one in the
      // document takes precedence in LatestStartedClip.
      std::stable_sort(track.clips.begin(), track.clips.end(),
                       [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
      std::stable_sort(track.markers.begin(), track.markers.end(),
                       [](const SignalMarker& a, const SignalMarker& b) { return a.time < b.time; });
      def.tracks.push_back(std::move(track));
    }
  }
  def.duration = latest;
  // A given duration wins even when it is shorter than the content. With clips ending at 4 and 6
  // and a marker at 7 the result is 7, but "duration": 5 makes it 5.
  if (auto d = doc.find("duration"); d != doc.end()) def.duration = anim_json::NonNegativeTime(*d, where + " duration");
  return def;
}

}  // namespace puddle
