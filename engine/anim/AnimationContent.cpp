/*
 * Connects the animation file types to the catalog and the animation components to the type
 * registry. Each loader reads its file as JSON, has the matching parser build the data, loads the
 * clips named by address through the same catalog, and returns a single asset. A base that cannot
 * be loaded fails the clip that needs it, whereas such a clip in a controller or timeline only
 * gives a warning and stays null.
 */
#include "engine/anim/AnimationContent.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationAssets.hpp"
#include "engine/anim/AnimationErrors.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/timeline/TimelineAsset.hpp"

namespace puddle {

namespace {

nlohmann::json ReadAnimationDocument(const CatalogEntry& entry) {
  std::ifstream in(entry.path, std::ios::binary);
  if (!in) throw CatalogException(entry.address, "Cannot read '" + entry.path.string() + "' for '" + entry.address + "'.");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return ParseJsonText<nlohmann::json>(text.str());
  } catch (const JsonTextException& e) {
    // The parser is given only the text, so the file's path is added here.
    throw AnimationContentException("'" + entry.path.string() + "' is not valid JSON: " + e.what());
  }
}

std::shared_ptr<const AnimationClip> LoadClipForAnimationAsset(Catalog& catalog, const std::string& address,
                                                               const std::string& user) {
  // A state or track clip without an address gives null with no warning.
  if (address.empty()) return nullptr;
  try {
    return catalog.Load<AnimationClipAsset>(address)->Clip();
  } catch (const std::exception& e) {
    WarnAnimationProblemOnce(user + ": clip \"" + address + "\" cannot be loaded: " + e.what());
    return nullptr;
  }
}

// The clip a clip starts from. Unlike a state's or a track's clip, a missing base is an error: the
// clip would be another one without it. (The catalog itself refuses a chain of bases that comes
// back to a clip.)
std::shared_ptr<const AnimationClip> LoadBaseClip(Catalog& catalog, const nlohmann::json& base, const std::string& address) {
  // The type check has to come first: get<std::string>() throws nlohmann's own exception on a
  // value that is not a string.
  if (!base.is_string() || base.get<std::string>().empty())
    throw AnimationContentException("clip \"" + address + "\": \"base\" must be a clip address");
  const std::string baseAddress = base.get<std::string>();
  try {
    return catalog.Load<AnimationClipAsset>(baseAddress)->Clip();
  } catch (const std::exception& e) {
    throw AnimationContentException("clip \"" + address + "\": its base \"" + baseAddress + "\" cannot be loaded: " + e.what());
  }
}

template <class A>
std::vector<std::unique_ptr<Asset>> SingleAnimationAsset(std::unique_ptr<A> asset, const std::string& address) {
  asset->SetAddress(address);
  std::vector<std::unique_ptr<Asset>> out;
  out.push_back(std::move(asset));
  return out;
}

}  // namespace

// Animation::ApplyPose passes this function to ClipBinding::Resolve. Without a current catalog the
// answer is null, and Catalog::Current is not asked.
Object* LoadAnimationAsset(const std::string& address) {
  if (!Catalog::HasCurrent()) return nullptr;
  return Catalog::Current().LoadAssetObject(address);
}

void RegisterAnimationTypes() {
  static bool done = false;
  // Later calls return here, so the types are registered once per process.
  if (done) return;
  done = true;
  TypeRegistry& registry = TypeRegistry::Instance();
  registry.RegisterComponent<Animator>(Animator::kTypeName);
  registry.RegisterComponent<Animation>(Animation::kTypeName);
  registry.RegisterComponent<PlayableDirector>(PlayableDirector::kTypeName);
  StateMachineBehaviour::RegisterType(StateMachineEventReporter::kTypeName,
                                      [] { return std::make_shared<StateMachineEventReporter>(); });
}

void RegisterAnimationContent(Catalog& catalog) {
  catalog.RegisterKind(".clip.json", [](const CatalogEntry& entry, Catalog& cat) {
    const nlohmann::json doc = ReadAnimationDocument(entry);
    std::shared_ptr<const AnimationClip> base;
    // A document that is not an object goes on to ParseAnimationClip, which reports it. The key is
    // tested first because operator[] on a const json needs it to exist.
    if (doc.is_object() && doc.contains("base")) base = LoadBaseClip(cat, doc["base"], entry.address);
    // The raw base pointer is needed only during the parse, which copies the curves and events;
    // the finished clip holds no link to its base.
    auto clip = std::make_shared<const AnimationClip>(ParseAnimationClip(doc, entry.address, base.get()));
    return SingleAnimationAsset(std::make_unique<AnimationClipAsset>(std::move(clip)), entry.address);
  });
  catalog.RegisterKind(".controller.json", [](const CatalogEntry& entry, Catalog& cat) {
    // Stays non-const until the states have their clips; the asset then takes it over as a pointer
    // to const.
    auto def = std::make_shared<ControllerDefinition>(ParseControllerDefinition(ReadAnimationDocument(entry), entry.address));
    for (LayerDefinition& layer : def->layers)
      for (StateDefinition& state : layer.states)
        state.clip = LoadClipForAnimationAsset(cat, state.clipAddress,
                                               "controller \"" + entry.address + "\" state \"" + state.name + "\"");
    return SingleAnimationAsset(std::make_unique<AnimatorController>(std::move(def)), entry.address);
  });
  catalog.RegisterKind(".timeline.json", [](const CatalogEntry& entry, Catalog& cat) {
    auto def = std::make_shared<TimelineDefinition>(ParseTimelineDefinition(ReadAnimationDocument(entry), entry.address));
    // The cast picks out the clips whose asset is an AnimationPlayableAsset; for others it gives
    // null and they stay as parsed.
    for (TrackDefinition& track : def->tracks)
      for (TimelineClip& clip : track.clips)
        if (auto* a = dynamic_cast<AnimationPlayableAsset*>(clip.asset.get()))
          a->clip =
              LoadClipForAnimationAsset(cat, a->clipAddress, "timeline \"" + entry.address + "\" track \"" + track.name + "\"");
    return SingleAnimationAsset(std::make_unique<TimelineAsset>(std::move(def)), entry.address);
  });
}

void RegisterAnimationContent() { RegisterAnimationContent(Catalog::Current()); }

}  // namespace puddle
