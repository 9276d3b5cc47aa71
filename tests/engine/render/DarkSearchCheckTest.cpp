// A search in the dark, as games draw it, loaded from its documents and rendered headless: a dark
// overlay shown outside a sprite mask that a timeline moves about (a torch), the torch's kinematic
// trigger meeting a hidden slime's collider, a world-space canvas writing the slime's name in
// Japanese, and a particle burst that the timeline's control track starts at each find.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationContent.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/physics/ObservableCollision2DTrigger.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiTypes.hpp"

namespace puddle {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb Unpack(uint32_t p) { return {PixelRedOf(p), PixelGreenOf(p), PixelBlueOf(p)}; }  // a framebuffer word
bool Near(Rgb p, Rgb want, int tolerance = 40) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance;
}
bool IsDark(Rgb p) { return p.r < 50 && p.g < 60 && p.b < 80; }

constexpr Rgb kMeadow{0x9B, 0xE3, 0x8F};
constexpr Rgb kSlime{0xFF, 0x4F, 0xA0};
constexpr Rgb kSpark{0xFF, 0xE0, 0x66};

// The scene on a screen of `width` × `height` pixels.
class DarkSearchScene {
 protected:
  DarkSearchScene(int width, int height) {
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterAnimationContent(catalog);
    RegisterRenderCatalogKinds(catalog);
    Screen::SetSize(width, height);
    catalog.AddRoot(std::filesystem::path(SLIME_TEST_FIXTURES_DIR) / "checks");
    catalog.AddRoot(std::filesystem::path(SLIME_CONTENT_SOURCE_DIR) / "samples" / "sprites");
    Scene& scene = catalog.LoadScene("DarkSearchCheck", LoadSceneMode::Single);
    hidden = scene.Find("Hidden");
    torch = scene.Find("Torch");
    burst = scene.Find("Burst");
    auto* trigger = hidden->GetComponent<ObservableCollision2DTrigger>();
    trigger->OnTriggerEnter2DAsObservable().Subscribe([this](const Ref<Collider2D>&) { enters.push_back(Seconds()); });
    trigger->OnTriggerExit2DAsObservable().Subscribe([this](const Ref<Collider2D>&) { exits.push_back(Seconds()); });
  }
  ~DarkSearchScene() { Screen::SetSize(1278, 2048); }

  // Runs the scene up to `seconds` of its timeline (60 frames a second).
  // The timeline shows time 0 in the first frame after the load.
  void RunTo(double seconds) {
    while (frames_ == 0 || Seconds() + 1e-9 < seconds) {
      engine.StepFrames(1, 1.0f / 60);
      ++frames_;
    }
  }
  double Seconds() const { return static_cast<double>(frames_ - 1) / 60; }
  Rgb At(Vector2 world) {
    const Framebuffer& fb = RenderSystem::Instance().RenderScreen();
    const Vector3 s = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    return Unpack(fb.At(static_cast<int>(s.x), fb.Height() - 1 - static_cast<int>(s.y)));
  }
  // Pixels of a world rectangle that match `test`.
  int Count(Rect world, const std::function<bool(Rgb)>& test) {
    const Framebuffer& fb = RenderSystem::Instance().RenderScreen();
    const Vector3 a = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    const Vector3 b = Camera::Main()->WorldToScreenPoint({world.XMax(), world.YMax(), 0});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) n += test(Unpack(fb.At(x, fb.Height() - 1 - y)));
    return n;
  }

  std::vector<double> enters, exits;  // before the engine: its teardown may still report contacts
  Engine engine;
  Catalog catalog;
  Ref<SceneObject> hidden, torch, burst;

 private:
  int frames_ = 0;
};

// Drawn on a phone and on a tablet.
class DarkSearchCheck : public DarkSearchScene, public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  DarkSearchCheck() : DarkSearchScene(GetParam().first, GetParam().second) {}
};

class DarkSearchOnAPhone : public DarkSearchScene, public ::testing::Test {
 protected:
  DarkSearchOnAPhone() : DarkSearchScene(720, 1280) {}
};

TEST_P(DarkSearchCheck, TheDarkOverlayShowsEverywhereButUnderTheMovingTorch) {
  RunTo(0);
  EXPECT_TRUE(Near(At({-3, -4}), kMeadow)) << "the torch's first spot";
  EXPECT_TRUE(IsDark(At({3, 1.5f}))) << "the slime, still in the dark";
  EXPECT_TRUE(IsDark(At({0, 6})));
  RunTo(0.5);  // on its way: (0, -1)
  EXPECT_TRUE(Near(At({0, -1}), kMeadow));
  EXPECT_TRUE(IsDark(At({-3, -4}))) << "the light left its first spot";
  RunTo(1.5);  // over the slime
  EXPECT_TRUE(Near(At({3, 1.5f}), kSlime));
  EXPECT_TRUE(IsDark(At({-3, -4})));
  RunTo(3);  // back at the start
  EXPECT_TRUE(Near(At({-3, -4}), kMeadow));
  EXPECT_TRUE(IsDark(At({3, 1.5f})));
}

TEST_F(DarkSearchOnAPhone, TheKinematicTorchMeetsTheHiddenSlimeOncePerPass) {
  RunTo(4);
  // The torch's trigger (radius 0.9) reaches the slime's collider (radius 1) 1.9 units short of its
  // centre: at 0.78 s on the way in, and leaves it at 2.22 s on the way out.
  ASSERT_EQ(enters.size(), 1u);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_NEAR(enters[0], 0.78, 0.05);
  EXPECT_NEAR(exits[0], 2.22, 0.05);
  RunTo(8);
  EXPECT_EQ(enters.size(), 2u) << "the second pass of the looping timeline";
  EXPECT_EQ(exits.size(), 2u);
  // An arrangement shown while the light already stands on one of its slimes finds it at once, and
  // hiding it ends the contact.
  hidden->SetActive(false);
  RunTo(9.5);  // the torch rests on the slime's spot
  EXPECT_EQ(enters.size(), 2u);
  hidden->SetActive(true);
  RunTo(9.55);
  EXPECT_EQ(enters.size(), 3u);
  hidden->SetActive(false);
  RunTo(9.6);
  EXPECT_EQ(exits.size(), 3u);
}

TEST_P(DarkSearchCheck, TheWorldSpaceLabelWritesTheNameAboveTheSlimeAndMovesWithIt) {
  engine.FindObject("Dark")->SetActive(false);  // in full light: black glyphs on the meadow
  auto ink = [](Rgb p) { return p.r < 60 && p.g < 60 && p.b < 60; };
  RunTo(0);
  // The label's rectangle: 4 × 1.2 units centred 1.8 above the slime at (3, 2).
  const Rect label{1, 3.2f, 4, 1.2f};
  const int written = Count(label, ink);
  const int area = Count(label, [](Rgb) { return true; });
  EXPECT_GT(written, area / 30) << "the glyphs of ピンク show";
  EXPECT_LT(written, area / 2) << "and are glyphs, not a block";
  EXPECT_EQ(Count({-1, 3.2f, 2, 1.2f}, ink), 0) << "nothing is written beside the label";
  EXPECT_EQ(Count({1, 4.6f, 4, 1}, ink), 0) << "nor above it";
  // Three glyphs side by side: ink in the left, middle and right thirds of the text's line.
  for (float x : {1.7f, 2.8f, 3.9f}) EXPECT_GT(Count({x, 3.3f, 0.4f, 1}, ink), 0) << "at x " << x;
  const int rightEdge = Count({4.1f, 3.2f, 0.5f, 1.2f}, ink);
  hidden->SetPosition({1.5f, 2, 0});  // the label moves with its slime
  RunTo(1.0 / 60);
  EXPECT_LT(Count({4.1f, 3.2f, 0.5f, 1.2f}, ink), rightEdge / 4 + 1);
  EXPECT_GT(Count({-0.5f, 3.2f, 1.5f, 1.2f}, ink), 0);
}

TEST_P(DarkSearchCheck, TheWorldSpaceLabelSortsWithTheSpritesByItsOrder) {
  auto* dark = engine.FindObject("Dark")->GetComponent<SpriteRenderer>();
  dark->color.a = 1;  // opaque: whatever is below it does not show at all
  RunTo(0);
  const Rect label{1, 3.2f, 4, 1.2f};
  auto black = [](Rgb p) { return p.r < 8 && p.g < 8 && p.b < 8; };
  EXPECT_EQ(Count(label, black), 0) << "order 20 lies below the dark at 30";
  hidden->Find("NameLabel")->GetComponent<Canvas>()->sortingOrder = 31;
  EXPECT_GT(Count(label, black), Count(label, [](Rgb) { return true; }) / 30) << "and above it at 31";
}

TEST_P(DarkSearchCheck, TheControlTrackBurstsTheParticlesAtEachFindAboveTheDark) {
  RunTo(0.9);
  EXPECT_FALSE(burst->ActiveSelf());
  RunTo(1.2);
  auto* particles = burst->GetComponent<ParticleSystem>();
  auto* ring = burst->Find("Ring")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(burst->ActiveSelf());
  EXPECT_EQ(particles->ParticleCount(), 24);
  EXPECT_EQ(ring->ParticleCount(), 12) << "the particle systems below the controlled object burst too";
  EXPECT_GT(Count({1.5f, 0.5f, 3, 3}, [](Rgb p) { return Near(p, kSpark, 50); }), 20) << "sparks drawn over the dark";
  RunTo(2.6);
  EXPECT_FALSE(burst->ActiveSelf()) << "the control clip is over";
  RunTo(5.2);
  ASSERT_TRUE(burst->ActiveSelf());
  EXPECT_EQ(particles->ParticleCount(), 24) << "the next pass bursts again";
  EXPECT_EQ(ring->ParticleCount(), 12);
}

// Games create bursts from a template where the child touches (fireworks, a new slime) and remove
// each when its timeline stops: every copy's control track starts its own particles, at its place.
TEST_F(DarkSearchOnAPhone, EachInstanceOfABurstTemplateBurstsWhereItIsAndIsGoneAfterItsTimeline) {
  RunTo(0);
  std::vector<Ref<SceneObject>> bursts;
  for (Vector3 at : {Vector3{-2, 5, 0}, Vector3{2, -6, 0}}) {
    Ref<SceneObject> made = catalog.Instantiate("FireworkBurst", {}, at);
    made->GetComponent<PlayableDirector>()->StoppedAsObservable().Subscribe(
        [made](const Ref<PlayableDirector>&) { Destroy(made); });
    bursts.push_back(made);
  }
  RunTo(0.2);
  for (const Ref<SceneObject>& b : bursts) {
    const Vector3 at = b->Position();
    SCOPED_TRACE(at.y);
    auto* sparks = b->Find("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(sparks->Owner().ActiveSelf());
    EXPECT_EQ(sparks->ParticleCount(), 30);
    EXPECT_GT(Count({at.x - 1.5f, at.y - 1.5f, 3, 3}, [](Rgb p) { return Near(p, kSpark, 50); }), 20);
  }
  RunTo(1.4);
  EXPECT_FALSE(bursts[0]);
  EXPECT_FALSE(bursts[1]);
}

// A phone and a tablet.
INSTANTIATE_TEST_SUITE_P(Screens, DarkSearchCheck, ::testing::Values(std::pair{720, 1280}, std::pair{1536, 2048}),
                         [](const auto& paramInfo) {
                           return std::to_string(paramInfo.param.first) + "x" + std::to_string(paramInfo.param.second);
                         });

}  // namespace
}  // namespace puddle
