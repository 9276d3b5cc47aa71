// Game 1 as the child plays it: the real scene, headless, with taps on the slimes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "games/game01/interactor/GameInteractor.hpp"
#include "games/game01/presenter/GamePresenter.hpp"
#include "games/game01/view/game/LayoutPattern.hpp"
#include "games/game01/view/game/SlimeContainer.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game01 {
namespace {

using Common::Slime::SlimeNormalShapeType;
using puddle::Ref;
using View::Game::LayoutPattern;
using View::Game::SlimeContainer;

// Every test starts two frames into a freshly loaded scene. The helpers take a slime's Index(),
// not its place in the list, and look only in the layout that was drawn.
class Game01ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game01ScenarioTest() {
    LoadScene("Game01");
    Frames(2);
    interactor = &The<Interactor::GameInteractor>();
    presenter = &The<Presenter::GamePresenter>();
    for (const auto& layout : presenter->layoutPatternList)
      if (layout->Index() == interactor->CurrentLayoutPatternIndex()) current = layout;
  }
  // Gives an empty Ref when no slime has that index. StateOf and the tests use the result without
  // checking it, so they pass low indices that a layout of at least five slimes numbered from zero
  // has.
  Ref<SlimeContainer> Slime(int index) const {
    for (const auto& s : current->slimeContainerList)
      if (s->Index() == index) return s;
    return {};
  }
  // Reads the interactor's list again on each call, so the answer follows the frames the test has
  // stepped in between.
  bool Changing(int index) const {
    const auto& list = interactor->SlimeTransformingIndexList();
    return std::find(list.begin(), list.end(), index) != list.end();
  }
  std::string StateOf(int index) const { return Slime(index)->animator->GetCurrentAnimatorStateInfo(0).name; }
  bool TapSoundPlaying() const { return presenter->audioSource->IsPlaying(); }

  Ref<Interactor::GameInteractor> interactor;
  Ref<Presenter::GamePresenter> presenter;
  Ref<LayoutPattern> current;
};

TEST_F(Game01ScenarioTest, OneArrangementOfFiveToEightSlimesDrifts) {
  int active = 0;
  for (const auto& layout : presenter->layoutPatternList) {
    // The bool adds 0 or 1, so the sum is the number of layouts showing. The check below it ties
    // that one layout to the index the interactor reports.
    active += layout->Owner().ActiveInHierarchy();
    EXPECT_EQ(layout->Owner().ActiveInHierarchy(), layout == current);
  }
  EXPECT_EQ(active, 1);
  EXPECT_GE(presenter->LayoutPatternCount(), 3);
  const int count = static_cast<int>(current->slimeContainerList.size());
  EXPECT_GE(count, 5);
  EXPECT_LE(count, 8);
  Seconds(1);
  // Counts from 0 to count - 1 and looks each slime up by index, so this relies on gapless
  // numbering from zero; a gap would give an empty Ref.
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(Slime(i)->rigidbody->Velocity().Magnitude(), 0.1f);
    EXPECT_EQ(StateOf(i), "Wait");
    // A drifting slime has its ordinary shape's radius from the start.
    EXPECT_FLOAT_EQ(Slime(i)->collider->Radius(), Slime(i)->ShapeColliderDictionary().at(SlimeNormalShapeType::Base));
  }
}

TEST_F(Game01ScenarioTest, ATappedSlimeStopsMorphsHoldsAndDriftsOnAgain) {
  auto slime = Slime(0);
  Tap(slime->OwnerRef());
  EXPECT_TRUE(Changing(0));
  EXPECT_TRUE(TapSoundPlaying());
  const std::string state = StateOf(0);
  EXPECT_TRUE(state.rfind("NormalTo", 0) == 0) << state;
  // The collider follows the new shape at once.
  const auto& radii = slime->ShapeColliderDictionary();
  const float held = slime->collider->Radius();
  bool shapeFound = false;
  for (const auto& [shape, radius] : radii) {
    // "NormalTo" has 8 letters, so cutting them off "NormalToLiquid" leaves "Liquid", the name of
    // the shape the slime is changing into. shapeFound then proves that one radius was really
    // compared.
    if (state.substr(8) != puddle::EnumName(shape)) continue;
    shapeFound = true;
    EXPECT_FLOAT_EQ(held, radius);
  }
  EXPECT_TRUE(shapeFound) << state;
  Seconds(2);
  EXPECT_TRUE(Changing(0));
  EXPECT_EQ(StateOf(0), state.substr(8));  // holding the shape ("Liquid", "Spine", ...)
  EXPECT_FLOAT_EQ(slime->collider->Radius(), held);
  // Together with the 2 seconds above this makes 5 seconds since the tap: 3 for the hold and about
  // 2 for the changes there and back.
  Seconds(3);  // the hold (3 s) and the way back are over
  EXPECT_FALSE(Changing(0));
  EXPECT_EQ(StateOf(0), "Wait");
  EXPECT_FLOAT_EQ(slime->collider->Radius(), radii.at(SlimeNormalShapeType::Base));
  Seconds(0.5);
  EXPECT_GT(slime->rigidbody->Velocity().Magnitude(), 0.1f);
}

TEST_F(Game01ScenarioTest, ATapOnAChangingSlimeDoesNothingAndIsSilent) {
  auto slime = Slime(1);
  Tap(slime->OwnerRef());
  ASSERT_TRUE(Changing(1));
  Seconds(1.5);  // the tap sound is over; the slime holds its shape
  // The sound must have stopped by now, or the silence checked after the second tap would prove
  // nothing. In the same way the state is saved first, to show that the tap did not restart the
  // change.
  ASSERT_FALSE(TapSoundPlaying());
  const std::string state = StateOf(1);
  Tap(slime->OwnerRef());
  EXPECT_FALSE(TapSoundPlaying());
  EXPECT_EQ(StateOf(1), state);
  // The index must be listed exactly once: a second entry would mean that the ignored tap was
  // recorded as well.
  EXPECT_EQ(std::count(interactor->SlimeTransformingIndexList().begin(), interactor->SlimeTransformingIndexList().end(), 1), 1);
}

TEST_F(Game01ScenarioTest, TwoSlimesChangeAndReturnIndependently) {
  Tap(Slime(0)->OwnerRef());
  Seconds(1);
  Tap(Slime(2)->OwnerRef());
  // Comparing vectors compares order too: slime 0 was tapped first and stands before slime 2.
  EXPECT_EQ(interactor->SlimeTransformingIndexList(), (std::vector<int>{0, 2}));
  int frames = 0;
  // The limit of 600 frames, ten seconds at 60 a second, ends the loop if slime 0 never returns;
  // the check after it then fails instead of the test hanging.
  while (Changing(0) && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(Changing(0));
  EXPECT_TRUE(Changing(2));  // tapped a second later, still on its way
  EXPECT_EQ(StateOf(0), "Wait");
  // Slime 2 was tapped about one second after slime 0, so 1.2 seconds covers that delay with a
  // little to spare.
  Seconds(1.2);
  EXPECT_FALSE(Changing(2));
  EXPECT_EQ(StateOf(2), "Wait");
}

// What one visit shows after two seconds: the layout drawn and where each of its slimes has drifted
// (the pushes are draws too).
struct VisitRecord {
  int layout = -1;
  std::vector<float> positions;
  // The defaulted comparison takes the floats as they are, without a tolerance, so a repeated
  // visit must end in exactly the same positions.
  bool operator==(const VisitRecord&) const = default;
};

class Game01SeedTest : public GamesTesting::GameSceneWorld {
 protected:
  VisitRecord Visit(uint64_t seed) {
    // The seed is set before the scene loads, so that the layout draw and the pushes both come
    // from it.
    puddle::Random::InitState(seed);
    LoadScene("Game01");
    Frames(120);
    VisitRecord record;
    record.layout = The<Interactor::GameInteractor>().CurrentLayoutPatternIndex();
    for (const auto& layout : The<Presenter::GamePresenter>().layoutPatternList) {
      if (layout->Index() != record.layout) continue;
      for (const auto& slime : layout->slimeContainerList) {
        puddle::Vector3 p = slime->Owner().Position();
        record.positions.insert(record.positions.end(), {p.x, p.y});
      }
    }
    return record;
  }
};

TEST_F(Game01SeedTest, TheSameSeedRepeatsAVisitAndOtherSeedsDrawOtherLayouts) {
  const VisitRecord first = Visit(7);
  EXPECT_EQ(Visit(7), first);
  // Compares positions and not layouts, because two seeds may well draw the same layout and still
  // push its slimes differently.
  EXPECT_NE(Visit(8).positions, first.positions);
  std::set<int> layouts;
  for (uint64_t seed = 1; seed <= 10; ++seed) layouts.insert(Visit(seed).layout);
  EXPECT_GT(layouts.size(), 1u);
}

}  // namespace
}  // namespace Quibblo::Game01
