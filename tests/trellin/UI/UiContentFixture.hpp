#pragma once
// An engine on the headless platform with the framework UI's content (layouts, controllers,
// timelines) and the baked pictures and sounds in its catalog, a 1278 × 2048 screen, and helpers
// that tap the screen like a finger.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/ContentKinds.hpp"
#include "engine/anim/AnimationContent.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiTypes.hpp"
#include "trellin/TrellinTypes.hpp"
#include "trellin/UI/TrellinUiTypes.hpp"

namespace Quibblo::Trellin::UI::testing {

class UiContentFixture : public ::testing::Test {
 protected:
  UiContentFixture() : platform_(Options()) {
    puddle::Input::Reset();
    static bool registered = false;
    if (!registered) {
      registered = true;
      puddle::RegisterRenderTypes();
      puddle::RegisterUiTypes();
      puddle::RegisterAudioTypes();
      puddle::RegisterAnimationTypes();
      Quibblo::Trellin::RegisterTrellinTypes();  // the layouts' screen fitting
      RegisterTrellinUiTypes();
    }
    engine.SetPlatform(&platform_);
    puddle::RegisterEngineContentKinds(catalog);
    catalog.AddRoot(std::filesystem::path(SLIME_CONTENT_SOURCE_DIR) / "trellin" / "ui");
    catalog.AddRoot(std::filesystem::path(SLIME_CONTENT_BAKED_DIR) / "sprites");
    catalog.AddRoot(std::filesystem::path(SLIME_CONTENT_BAKED_DIR) / "audio");
    scene = &engine.CreateScene("UiTest");
  }
  ~UiContentFixture() override { puddle::Input::Reset(); }

  static puddle::PlatformOptions Options() {
    puddle::PlatformOptions o;
    o.screenWidth = 1278;
    o.screenHeight = 2048;
    return o;
  }

  void Frames(int n = 1) { engine.StepFrames(n, 1.0f / 60.0f); }

  // A finger goes down at `point` (screen pixels) in the next frame and lifts in the frame after.
  void TapAt(puddle::Vector2 point, int finger = 1) {
    puddle::Input::InjectFingerDown(finger, point);
    Frames(1);
    puddle::Input::InjectFingerUp(finger, point);
    Frames(1);
  }
  void PressAt(puddle::Vector2 point, int finger = 1) {
    puddle::Input::InjectFingerDown(finger, point);
    Frames(1);
  }
  void ReleaseAt(puddle::Vector2 point, int finger = 1) {
    puddle::Input::InjectFingerUp(finger, point);
    Frames(1);
  }
  puddle::Vector2 PointOf(const puddle::Ref<puddle::SceneObject>& object) {
    puddle::Canvas::ForceUpdateCanvases();
    auto p = puddle::ScreenPointOf(object);
    EXPECT_TRUE(p.has_value()) << "no screen point for " << (object ? object->Path() : "a gone object");
    return p.value_or(puddle::Vector2{-1000, -1000});
  }
  void Tap(const puddle::Ref<puddle::SceneObject>& object) { TapAt(PointOf(object)); }

  // A camera, an event system and an overlay canvas scaled to the reference resolution.
  puddle::Ref<puddle::SceneObject> MakeCanvasScene();

  puddle::Engine engine;
  puddle::HeadlessPlatform platform_;
  puddle::Catalog catalog;
  puddle::Scene* scene = nullptr;
};

}  // namespace Quibblo::Trellin::UI::testing
