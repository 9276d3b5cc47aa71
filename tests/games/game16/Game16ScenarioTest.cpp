// Game 16 as the child plays it: the real scene, headless, with taps where the paint should go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game16/model/MasterData.hpp"
#include "games/game16/presenter/GamePresenter.hpp"
#include "games/game16/view/game/PaintControl.hpp"
#include "games/game16/view/game/Slime.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game16 {
namespace {

using Common::Slime::SlimeColor;
using Model::SlimeType;
using Model::SlimeTypeDev;
using puddle::Ref;
using View::Game::PaintControl;
using View::Game::Slime;

using GamesTesting::kLongRunFrames;

SlimeTypeDev DevOf(SlimeType type) { return static_cast<SlimeTypeDev>(static_cast<int>(type) + 1); }

class Game16ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  // Loads the real scene with every new slime of `type` (the master data's choice otherwise).
  void Open(std::optional<SlimeTypeDev> type = std::nullopt) {
    ASSERT_NO_FATAL_FAILURE(OpenGameWithKind(16, type, master));
    presenter = &The<Presenter::GamePresenter>();
  }
  Slime& Active() const { return *presenter->ActiveSlime(); }
  PaintControl& Paint() const { return *Active().paintControll; }
  int Remaining() const { return static_cast<int>(Paint().LocalPoints().size()); }
  // The world point of a point still to be painted.
  puddle::Vector2 WorldOf(puddle::Vector2 local) const {
    const puddle::Vector3 origin = Paint().PaintParent->Position();
    return {origin.x + local.x, origin.y + local.y};
  }
  // A finger down and up at a world point, through the event system.
  void TapWorld(puddle::Vector2 world) {
    const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    puddle::Input::InjectFingerDown(0, {s.x, s.y});
    Frames(1);
    puddle::Input::InjectFingerUp(0, {s.x, s.y});
    Frames(1);
  }
  // Taps the first point still to be painted until the slime is finished; the taps it took.
  int ColourIn(Ref<Slime> slime) {
    int taps = 0;
    while (presenter->ActiveSlime() == slime && Paint().PaintEnable() && taps < 300) {
      const int before = Remaining();
      const puddle::Vector2 point = Paint().LocalPoints().front();
      TapWorld(WorldOf(point));
      ++taps;
      if (Paint().PaintEnable()) {
        EXPECT_LT(Remaining(), before) << "a tap at the point to paint " << point.x << ", " << point.y << " missed the slime";
      }
    }
    return taps;
  }
  // Waits until a new slime is being painted.
  void WaitForNext(Ref<Slime> old) {
    for (int f = 0; f < 600 && (presenter->ActiveSlime() == old || presenter->SlideInPending()); ++f) Frames(1);
  }

  Ref<Model::MasterData> master;
  Presenter::GamePresenter* presenter = nullptr;
};

TEST_F(Game16ScenarioTest, EachKindLaysOutItsPointsToPaint) {
  struct Case {
    SlimeType type;
    size_t points;
  };
  for (Case c : {Case{SlimeType::LightBlue, 240}, Case{SlimeType::Gray, 240}, Case{SlimeType::Fizzet, 128},
                 Case{SlimeType::Drossel, 128}}) {
    const std::vector<puddle::Vector2> points = View::Game::TargetPointsOf(c.type);
    EXPECT_EQ(points.size(), c.points) << puddle::EnumName(c.type);
  }
}

TEST_F(Game16ScenarioTest, TheFirstSlimeIsReadyAtOnceWithoutTheSlideIn) {
  Open(DevOf(SlimeType::Orange));
  ASSERT_TRUE(presenter->ActiveSlime());
  EXPECT_EQ(Active().Owner().Parent(), presenter->SlimeContainerMain.Get());
  EXPECT_FALSE(presenter->SlideInPending());
  EXPECT_NE(presenter->NextStageTimeline->State(), puddle::PlayState::Playing);
  EXPECT_FALSE(presenter->audioSource->IsPlaying()) << "no slide-in sound at the start";
  EXPECT_EQ(Active().slimeColorRenderer->Color(), SlimeColor::White);
  EXPECT_EQ(Remaining(), 240);
  EXPECT_TRUE(Paint().PaintEnable());
}

// The whole loop for one kind of each drawing: taps paint, the body is finished when fewer than
// 6 points are left, it takes its colour, taps then do nothing, and the next slime of the same
// kind slides in white and ready.
class Game16EveryDrawingTest : public Game16ScenarioTest, public ::testing::WithParamInterface<SlimeType> {};

TEST_P(Game16EveryDrawingTest, PaintingTheBodyFinishesItAndTheNextSlimeSlidesIn) {
  const SlimeType type = GetParam();
  Open(DevOf(type));
  Ref<Slime> first = presenter->ActiveSlime();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetSlimeType(), type);
  const int points = Remaining();
  const puddle::Vector3 place = first->Owner().Position();

  int clicks = 0;
  first->OnSlimeClickAsObservable().Subscribe([&clicks](const puddle::Unit&) { ++clicks; }).AddTo(*first);
  const int taps = ColourIn(first);
  EXPECT_EQ(clicks, taps) << "every tap on the body paints";
  EXPECT_LT(taps, points / 4) << "a tap paints a wide blob, not a point";
  EXPECT_FALSE(Paint().PaintEnable());
  EXPECT_EQ(Remaining(), 0);
  EXPECT_EQ(Paint().BlobCount(), 0) << "the blobs go when the colour comes";
  EXPECT_TRUE(presenter->audioSource->IsPlaying()) << "the finishing tap still plays the tap sound";
  if (Model::IsColorKind(type)) {
    EXPECT_NE(first->slimeColorRenderer->Color(), SlimeColor::White);
  } else {
    EXPECT_EQ(first->body->Color(), master->PaintColor[type]);
    EXPECT_TRUE(first->FizzetObjects.front()->Owner().ActiveSelf());
    EXPECT_FALSE(first->FizzetEyeLineObjects.front()->Owner().ActiveSelf());
  }

  // Taps on the finished slime neither paint nor sound.
  TapWorld(WorldOf({0, 0}));
  EXPECT_EQ(clicks, taps);
  EXPECT_EQ(Paint().BlobCount(), 0);

  Seconds(Presenter::GamePresenter::VoiceDelay + Presenter::GamePresenter::NextDelay);
  EXPECT_TRUE(presenter->SlideInPending()) << "the next slime is on its way";
  EXPECT_EQ(presenter->ActiveSlime(), first) << "the finished slime stays until the slide-in ends";
  // The white slime glides in and stops where the finished one stood, without a jump at the end.
  Ref<Slime> incoming = presenter->SlimeContainerNext->GetComponentInChildren<Slime>();
  ASSERT_TRUE(incoming);
  float lastX = incoming->Owner().Position().x, biggestStep = 0;
  for (int f = 0; f < 600 && presenter->ActiveSlime() == first; ++f) {
    Frames(1);
    ASSERT_TRUE(incoming);
    biggestStep = std::max(biggestStep, std::abs(incoming->Owner().Position().x - lastX));
    lastX = incoming->Owner().Position().x;
  }
  EXPECT_LT(biggestStep, 0.6f);
  EXPECT_EQ(presenter->ActiveSlime(), incoming);
  EXPECT_NEAR(incoming->Owner().Position().x, place.x, 1e-4);
  EXPECT_NEAR(incoming->Owner().Position().y, place.y, 1e-4);
  ASSERT_TRUE(presenter->ActiveSlime());
  EXPECT_NE(presenter->ActiveSlime(), first);
  EXPECT_FALSE(first) << "the finished slime is gone";
  EXPECT_EQ(Active().GetSlimeType(), type);
  EXPECT_EQ(Active().Owner().Parent(), presenter->SlimeContainerMain.Get());
  EXPECT_EQ(presenter->SlimeContainerMain->LocalPosition(), puddle::Vector3(0, 0, 0));
  EXPECT_EQ(Remaining(), points);
  EXPECT_TRUE(Paint().PaintEnable());
  EXPECT_EQ(ColourIn(presenter->ActiveSlime()), taps) << "the second slime plays like the first";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Game16EveryDrawingTest,
                         ::testing::Values(SlimeType::LightBlue, SlimeType::Red, SlimeType::Fizzet, SlimeType::Drossel),
                         [](const auto& paramInfo) { return std::string(puddle::EnumName(paramInfo.param)); });

// The drawing, its mask and its points line up: every point to paint lies on the body, paint
// shows nowhere but on the body, and paint at every point covers the whole body.
class Game16DrawingLinesUpTest : public Game16ScenarioTest, public ::testing::WithParamInterface<SlimeType> {
 protected:
  std::vector<uint32_t> Screen() {
    const puddle::Framebuffer& frame = puddle::RenderSystem::Instance().RenderScreen();
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(frame.Width()) * frame.Height());
    for (int y = 0; y < frame.Height(); ++y) out.insert(out.end(), frame.Row(y), frame.Row(y) + frame.Width());
    width = frame.Width();
    height = frame.Height();
    return out;
  }
  // The pixel a world point falls on (rows from the top, as the framebuffer stores them).
  size_t PixelOf(puddle::Vector2 world) const {
    const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    const int x = static_cast<int>(s.x), y = height - 1 - static_cast<int>(s.y);
    return static_cast<size_t>(y) * width + x;
  }
  int width = 0, height = 0;
};

TEST_P(Game16DrawingLinesUpTest, PaintStaysOnTheBodyAndCoversIt) {
  Open(DevOf(GetParam()));
  Slime& slime = Active();
  // Only the body and the paint are drawn; the face and the line on top would hide paint.
  std::vector<puddle::SceneObject*> hidden;
  for (auto* r : slime.Owner().GetComponentsInChildren<puddle::SpriteRenderer>()) {
    if (r == slime.body.Get()) continue;
    r->Owner().SetActive(false);
    hidden.push_back(&r->Owner());
  }
  const std::vector<uint32_t> white = Screen();
  const puddle::Color bodyColor = slime.body->Color();
  slime.body->SetColor(puddle::Color(1, 0, 0, 1));
  const std::vector<uint32_t> red = Screen();
  slime.body->SetColor(bodyColor);
  std::vector<bool> body(white.size());
  size_t bodyPixels = 0;
  for (size_t i = 0; i < white.size(); ++i) bodyPixels += (body[i] = white[i] != red[i]) ? 1 : 0;
  ASSERT_GT(bodyPixels, 100000u);

  const std::vector<puddle::Vector2> points = Paint().LocalPoints();
  for (puddle::Vector2 p : points)
    EXPECT_TRUE(body[PixelOf(WorldOf(p))]) << "a point to paint off the body at " << p.x << ", " << p.y;

  // Paint at every point, and round the outside of the body too, without finishing it.
  for (puddle::Vector2 p : points) Paint().Paint(WorldOf(p));
  for (float x = -7; x <= 7; x += 2)
    for (float y = -6; y <= 6; y += 2) Paint().Paint(WorldOf({x, y}));
  Frames(1);
  const std::vector<uint32_t> painted = Screen();
  size_t outside = 0, covered = 0;
  for (size_t i = 0; i < white.size(); ++i) {
    if (painted[i] == white[i]) continue;
    (body[i] ? covered : outside) += 1;
  }
  EXPECT_EQ(outside, 0u) << "paint shows off the body";
  EXPECT_GT(static_cast<double>(covered) / static_cast<double>(bodyPixels), 0.995) << "part of the body cannot be painted";
  for (auto* o : hidden) o->SetActive(true);
}

INSTANTIATE_TEST_SUITE_P(Drawings, Game16DrawingLinesUpTest,
                         ::testing::Values(SlimeType::Yellow, SlimeType::Fizzet, SlimeType::Drossel),
                         [](const auto& paramInfo) { return std::string(puddle::EnumName(paramInfo.param)); });

TEST_F(Game16ScenarioTest, TapsOffTheSlimePaintNothing) {
  Open(DevOf(SlimeType::Pink));
  for (puddle::Vector2 world : {puddle::Vector2{-6.2f, 6.0f}, puddle::Vector2{6.0f, -8.0f}, puddle::Vector2{0, 5.5f}})
    TapWorld(world);
  EXPECT_EQ(Remaining(), 240);
  EXPECT_EQ(Paint().BlobCount(), 0);
}

TEST_F(Game16ScenarioTest, AKindOutsideTheListIsAnError) {
  Open(DevOf(SlimeType::Pink));
  master->type = static_cast<SlimeTypeDev>(11);
  EXPECT_THROW(presenter->SetNext(), std::out_of_range);
}

// Leaving the game while the finished slime waits for its line, or while the next one slides in,
// ends the sequence silently.
TEST_F(Game16ScenarioTest, LeavingMidSequenceEndsItQuietly) {
  for (double leaveAfter : {0.1, 1.0, 2.2}) {
    SCOPED_TRACE(leaveAfter);
    Open(DevOf(SlimeType::Purple));
    ColourIn(presenter->ActiveSlime());
    Seconds(leaveAfter);
    LoadScene("Game01");
    EXPECT_NO_THROW(Seconds(3));
    EXPECT_EQ(Engine().ActiveScene()->Name(), "Game01");
  }
}

// A child tapping and dragging anywhere for a long while: slimes keep coming, every kind appears,
// and the scene does not grow.
TEST_F(Game16ScenarioTest, LongRandomPlayKeepsTheSlimesComing) {
  Open(SlimeTypeDev::Random);
  std::set<SlimeType> kinds;
  int finished = 0;
  size_t most = 0, first = 0;
  Ref<Slime> last;
  for (int frame = 0; frame < kLongRunFrames; ++frame) {
    if (presenter->ActiveSlime() != last) {
      last = presenter->ActiveSlime();
      kinds.insert(last->GetSlimeType());
      ++finished;
    }
    const int r = puddle::Random::Range(0, 10);
    if (r < 3 && Paint().PaintEnable() && !Paint().LocalPoints().empty()) {
      // Mostly where paint is still missing, as a child would aim.
      const auto& points = Paint().LocalPoints();
      const puddle::Vector2 w = WorldOf(points[puddle::Random::Range(0, static_cast<int>(points.size()))]);
      const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
      puddle::Input::InjectFingerDown(0, {s.x, s.y});
    } else if (r == 3) {
      puddle::Input::InjectFingerDown(1, {puddle::Random::Range(0.0f, 1278.0f), puddle::Random::Range(0.0f, 2048.0f)});
    } else if (r == 4) {
      puddle::Input::InjectFingerMove(1, {puddle::Random::Range(0.0f, 1278.0f), puddle::Random::Range(0.0f, 2048.0f)});
    } else {
      puddle::Input::InjectFingerUp(0, {640, 1024});
      if (r == 5) puddle::Input::InjectFingerUp(1, {640, 1024});
    }
    Frames(1);
    const size_t renderers = Engine().FindObjectsOfType<puddle::SpriteRenderer>(true).size();
    if (frame == 0) first = renderers;
    most = std::max(most, renderers);
  }
  EXPECT_GE(finished, kLongRunFrames / 500);
  if (kLongRunFrames >= 20000) {
    EXPECT_EQ(kinds.size(), 10u) << "every kind comes up";
  }
  EXPECT_LT(most, first + 80) << "blobs or slimes are left behind";
}

}  // namespace
}  // namespace Quibblo::Game16
