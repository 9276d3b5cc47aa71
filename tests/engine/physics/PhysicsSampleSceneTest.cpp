// The physics and audio demo scenes load from their documents and do what they show.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/samples/AudioSamples.hpp"
#include "engine/samples/PhysicsSamples.hpp"

namespace puddle {
namespace {

// Gives each test a new engine and a catalog that reads the sample scenes. The audio system is
// reset before and after, so one test's sound state does not carry over into the next.
class SampleSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::ResetCurrent();
    // Types and catalog kinds are registered before a test loads its scene, so they are known when
    // the document is read.
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterAudioSampleTypes();
    RegisterPhysicsSampleTypes();
    RegisterRenderTypes();
    engine_ = std::make_unique<Engine>();
    catalog_ = std::make_unique<Catalog>();
    RegisterAudioCatalogKinds(*catalog_);
    RegisterRenderCatalogKinds(*catalog_);
    catalog_->AddRoot(std::string(SLIME_CONTENT_SOURCE_DIR) + "/samples");
    catalog_->AddRoot(SLIME_CONTENT_BAKED_DIR);  // the slime drawings the balls wear
  }
  void TearDown() override {
    // The catalog is released before the engine, the reverse of the order in which they were made.
    catalog_.reset();
    engine_.reset();
    AudioSystem::ResetCurrent();
  }
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Catalog> catalog_;
};

TEST_F(SampleSceneTest, PhysicsBounceKeepsEveryBallInsideTheWallsAndBouncing) {
  catalog_->LoadScene("PhysicsBounce", LoadSceneMode::Single);
  auto balls = engine_->FindObjectsOfType<Rigidbody2D>();
  ASSERT_EQ(balls.size(), 8u);
  for (int second = 0; second < 20; ++second) {
    // 60 frames are one second, so the balls are checked once a second for 20 seconds.
    engine_->StepFrames(60);
    for (Rigidbody2D* rb : engine_->FindObjectsOfType<Rigidbody2D>()) {
      Vector3 p = rb->Owner().Position();
      // The position is the object's own point, not the edge of the ball. ASSERT stops at the
      // first ball that gets out and names it.
      ASSERT_LT(std::fabs(p.x), 6.39f) << rb->Owner().Name() << " at second " << second;
      ASSERT_LT(std::fabs(p.y), 10.24f) << rb->Owner().Name() << " at second " << second;
    }
  }
  // Staying inside is not enough: a ball that came to rest without ever hitting anything would
  // pass the loop above, so each must have bounced.
  for (auto* sound : engine_->FindObjectsOfType<samples::BounceSound>()) EXPECT_GT(sound->bounces, 0) << sound->Owner().Name();
}

TEST_F(SampleSceneTest, AudioDemoLoopsItsMusicAndRingsItsChimes) {
  catalog_->LoadScene("AudioDemo", LoadSceneMode::Single);
  engine_->StepFrames(150);  // 2.5 s
  SceneObject* music = engine_->FindObject("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->GetComponent<AudioSource>()->IsPlaying());
  EXPECT_TRUE(music->GetComponent<AudioSource>()->Clip()->Length() > 3.9f);
  auto* chimes = engine_->FindObjectOfType<samples::ChimeLoop>();
  ASSERT_NE(chimes, nullptr);
  // The run ends at 2.5 s, right on the next half-second beat, and that chime is not expected to
  // have counted yet.
  EXPECT_EQ(chimes->played, 4);  // at 0.5, 1.0, 1.5 and 2.0 s
  EXPECT_TRUE(chimes->Owner().GetComponent<AudioSource>()->IsPlaying());
}

}  // namespace
}  // namespace puddle
