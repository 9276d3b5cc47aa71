// Game 18 as the child plays it: the real scene, headless, with taps on the slimes.
#include <gtest/gtest.h>

#include "engine/content/Document.hpp"
#include "engine/core/Input.hpp"
#include "engine/rx/FrameStreams.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game18/interactor/GameInteractor.hpp"
#include "games/game18/presenter/GamePresenter.hpp"
#include "games/game18/view/game/SlimeArea.hpp"
#include "games/game18/view/game/SlimeNormal.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game18 {
namespace {

using Common::Slime::SlimeColor;
using Model::SlimeAreaType;
using Model::SlimeStatus;
using puddle::Ref;
using View::Game::SlimeArea;
using View::Game::SlimeNormal;

class Game18ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  // Loads the real scene; `colours` replaces the scene's colour list when given.
  void Open(std::vector<SlimeColor> colours = {}) {
    puddle::Input::SetMultiTouchEnabled(true);
    if (!colours.empty()) {
      puddle::Json doc = Catalog().DocumentOf("Game18");
      for (auto& object : doc["objects"])
        if (object["name"] == "Interactor") {
          puddle::Json list = puddle::Json::array();
          for (SlimeColor c : colours) list.push_back(std::string(puddle::EnumName(c)));
          object["components"][0]["fields"]["enabledSlimeColorList"] = list;
        }
      puddle::Scene& scene = Engine().CreateScene("Game18");
      Engine().SetActiveScene(&scene);
      puddle::DocumentBuilder builder("Game18.scene.json", &Catalog());
      builder.Build(doc, &scene, nullptr);
      builder.Activate();
    } else {
      LoadScene("Game18");
    }
    Frames(2);
    interactor = &The<Interactor::GameInteractor>();
    presenter = &The<Presenter::GamePresenter>();
    for (const auto& area : presenter->slimeAreaList)
      if (area->AreaType() == SlimeAreaType::Play) play = area;
  }
  Ref<SlimeNormal> Slime(int index) const {
    for (const auto& s : play->slimeNormalList)
      if (s->Index() == index) return s;
    return {};
  }
  SlimeStatus StatusOf(int index) const { return interactor->SlimeStatusList()[index]; }
  std::string StateOf(int index) const { return Slime(index)->animator->GetCurrentAnimatorStateInfo(0).name; }
  int Count() const { return static_cast<int>(play->slimeNormalList.size()); }
  SlimeColor PlayColour() const { return play->slimeColorRendererList.front()->Color(); }
  // Taps every slime in index order, each after the previous one has landed, then waits for the
  // next group to be ready (`CurrentPatternIndex` moves on).
  void PlayOneGroup() {
    const int before = interactor->CurrentPatternIndex();
    for (int i = 0; i < Count(); ++i) {
      Tap(Slime(i)->OwnerRef());
      for (int f = 0; f < 300 && StatusOf(i) != SlimeStatus::fallen; ++f) Frames(1);
      ASSERT_EQ(StatusOf(i), SlimeStatus::fallen) << "slime " << i;
    }
    for (int f = 0; f < 600 && interactor->CurrentPatternIndex() == before; ++f) Frames(1);
    for (int f = 0; f < 600 && StatusOf(0) != SlimeStatus::waiting; ++f) Frames(1);
    Frames(2);
  }

  Ref<Interactor::GameInteractor> interactor;
  Ref<Presenter::GamePresenter> presenter;
  Ref<SlimeArea> play;
};

TEST_F(Game18ScenarioTest, AGroupOfOneColourIdlesAndMultiTouchIsOffWhileTheSceneLives) {
  Open();
  EXPECT_FALSE(puddle::Input::MultiTouchEnabled());
  EXPECT_GE(interactor->enabledSlimeColorList.size(), 4u);
  EXPECT_GE(interactor->fallStartPositionList.size(), static_cast<size_t>(Count()));
  for (const auto& renderer : play->slimeColorRendererList) EXPECT_EQ(renderer->Color(), interactor->enabledSlimeColorList[0]);
  for (int i = 0; i < Count(); ++i) {
    EXPECT_EQ(StatusOf(i), SlimeStatus::waiting);
    EXPECT_EQ(StateOf(i), "Wait");
  }
  Engine().UnloadScene(Engine().ActiveScene());
  Frames(1);
  EXPECT_TRUE(puddle::Input::MultiTouchEnabled());
}

TEST_F(Game18ScenarioTest, ATappedSlimeDropsFromTheFirstSlotWhileTheOthersFreeze) {
  Open();
  Tap(Slime(2)->OwnerRef());
  EXPECT_EQ(StatusOf(2), SlimeStatus::falling);
  EXPECT_FALSE(Slime(2)->TapEnabled());
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(StatusOf(i), SlimeStatus::stopping) << i;
  EXPECT_EQ(StateOf(2), "Dismiss");
  Seconds(1);
  const auto slot = interactor->fallStartPositionList[0];
  EXPECT_NEAR(Slime(2)->Position().x, slot.x, 1e-4f);
  EXPECT_NEAR(Slime(2)->Position().y, slot.y, 1e-4f);
  EXPECT_EQ(StateOf(2), "Fall");
  Seconds(1.5);
  EXPECT_EQ(StatusOf(2), SlimeStatus::fallen);
  for (int i : {0, 1, 3, 4}) {
    EXPECT_EQ(StatusOf(i), SlimeStatus::waiting) << i;
    EXPECT_EQ(StateOf(i), "Wait") << i;
  }
}

TEST_F(Game18ScenarioTest, ADoubleTapDropsOnce) {
  Open();
  auto slime = Slime(1)->OwnerRef();
  PressAt(slime);
  Frames(1);
  ReleaseAt(slime);
  PressAt(slime);  // the second tap arrives in the very next frame
  Frames(1);
  ReleaseAt(slime);
  Frames(1);
  Seconds(3);
  EXPECT_EQ(StatusOf(1), SlimeStatus::fallen);
  // Only one fall slot was used: the next slime takes slot 1.
  Tap(Slime(0)->OwnerRef());
  Seconds(0.8);
  const auto slot = interactor->fallStartPositionList[1];
  EXPECT_NEAR(Slime(0)->Position().x, slot.x, 1e-4f);
}

TEST_F(Game18ScenarioTest, TheLastLandingUnitesExactlyOnceAndTheNextGroupIsReady) {
  Open();
  const auto originals = interactor->SlimeOriginalPositionList();
  int unites = 0;
  auto watch = puddle::Observables::EveryUpdate()
                   .Select([this](const long long&) { return presenter->timelineUnite->State(); })
                   .DistinctUntilChanged()
                   .Subscribe([&](const puddle::PlayState& s) { unites += s == puddle::PlayState::Playing; });
  PlayOneGroup();
  watch.Dispose();
  EXPECT_EQ(unites, 1);
  EXPECT_EQ(interactor->CurrentPatternIndex(), 1);
  EXPECT_EQ(PlayColour(), interactor->enabledSlimeColorList[1]);
  EXPECT_FALSE(Trellin::EventPreventer::IsPrevented());
  for (int i = 0; i < Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(StatusOf(i), SlimeStatus::waiting);
    EXPECT_TRUE(Slime(i)->TapEnabled());
    EXPECT_EQ(StateOf(i), "Wait");
    EXPECT_NEAR(Slime(i)->Position().x, originals[static_cast<size_t>(i)].x, 1e-4f);
    EXPECT_NEAR(Slime(i)->Position().y, originals[static_cast<size_t>(i)].y, 1e-4f);
  }
  // The fall slots start again at 0.
  Tap(Slime(3)->OwnerRef());
  Seconds(0.8);
  EXPECT_NEAR(Slime(3)->Position().x, interactor->fallStartPositionList[0].x, 1e-4f);
}

TEST_F(Game18ScenarioTest, ThreeColoursCycleInOrder) {
  Open({SlimeColor::Red, SlimeColor::Blue, SlimeColor::Yellow});
  std::vector<SlimeColor> seen{PlayColour()};
  for (int group = 0; group < 3; ++group) {
    PlayOneGroup();
    seen.push_back(PlayColour());
  }
  EXPECT_EQ(seen, (std::vector<SlimeColor>{SlimeColor::Red, SlimeColor::Blue, SlimeColor::Yellow, SlimeColor::Red}));
}

TEST_F(Game18ScenarioTest, LeavingDuringTheUniteRestoresMultiTouch) {
  Open();
  for (int i = 0; i < Count(); ++i) {
    Tap(Slime(i)->OwnerRef());
    for (int f = 0; f < 300 && StatusOf(i) != SlimeStatus::fallen; ++f) Frames(1);
  }
  Frames(10);
  ASSERT_EQ(presenter->timelineUnite->State(), puddle::PlayState::Playing);
  Engine().UnloadScene(Engine().ActiveScene());
  Frames(2);
  EXPECT_TRUE(puddle::Input::MultiTouchEnabled());
}

}  // namespace
}  // namespace Quibblo::Game18
