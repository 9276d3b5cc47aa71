#pragma once
// A headless world for the scenario tests: an engine with audio and a catalog over the source and
// baked content folders, every type registered as the app does, and taps injected at the screen
// points of scene objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Catalog.hpp"
#include "engine/content/Document.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/UiTypes.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/ServiceContainer.hpp"
#include "tests/games/support/ContentWorld.hpp"
#include "tests/games/support/LongRunLength.hpp"
#include "tests/games/support/ScenePartCount.hpp"

namespace Quibblo::GamesTesting {

class GameSceneWorld : public ::testing::Test {
 protected:
  GameSceneWorld() : world_(std::make_unique<slime::testing::ContentWorld>(20261223)) {
    Trellin::EventPreventer::ResetPrevention();
    // A fresh registry of the run, as the first scene load makes it (services outlive scenes).
    Trellin::ServiceContainer::SetCurrent(std::make_shared<Trellin::ServiceContainer>(
        std::make_shared<Trellin::PersistentData>(std::filesystem::temp_directory_path() / "games-tests-unsaved.json")));
  }
  ~GameSceneWorld() override {
    world_.reset();  // before the registry of the run goes
    Trellin::ServiceContainer::SetCurrent(nullptr);
    puddle::Input::SetMultiTouchEnabled(true);
  }

  void LoadScene(const std::string& address) { world_->Catalog().LoadScene(address, puddle::LoadSceneMode::Single); }
  // Opens the scene `address` built from `doc`, its document as the test changed it.
  void LoadSceneFrom(const std::string& address, const puddle::Json& doc) { BuildSceneFrom(address, doc)->Activate(); }
  // For a document the game must refuse: builds it as LoadSceneFrom does, then activates it and
  // steps a frame; what the activation or the frame threw (empty when neither did).
  std::string ActivationFailureOf(const std::string& address, const puddle::Json& doc) {
    std::unique_ptr<puddle::DocumentBuilder> builder = BuildSceneFrom(address, doc);
    try {
      builder->Activate();
      Frames(1);
    } catch (const puddle::InvalidOperationException& e) {
      return e.what();
    }
    return {};
  }

  // Loads the master data container as the app does, chooses the kind of every new slime of game
  // `game` (its master data's `type`; the data's own choice when none is given), then opens the
  // game's scene and steps the two frames after which its first slime's colliders are in place.
  template <class MasterData, class Kind>
  void OpenGameWithKind(int game, std::optional<Kind> kind, puddle::Ref<MasterData>& master) {
    Catalog().LoadAssetObject("MasterDataContainer");
    master = MasterData::Current();
    ASSERT_TRUE(master) << "game " << game << "'s master data is not in the container";
    if (kind) master->type = *kind;
    LoadScene((game < 10 ? "Game0" : "Game") + std::to_string(game));
    Frames(2);
  }
  void Frames(int n) { world_->Engine().StepFrames(n); }
  void Seconds(double s) { world_->Engine().StepFrames(static_cast<int>(s * 60 + 0.5)); }

  // Steps frames until `done` holds (at most `frames`); whether it did.
  bool Until(const std::function<bool()>& done, int frames = 600) {
    for (int f = 0; f < frames; ++f) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // For a slide that ends by putting the slid-away area back at x = 0 under the copy that slid in:
  // steps to the last tenth of a second of `slide` and returns the pixels that changed in the frame
  // `area` came back (nothing when it was not away by then or did not come back).
  std::optional<size_t> PixelsChangedWhenPutBack(const puddle::Ref<puddle::PlayableDirector>& slide,
                                                 const puddle::Ref<puddle::SceneObject>& area) {
    if (!Until([&] { return slide->Time() >= slide->Duration() - 0.1; }) || area->Position().x > -1.0f) {
      return std::nullopt;
    }
    return PixelsChangedInTheFrameWhen([&] { return area->Position().x > -1e-3f; }, 30);
  }

  // A tap (down this frame, up the next) at the object's place on the screen.
  void Tap(const puddle::Ref<puddle::SceneObject>& object) {
    std::optional<puddle::Vector2> point = puddle::ScreenPointOf(object);
    ASSERT_TRUE(point.has_value()) << "no screen point for the object";
    puddle::Input::InjectFingerDown(0, *point);
    Frames(1);
    puddle::Input::InjectFingerUp(0, *point);
    Frames(1);
  }
  // The finger goes down now; the frame that hears it is stepped by the caller.
  void PressAt(const puddle::Ref<puddle::SceneObject>& object) {
    std::optional<puddle::Vector2> point = puddle::ScreenPointOf(object);
    ASSERT_TRUE(point.has_value());
    puddle::Input::InjectFingerDown(0, *point);
  }
  void ReleaseAt(const puddle::Ref<puddle::SceneObject>& object) {
    std::optional<puddle::Vector2> point = puddle::ScreenPointOf(object);
    ASSERT_TRUE(point.has_value());
    puddle::Input::InjectFingerUp(0, *point);
  }

  // Scene objects and components of the active scene, inactive ones included: what play must not
  // pile up.
  size_t ScenePartCount() { return GamesTesting::ScenePartCount(world_->Engine()); }

  // Steps frame by frame, drawing each frame, until `happened()` holds after a step: the pixels that
  // this one step changed, or nothing when it did not happen within `frames`.
  std::optional<size_t> PixelsChangedInTheFrameWhen(const std::function<bool()>& happened, int frames) {
    auto& renderer = puddle::RenderSystem::Instance();
    auto draw = [&renderer] {
      const auto pixels = renderer.RenderScreen().Pixels();
      return std::vector<uint32_t>(pixels.begin(), pixels.end());
    };
    std::vector<uint32_t> before = draw();
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      std::vector<uint32_t> now = draw();
      if (happened()) {
        size_t changed = 0;
        for (size_t p = 0; p < now.size() && p < before.size(); ++p) changed += now[p] != before[p];
        return changed;
      }
      before = std::move(now);
    }
    return std::nullopt;
  }

  template <class T>
  T& The() {
    T* found = world_->Engine().FindObjectOfType<T>();
    if (found == nullptr) throw puddle::InvalidOperationException("the scene has no such component");
    return *found;
  }

  puddle::Engine& Engine() { return world_->Engine(); }
  puddle::Catalog& Catalog() { return world_->Catalog(); }

 private:
  // The scene `address` built from `doc` and made the active one, not yet activated.
  std::unique_ptr<puddle::DocumentBuilder> BuildSceneFrom(const std::string& address, const puddle::Json& doc) {
    puddle::Scene& scene = Engine().CreateScene(address);
    Engine().SetActiveScene(&scene);
    auto builder = std::make_unique<puddle::DocumentBuilder>(address + ".scene.json", &Catalog());
    builder->Build(doc, &scene, nullptr);
    return builder;
  }

  std::unique_ptr<slime::testing::ContentWorld> world_;
};

}  // namespace Quibblo::GamesTesting
