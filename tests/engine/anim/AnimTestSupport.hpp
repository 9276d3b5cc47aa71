#pragma once
// Small scene fixtures for the animation and timeline tests: an engine with one scene, a receiver
// component with bound methods and an animatable field, and helpers that build assets from JSON.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationAssets.hpp"
#include "engine/anim/AnimationContent.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/timeline/TimelineAsset.hpp"

namespace puddle::animtest {

// Records the calls animation events and signals make, and the animation notifications.
class Receiver final : public Component {
 public:
  static void Bind(BinderOf<Receiver> auto& b) {
    b.Field("alpha", &Receiver::alpha);
    b.Field("tint", &Receiver::tint);
    b.Field("picture", &Receiver::picture);
    b.Method("DispatchEnd", &Receiver::DispatchEnd);
    b.Method("DispatchShape", &Receiver::DispatchShape);
    b.Method("DispatchWeight", &Receiver::DispatchWeight);
    b.Method("DispatchWord", &Receiver::DispatchWord);
  }
  void DispatchEnd() { calls.push_back("End"); }
  void DispatchShape(int shape) { calls.push_back("Shape:" + std::to_string(shape)); }
  void DispatchWeight(float w) { calls.push_back("Weight:" + std::to_string(static_cast<int>(w * 100))); }
  void DispatchWord(std::string word) { calls.push_back("Word:" + word); }
  void OnDidApplyAnimationProperties() override {
    ++applied;
    alphaSeenOnApply = alpha;
  }

  float alpha = 1;
  Color tint;
  Ref<Asset> picture;  // stands in for a sprite
  std::vector<std::string> calls;
  int applied = 0;
  float alphaSeenOnApply = -1;
};

inline void RegisterTestTypes() {
  RegisterAnimationTypes();
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Instance().RegisterComponent<Receiver>("test.Receiver");
}

// Owns assets the way the catalog would: alive for the test, referenced through Ref<T>.
class AssetStore {
 public:
  Ref<AnimationClipAsset> Clip(const std::string& name, const char* json) {
    auto asset = std::make_unique<AnimationClipAsset>(
        std::make_shared<const AnimationClip>(ParseAnimationClip(nlohmann::json::parse(json), name)));
    asset->SetAddress(name);
    Ref<AnimationClipAsset> ref(asset.get());
    clips_.push_back(std::move(asset));
    return ref;
  }
  // `clips` supplies the clips states name by address.
  Ref<AnimatorController> Controller(const std::string& name, const char* json) {
    auto def = std::make_shared<ControllerDefinition>(ParseControllerDefinition(nlohmann::json::parse(json), name));
    for (auto& layer : def->layers)
      for (auto& state : layer.states)
        for (auto& c : clips_)
          if (c->Address() == state.clipAddress) state.clip = c->Clip();
    auto asset = std::make_unique<AnimatorController>(def);
    asset->SetAddress(name);
    Ref<AnimatorController> ref(asset.get());
    controllers_.push_back(std::move(asset));
    return ref;
  }
  Ref<TimelineAsset> Timeline(const std::string& name, const char* json) {
    auto def = std::make_shared<TimelineDefinition>(ParseTimelineDefinition(nlohmann::json::parse(json), name));
    for (auto& track : def->tracks)
      for (auto& clip : track.clips)
        if (auto* a = dynamic_cast<AnimationPlayableAsset*>(clip.asset.get()))
          for (auto& c : clips_)
            if (c->Address() == a->clipAddress) a->clip = c->Clip();
    auto asset = std::make_unique<TimelineAsset>(def);
    asset->SetAddress(name);
    Ref<TimelineAsset> ref(asset.get());
    timelines_.push_back(std::move(asset));
    return ref;
  }

 private:
  std::vector<std::unique_ptr<AnimationClipAsset>> clips_;
  std::vector<std::unique_ptr<AnimatorController>> controllers_;
  std::vector<std::unique_ptr<TimelineAsset>> timelines_;
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    RegisterTestTypes();
    Scene& scene = engine.CreateScene("Test");
    engine.SetActiveScene(&scene);
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  ~SceneTest() override { Log::ResetSink(); }
  void Frames(int n, float dt = 0.25f) { engine.StepFrames(n, dt); }
  int WarningsMentioning(const std::string& text) const {
    int n = 0;
    for (const auto& w : warnings) n += w.find(text) != std::string::npos;
    return n;
  }

  Engine engine;
  AssetStore assets;  // after the engine: outlives nothing that refers to it across tests
  std::vector<std::string> warnings;
};

}  // namespace puddle::animtest
