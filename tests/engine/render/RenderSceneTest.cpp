/*
 * Draws tiny scenes into a framebuffer and compares single pixels with packed colours, then checks
 * particle systems and sprites loaded through a catalog. RenderScene sets up the engine, the
 * camera and a white square sprite; tests add objects to it, change them and read pixels back. At
 * renders the screen anew on each call, so a change made between two calls shows in the second.
 * The particle tests read no pixels: they step the engine and inspect the live particles. The
 * atlas tests do without RenderScene and load from a fixtures folder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/render/SortingLayers.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace puddle {
namespace render_scene_test {

constexpr uint32_t kRed = PackPixel(255, 0, 0, 255);
constexpr uint32_t kGreen = PackPixel(0, 255, 0, 255);
constexpr uint32_t kBlue = PackPixel(0, 0, 255, 255);
constexpr uint32_t kWhite = PackPixel(255, 255, 255, 255);
// 0.2 * 255 = 51, the background RenderScene gives its camera, so an expected kGrey means that
// nothing was drawn over that pixel.
constexpr uint32_t kGrey = PackPixel(51, 51, 51, 255);

// A 100 × 200 screen and a main camera 20 units high: 10 pixels per unit, world (0, 0) at the
// screen centre. Sprites are made at run time: a white square one unit across.
struct RenderScene {
  RenderScene() {
    Screen::SetSize(100, 200);
    engine.CreateScene("RenderTest");
    Ref<SceneObject> cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 10;
    camera->backgroundColor = Color(0.2f, 0.2f, 0.2f);
    Ref<Texture> texture = Texture::Create(10, 10);
    std::vector<Color> white(100, Color::White());
    texture->SetPixels(white);
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    // Ten pixels at 10 pixels per unit make one unit, and the pivot (0.5, 0.5) puts the object's
    // position at the centre: a square at x = 2 covers 1.5..2.5.
    square = Sprite::Create(texture, {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
  }
  // The body runs before the members are destroyed, so the runtime assets are cleared while the
  // engine still exists.
  ~RenderScene() { RuntimeAssets::Clear(); }

  SpriteRenderer& Square(const std::string& name, Vector2 at, Color color, Ref<SceneObject> parent = {}) {
    Ref<SceneObject> o = SceneObject::Create(name, parent);
    o->SetPosition({at.x, at.y, 0});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = square;
    r->color = color;
    return *r;
  }
  // The pixel at a world point.
  uint32_t At(Vector2 world) {
    const Framebuffer& fb = RenderSystem::Instance().RenderScreen();
    Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    // Screen points count y upwards while framebuffer rows count from the top, hence the flip.
    // World (2, -3) is screen point (70, 70), which is column 70 and row 200 - 1 - 70 = 129.
    return fb.At(static_cast<int>(s.x), fb.Height() - 1 - static_cast<int>(s.y));
  }

  // Declared first, so it exists before the constructor body creates the scene and is destroyed
  // after the other members.
  Engine engine;
  Camera* camera = nullptr;
  Ref<Sprite> square;
};

TEST(RenderScene, SpritesSortByLayerThenOrderThenHierarchy) {
  // The layer list is not part of RenderScene and outlives it, so the test puts the single Default
  // layer back at its end.
  SortingLayers::Define({"Back", "Default", "Front"});
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer& first, SpriteRenderer& second)> setup;
    uint32_t top;
  };
  const Case cases[] = {
      {"later in the hierarchy is on top", [](SpriteRenderer&, SpriteRenderer&) {}, kGreen},
      {"higher order in layer wins", [](SpriteRenderer& a, SpriteRenderer&) { a.sortingOrder = 1; }, kRed},
      {"layer beats order",
       [](SpriteRenderer& a, SpriteRenderer& b) {
         a.sortingLayerName = "Front";
         b.sortingOrder = 100;
       },
       kRed},
      {"back layer under default", [](SpriteRenderer&, SpriteRenderer& b) { b.sortingLayerName = "Back"; }, kRed},
      {"a transparent sprite shows what is below", [](SpriteRenderer&, SpriteRenderer& b) { b.color.a = 0; }, kRed},
      {"a disabled renderer draws nothing", [](SpriteRenderer&, SpriteRenderer& b) { b.SetEnabled(false); }, kRed},
      {"an inactive object draws nothing", [](SpriteRenderer&, SpriteRenderer& b) { b.Owner().SetActive(false); }, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps what one setup changes, such as a disabled renderer, out of
    // the next.
    RenderScene s;
    SpriteRenderer& first = s.Square("First", {0, 0}, Color(1, 0, 0));
    // The squares cover -0.5..0.5 and -0.3..0.7 across, so the sample at (0.1, 0.1) lies in both
    // and its colour tells which one was drawn on top.
    SpriteRenderer& second = s.Square("Second", {0.2f, 0}, Color(0, 1, 0));
    c.setup(first, second);
    EXPECT_EQ(s.At({0.1f, 0.1f}), c.top);
  }
  SortingLayers::Define({"Default"});
}

TEST(RenderScene, CameraPlacesSpritesAndClearsItsViewport) {
  RenderScene s;
  SpriteRenderer& r = s.Square("Square", {2, -3}, Color(0, 0, 1));
  const Framebuffer& fb = RenderSystem::Instance().RenderScreen();
  // Unit square around (2, -3): pixels 65..74 across, rows 125..134 from the top.
  EXPECT_EQ(fb.At(65, 125), kBlue);
  EXPECT_EQ(fb.At(74, 134), kBlue);
  EXPECT_EQ(fb.At(64, 125), kGrey);
  EXPECT_EQ(fb.At(75, 134), kGrey);
  EXPECT_EQ(fb.At(65, 135), kGrey);
  // Turned 45° the corner pixels clear and the square reaches past its old edge.
  r.Owner().SetLocalEulerAngles({0, 0, 45});
  const Framebuffer& turned = RenderSystem::Instance().RenderScreen();
  EXPECT_EQ(turned.At(65, 125), kGrey);
  // The half diagonal is about 7.07 pixels around the centre (70, 130), so the turned square
  // reaches column 77 in its middle row, where the upright one ended at 74.
  EXPECT_EQ(turned.At(76, 130), kBlue);
  // A second camera on the left half only.
  Ref<SceneObject> side = SceneObject::Create("Side");
  // At x = 100 the blue square is out of this camera's view, so its half shows nothing but its
  // white background.
  side->SetPosition({100, 0, -10});
  auto* cam = side->AddComponent<Camera>();
  // Half of 100 pixels is columns 0..49: column 10 turns white, while column 60 keeps what the
  // main camera drew.
  cam->rect = {0, 0, 0.5f, 1};
  cam->depth = 5;
  cam->backgroundColor = Color::White();
  const Framebuffer& split = RenderSystem::Instance().RenderScreen();
  EXPECT_EQ(split.At(10, 10), kWhite);
  EXPECT_EQ(split.At(60, 10), kGrey);
  // The second camera's object carries no MainCamera tag, so Main still gives the first one in
  // spite of the new depth.
  EXPECT_EQ(Camera::Main(), s.camera);
}

TEST(RenderScene, SpriteMasksShowSpritesInsideOrOutside) {
  RenderScene s;
  Ref<SceneObject> maskObject = SceneObject::Create("Mask");  // covers -0.5..0.5 both ways
  maskObject->AddComponent<SpriteMask>()->sprite = s.square;
  SpriteRenderer& inside = s.Square("Inside", {0.5f, 0}, Color(1, 0, 0));  // 0..1 across
  inside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  SpriteRenderer& outside = s.Square("Outside", {0.2f, 2}, Color(0, 1, 0));
  outside.Owner().SetLocalScale({0.4f, 6, 1});  // 0..0.4 across, -1..5 up: through the mask
  outside.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  // Green comes later in the hierarchy and would cover red here, so red also proves that the mask
  // cut green out.
  EXPECT_EQ(s.At({0.3f, 0.2f}), kRed);   // in the mask: red shows, green does not
  EXPECT_EQ(s.At({0.8f, 0.2f}), kGrey);  // red outside the mask does not show
  EXPECT_EQ(s.At({0.3f, -0.8f}), kGreen);
  EXPECT_EQ(s.At({0.3f, 1.5f}), kGreen);
  // With no active mask there is no inside left: red vanishes everywhere, and green shows at the
  // point where it was cut out before.
  maskObject->SetActive(false);
  EXPECT_EQ(s.At({0.3f, 0.2f}), kGreen);
  EXPECT_EQ(s.At({0.8f, 0.2f}), kGrey);
}

TEST(RenderScene, TextureWrittenByCodeShowsAfterApplyAndFlips) {
  RenderScene s;
  Ref<Texture> texture = Texture::Create(2, 1);
  texture->SetFilterMode(FilterMode::Point);
  texture->SetPixel(0, 0, Color(1, 0, 0));
  texture->SetPixel(1, 0, Color(0, 0, 1));
  // Each pixel is 2 units wide: red covers -2..0 and blue 0..2, so the samples at x = -1 and x = 1
  // fall in the middle of a pixel.
  Ref<Sprite> pair = Sprite::Create(texture, {0, 0, 2, 1}, {0.5f, 0.5f}, 0.5f);  // 4 × 2 units
  Ref<SceneObject> o = SceneObject::Create("Pair");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = pair;
  texture->SetPixel(1, 0, Color(0, 0, 1));
  EXPECT_EQ(s.At({-1, 0}), kGrey);  // written but not applied: still the transparent texture
  texture->Apply();
  EXPECT_EQ(s.At({-1, 0}), kRed);
  EXPECT_EQ(s.At({1, 0}), kBlue);
  r->flipX = true;
  EXPECT_EQ(s.At({-1, 0}), kBlue);
  DestroyRuntimeAsset(texture);
  // Destroying the asset empties the references to it, and the sprite that used the texture draws
  // nothing from then on.
  EXPECT_FALSE(texture);
  EXPECT_EQ(s.At({-1, 0}), kGrey);
  EXPECT_THROW(Texture::Create(0, 4), ArgumentOutOfRangeException);
  // The rectangle would reach from 5 to 15 on a texture 10 pixels wide.
  EXPECT_THROW(Sprite::Create(s.square->GetTexture(), {5, 5, 10, 10}, {0, 0}), ArgumentOutOfRangeException);
}

TEST(ParticleSystem, BurstsLiveTheirLifetimeAndStopActionDestroysTheObject) {
  RenderScene s;
  // Created inactive so that the settings below, the seed among them, are in place before the
  // system starts to play.
  Ref<SceneObject> o = SceneObject::CreateInactive("Burst");
  auto* p = o->AddComponent<ParticleSystem>();
  p->main.loop = false;
  p->main.duration = 0.5f;
  p->main.startLifetime = 1.0f;
  p->main.startSpeed = 0;
  p->main.gravityModifier = 1;
  p->main.stopAction = ParticleStopAction::Destroy;
  p->emission.rateOverTime = 0;
  p->emission.bursts = {{0, 12, 2, 0.1f}};  // 12 now and 12 a tenth of a second later
  p->randomSeed = 7;
  o->SetActive(true);
  // Three frames are 0.05 s, before the second burst at 0.1 s; the five after them bring the time
  // to about 0.13 s, past it.
  s.engine.StepFrames(3);
  EXPECT_EQ(p->ParticleCount(), 12);
  s.engine.StepFrames(5);
  EXPECT_EQ(p->ParticleCount(), 24);
  // The start speed is 0, so gravity alone has moved the oldest particle.
  EXPECT_LT(p->Particles().front().position.y, -0.05f);  // gravity pulls them down
  // 68 frames in all are about 1.13 s; the second burst, born at 0.1 s with a lifetime of 1 s, is
  // gone by about 1.1 s. The stop action then destroys the object, so from here p must not be
  // used.
  s.engine.StepFrames(60);                               // past the last particle's lifetime
  EXPECT_FALSE(o);
}

TEST(ParticleSystem, StartColourSetFromCodeAppliesToNewParticlesAndLoopsRepeatBursts) {
  RenderScene s;
  Ref<SceneObject> o = SceneObject::Create("Fountain");
  auto* p = o->AddComponent<ParticleSystem>();
  p->main.duration = 1;
  p->main.startLifetime = 10;
  p->emission.rateOverTime = 0;
  p->emission.bursts = {{0.5f, 5}};
  // 40 frames are about 0.67 s, just past the burst at 0.5 s. After 60 more the time is about 1.67
  // s, past the same burst of the second loop at 1.5 s, and the lifetime of 10 s keeps the first
  // five alive.
  s.engine.StepFrames(40);
  EXPECT_EQ(p->ParticleCount(), 5);
  p->main.startColor = Color(1, 0, 0);
  s.engine.StepFrames(60);  // the next loop bursts again
  EXPECT_EQ(p->ParticleCount(), 10);
  // New particles go to the back. The colour is fixed at birth, so the older ones at the front
  // stay white.
  EXPECT_EQ(p->Particles().back().color, Color(1, 0, 0));
  EXPECT_EQ(p->Particles().front().color, Color::White());
  p->Stop(true);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

// A system without a seed of its own takes one from the run's stream: a run with the same seed
// throws the same particles, another seed other ones.
TEST(ParticleSystem, WithoutASeedOfItsOwnItFollowsTheRunsSeed) {
  auto velocitiesOfARun = [](uint64_t seed) {
    // The seed must be set before the system is made and played, because that is when it draws its
    // own seed from the stream.
    Random::InitState(seed);
    RenderScene s;
    Ref<SceneObject> o = SceneObject::Create("Spray");
    auto* p = o->AddComponent<ParticleSystem>();
    p->main.startLifetime = 10;
    p->emission.rateOverTime = 0;
    p->emission.bursts = {{0, 8}};
    s.engine.StepFrames(2);
    std::vector<float> v;
    for (const auto& particle : p->Particles()) v.insert(v.end(), {particle.velocity.x, particle.velocity.y});
    return v;
  };
  std::vector<float> first = velocitiesOfARun(11);
  // Eight particles give two numbers each. Without this check two empty lists would also compare
  // equal below.
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first, velocitiesOfARun(11));
  EXPECT_NE(first, velocitiesOfARun(12));
}

TEST(SpriteAtlas, LoadsSpritesByNameWithRectanglePivotAndScale) {
  Engine engine;
  Catalog catalog;
  RegisterRenderCatalogKinds(catalog);
  catalog.AddRoot(SLIME_TEST_FIXTURES_DIR "/render");
  Sprite* left = catalog.Load<Sprite>("Tiny/Left");
  Sprite* right = catalog.Load<Sprite>("Tiny/Right");
  EXPECT_EQ(left->TextureRect(), (IntRect{0, 0, 2, 2}));
  EXPECT_EQ(right->TextureRect(), (IntRect{2, 0, 2, 2}));
  EXPECT_EQ(left->Pivot(), (Vector2{0, 0}));
  EXPECT_EQ(left->Size(), (Vector2{1, 1}));  // 2 pixels at 2 pixels per unit
  EXPECT_EQ(left->GetTexture(), right->GetTexture());
  // Coordinates are those of the shared texture, not of the sprite: x = 2 is the first column of
  // Right.
  EXPECT_EQ(right->GetTexture()->GetPixel(2, 0), Color(0, 0, 1));
  EXPECT_EQ(right->GetTexture()->GetFilterMode(), FilterMode::Point);
}

TEST(SpriteAtlas, MissingOrBrokenPicturesAreErrorsNamingTheAddress) {
  Engine engine;
  Catalog catalog;
  RegisterRenderCatalogKinds(catalog);
  catalog.AddRoot(SLIME_TEST_FIXTURES_DIR "/render");
  for (const char* address : {"Lost/Sprite", "Broken/Sprite", "Outside/Sprite", "No/Such/Sprite"}) {
    try {
      catalog.Load<Sprite>(address);
      // Reached only when the load did not throw.
      ADD_FAILURE() << address << " loaded";
    } catch (const CatalogException& e) {
      EXPECT_NE(std::string(e.what()).find(address), std::string::npos) << e.what();
    }
  }
  // The loop has already shown that this load throws; here the message must also name the picture
  // file that was not found.
  try {
    catalog.Load<Sprite>("Lost/Sprite");
  } catch (const CatalogException& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere.png"), std::string::npos) << e.what();
  }
}

}  // namespace render_scene_test
}  // namespace puddle
