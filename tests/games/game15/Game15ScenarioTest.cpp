// Game 15 as the child plays it: the real scene, headless, with taps on the specks of dust.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/content/Document.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "games/game15/model/MasterData.hpp"
#include "games/game15/presenter/GamePresenter.hpp"
#include "games/game15/view/game/Dust.hpp"
#include "games/game15/view/game/SlimeContainer.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Core/TrellinException.hpp"
#include "trellin/Message/PlayMEStartMessage.hpp"

namespace Quibblo::Game15 {
namespace {

using Common::Slime::SlimeColor;
using Model::SlimePattern;
using Model::SlimeType;
using puddle::Ref;
using View::Game::Dust;
using View::Game::SlimeContainer;

using GamesTesting::kLongRunFrames;

SlimePattern PatternOf(SlimeType type) { return static_cast<SlimePattern>(static_cast<int>(type) + 1); }

class Game15ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  // Loads the real scene with every new slime of `pattern` (the master data's choice otherwise).
  void Open(std::optional<SlimePattern> pattern = std::nullopt) {
    ASSERT_NO_FATAL_FAILURE(OpenGameWithKind(15, pattern, master));
    presenter = &The<Presenter::GamePresenter>();
  }
  SlimeContainer& Active() const { return *presenter->ActiveSlime(); }
  const std::vector<Ref<Dust>>& Specks() const { return Active().slime->dustControll->dusts; }
  // The speck's sprite is on screen for a person (its wipe hides it at the end).
  static bool Shown(const Ref<Dust>& dust) { return dust->spriteRenderer->Owner().ActiveInHierarchy(); }
  // Waits until another slime than `old` is the active one and the slide has ended.
  void WaitForNext(Ref<SlimeContainer> old) {
    for (int f = 0; f < 900 && (presenter->ActiveSlime() == old || presenter->SlideInPending()); ++f) Frames(1);
  }

  Ref<Model::MasterData> master;
  Presenter::GamePresenter* presenter = nullptr;
};

// The whole loop for the ordinary slime and each special kind: every tapped speck is wiped with
// both sounds, the slime finishes only after the last wipe has ended (jingle and completion
// animation), and the next slime of the same kind slides in dusty and tappable.
class Game15EveryKindTest : public Game15ScenarioTest, public ::testing::WithParamInterface<SlimeType> {};

TEST_P(Game15EveryKindTest, WipingEverySpeckFinishesTheSlimeAndTheNextSlidesIn) {
  const SlimeType type = GetParam();
  Open(PatternOf(type));
  Ref<SlimeContainer> first = presenter->ActiveSlime();
  ASSERT_TRUE(first);
  const SlimeColor colour = first->slime->slimeColorRenderer->Color();
  const size_t specks = Specks().size();
  ASSERT_GT(specks, 0u);
  int jingles = 0;
  auto jingleWatch =
      puddle::MessageBroker::Default().Receive<::Trellin::Runtime::Scripts::Message::PlayMEStartMessage>().Subscribe(
          [&jingles](const ::Trellin::Runtime::Scripts::Message::PlayMEStartMessage&) { ++jingles; });

  for (size_t i = 0; i < specks; ++i) {
    const Ref<Dust> dust = Specks()[i];
    Tap(dust->OwnerRef());
    EXPECT_TRUE(dust->IsCleaned()) << "speck " << i;
    EXPECT_FALSE(dust->DustCollider->Enabled());
    EXPECT_TRUE(presenter->audioSource->IsPlaying()) << "the tap and wipe sounds";
    EXPECT_EQ(presenter->Completing(), i + 1 == specks);
  }
  // The last wipe is still playing: nothing of the ending yet, and no more taps.
  ASSERT_TRUE(first->IsDustAnimation());
  EXPECT_FALSE(Specks().front()->EnableTap());
  EXPECT_NE(first->slime->Complete->State(), puddle::PlayState::Playing);
  for (int f = 0; f < 120 && first->IsDustAnimation(); ++f) Frames(1);
  Frames(1);
  EXPECT_EQ(first->slime->Complete->State(), puddle::PlayState::Playing) << "the completion starts after the last wipe";
  for (const auto& dust : Specks()) EXPECT_FALSE(Shown(dust)) << "a wiped speck is still drawn";
  Seconds(0.8);  // the music player's fade before the jingle
  EXPECT_EQ(jingles, 1);

  WaitForNext(first);
  ASSERT_TRUE(presenter->ActiveSlime());
  EXPECT_FALSE(first) << "the clean slime is gone";
  EXPECT_EQ(Active().Owner().Parent(), presenter->SlimeContainerMain.Get());
  EXPECT_EQ(presenter->SlimeContainerMain->LocalPosition(), puddle::Vector3(0, 0, 0));
  EXPECT_EQ(Active().slime->slimeColorRenderer->Color(), colour) << "a fixed kind keeps its colour";
  EXPECT_EQ(Specks().size(), specks);
  for (const auto& dust : Specks()) {
    EXPECT_FALSE(dust->IsCleaned());
    EXPECT_TRUE(dust->EnableTap());
    EXPECT_TRUE(Shown(dust));
  }
  jingleWatch.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Kinds, Game15EveryKindTest,
                         ::testing::Values(SlimeType::Orange, SlimeType::Crovan, SlimeType::Drossel, SlimeType::Fizzet),
                         [](const auto& paramInfo) { return std::string(puddle::EnumName(paramInfo.param)); });

TEST_F(Game15ScenarioTest, TheColourKindsPaintTheOrdinarySlime) {
  struct Case {
    SlimeType type;
    SlimeColor colour;
  };
  for (Case c : {Case{SlimeType::LightBlue, SlimeColor::LightBlue}, Case{SlimeType::Green, SlimeColor::Green},
                 Case{SlimeType::BlueGreen, SlimeColor::BlueGreen}, Case{SlimeType::Magenta, SlimeColor::Magenta},
                 Case{SlimeType::Gray, SlimeColor::Gray}}) {
    SCOPED_TRACE(puddle::EnumName(c.type));
    Open(PatternOf(c.type));
    EXPECT_EQ(Active().slime->slimeColorRenderer->Color(), c.colour);
  }
}

TEST_F(Game15ScenarioTest, TheIncomingSlimeTakesNoTapsUntilItHasArrived) {
  Open(PatternOf(SlimeType::Pink));
  Ref<SlimeContainer> first = presenter->ActiveSlime();
  for (const auto& dust : Specks()) Tap(dust->OwnerRef());
  for (int f = 0; f < 600 && !presenter->SlideInPending(); ++f) Frames(1);
  ASSERT_TRUE(presenter->SlideInPending());
  Ref<SlimeContainer> incoming = presenter->SlimeContainerNext->GetComponentInChildren<SlimeContainer>();
  ASSERT_TRUE(incoming);
  Seconds(0.9);  // most of the way in
  const Ref<Dust> speck = incoming->slime->dustControll->dusts.front();
  Tap(speck->OwnerRef());
  EXPECT_FALSE(speck->IsCleaned());
  WaitForNext(first);
  EXPECT_EQ(presenter->ActiveSlime(), incoming);
  Tap(speck->OwnerRef());
  EXPECT_TRUE(speck->IsCleaned());
}

TEST_F(Game15ScenarioTest, AKindOutsideTheListMakesNoNextSlime) {
  Open(PatternOf(SlimeType::Pink));
  master->type = static_cast<SlimePattern>(12);
  presenter->SetNext();
  Frames(1);
  EXPECT_EQ(presenter->SlimeContainerNext->ChildCount(), 0);
  EXPECT_FALSE(presenter->SlideInPending());
}

// A slime without specks would stay on screen for ever: its template does not build (and so the
// content lint, which builds every layout, reports it).
TEST_F(Game15ScenarioTest, ATemplateWithoutSpecksDoesNotBuild) {
  puddle::Json doc = Catalog().DocumentOf("Game15SlimeNormal");
  std::function<void(puddle::Json&)> clear = [&clear](puddle::Json& object) {
    if (object.contains("components"))
      for (auto& component : object["components"])
        if (component["type"] == "Quibblo.Game15.View.Game.DustControll") component["fields"]["dusts"] = puddle::Json::array();
    if (object.contains("children"))
      for (auto& child : object["children"]) clear(child);
  };
  for (auto& object : doc["objects"]) clear(object);
  puddle::Scene& scene = Engine().CreateScene("NoSpecks");
  Engine().SetActiveScene(&scene);
  puddle::DocumentBuilder builder("Game15SlimeNoSpecks.layout.json", &Catalog());
  try {
    builder.Build(doc, &scene, nullptr);
    builder.Activate();
    ADD_FAILURE() << "a slime without specks was built";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("dusts"), std::string::npos) << e.what();
  }
}

// Leaving while the last wipe plays, during the completion animation, or during the slide-in ends
// the sequence silently.
TEST_F(Game15ScenarioTest, LeavingMidSequenceEndsItQuietly) {
  for (double leaveAfter : {0.1, 1.0, 2.4}) {
    SCOPED_TRACE(leaveAfter);
    Open(PatternOf(SlimeType::Purple));
    for (const auto& dust : Specks()) Tap(dust->OwnerRef());
    Seconds(leaveAfter);
    LoadScene("Game01");
    EXPECT_NO_THROW(Seconds(3));
    EXPECT_EQ(Engine().ActiveScene()->Name(), "Game01");
  }
}

// A child tapping and dragging anywhere with two fingers for a long while: slimes keep coming,
// every kind appears, and the scene does not grow.
TEST_F(Game15ScenarioTest, LongRandomPlayKeepsTheSlimesComing) {
  Open(SlimePattern::Random);
  std::set<SlimeType> kinds;
  int slimes = 0;
  size_t most = 0, first = 0;
  Ref<SlimeContainer> last;
  for (int frame = 0; frame < kLongRunFrames; ++frame) {
    if (presenter->ActiveSlime() != last) {
      last = presenter->ActiveSlime();
      kinds.insert(presenter->ActiveSlimeType());
      ++slimes;
    }
    const int r = puddle::Random::Range(0, 10);
    if (r < 3) {
      // Mostly on a speck still dusty, as a child would aim.
      std::vector<Ref<Dust>> dusty;
      for (const auto& d : Specks())
        if (!d->IsCleaned()) dusty.push_back(d);
      if (!dusty.empty())
        PressAt(dusty[static_cast<size_t>(puddle::Random::Range(0, static_cast<int>(dusty.size())))]->OwnerRef());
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
  EXPECT_GE(slimes, kLongRunFrames / 500);
  if (kLongRunFrames >= 20000) {
    EXPECT_EQ(kinds.size(), 11u) << "every kind comes up";
  }
  EXPECT_LE(most, 2 * first + 10) << "slimes are left behind";
}

}  // namespace
}  // namespace Quibblo::Game15
