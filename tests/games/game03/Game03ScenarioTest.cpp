// Game 3 as the child plays it: the real scene, headless, with taps on the boxes.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/content/Document.hpp"
#include "engine/core/Log.hpp"
#include "games/game03/interactor/GameInteractor.hpp"
#include "games/game03/presenter/GamePresenter.hpp"
#include "games/game03/view/game/Area.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game03 {
namespace {

using Model::AreaType;
using Model::BoxColorItem;
using Model::BoxColorSet;
using Model::BoxContentType;
using puddle::Ref;
using View::Game::Box;

// Nothing is loaded by the constructor here: each test calls Open, because some need to change the
// scene document first. Open also fills the four references, so the helpers below work only after
// it, and a second Open points them at the new scene.
class Game03ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  using Edit = std::function<void(puddle::Json& scene)>;

  // Loads the real scene; `edit` may change its document first.
  void Open(const Edit& edit = {}) {
    // An empty function tests false and leaves the shipped scene as it is. Otherwise the edit
    // works on a local copy of the document.
    if (edit) {
      puddle::Json doc = Catalog().DocumentOf("Game03");
      edit(doc);
      LoadSceneFrom("Game03", doc);
    } else {
      LoadScene("Game03");
    }
    Frames(2);
    interactor = &The<Interactor::GameInteractor>();
    presenter = &The<Presenter::GamePresenter>();
    play = presenter->areaDictionary[AreaType::AreaPlay];
    transition = presenter->areaDictionary[AreaType::AreaTransition];
  }
  // Returns a reference into `doc`, so what a caller assigns lands in the document that gets
  // loaded. Only the top-level objects are searched, and an unknown name throws, so an edit can't
  // quietly miss its target.
  static puddle::Json& Object(puddle::Json& doc, const std::string& name) {
    for (auto& object : doc["objects"])
      if (object["name"] == name) return object;
    throw std::runtime_error("no object " + name);
  }
  // Every choice of the row draws from `contents`.
  static Edit Choices(std::vector<std::vector<std::string>> contents) {
    // The contents are captured by value because the returned function runs later, inside Open.
    // Each inner list becomes one entry of the choice list: {{"Cake"}, {"Mimic"}} gives two
    // entries with one content each.
    return [contents](puddle::Json& doc) {
      puddle::Json list = puddle::Json::array();
      for (const auto& c : contents) list.push_back({{"contentList", c}});
      Object(doc, "Interactor")["components"][0]["fields"]["boxContentChoiceList"] = list;
    };
  }
  Ref<Box> BoxAt(int i) const { return play->boxList[static_cast<size_t>(i)]; }
  std::string StateOf(int i) const { return BoxAt(i)->animator->GetCurrentAnimatorStateInfo(0).name; }
  puddle::Color BodyColour(const Ref<View::Game::Area>& area, int i) const {
    return area->boxList[static_cast<size_t>(i)]->colorItemDictionary[BoxColorItem::Color].front()->Color();
  }
  puddle::Color SchemeColour(BoxColorSet set) const {
    auto sets = interactor->boxColorSetDictionary;
    return sets[set][BoxColorItem::Color];
  }
  bool Playing(const Ref<puddle::PlayableDirector>& player) const {
    return player && player->State() == puddle::PlayState::Playing;
  }
  // Tests the condition before each frame and once more after the last, so a condition that
  // already holds costs no frame and one met by the final frame still counts.
  bool Until(const std::function<bool()>& done, int frames = 900) {
    for (int f = 0; f < frames; ++f) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Taps a box and waits for the next row to be ready.
  void PlayRound(int box) {
    // The scheme has to be noted before the tap, as its change is the sign that a new row was
    // drawn. That alone is not enough to go on: the slide must also have ended and box 0 be back
    // in "Wait", or the next tap could come too early.
    const BoxColorSet before = interactor->CurrentColorSet();
    Tap(BoxAt(box)->OwnerRef());
    ASSERT_TRUE(Until([&] { return interactor->CurrentColorSet() != before; }));
    ASSERT_TRUE(Until([&] { return !Playing(presenter->timelineMoveToNext) && StateOf(0) == "Wait"; }));
  }

  Ref<Interactor::GameInteractor> interactor;
  Ref<Presenter::GamePresenter> presenter;
  Ref<View::Game::Area> play;
  Ref<View::Game::Area> transition;
};

TEST_F(Game03ScenarioTest, ARedRowWaitsWithOneDrawnContentInEachBox) {
  Open();
  EXPECT_EQ(interactor->CurrentColorSet(), BoxColorSet::Red);
  // The list is indexed by box number below, so its length is settled first.
  ASSERT_EQ(static_cast<int>(interactor->CurrentContentList().size()), play->BoxCount());
  for (int i = 0; i < play->BoxCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BodyColour(play, i), SchemeColour(BoxColorSet::Red));
    EXPECT_EQ(StateOf(i), "Wait");
    EXPECT_EQ(BoxAt(i)->Content(), interactor->CurrentContentList()[static_cast<size_t>(i)]);
    // Entries may hold no object, hence the null check. Of the objects present, only the one keyed
    // by the drawn content may be active.
    for (auto& [content, object] : BoxAt(i)->contentObjectDictionary.ToDictionary())
      if (object) {
        EXPECT_EQ(object->ActiveSelf(), content == BoxAt(i)->Content()) << puddle::EnumName(content);
      }
  }
}

TEST_F(Game03ScenarioTest, TheTappedBoxOpensTheOthersShutAndLaterTapsDoNothing) {
  Open(Choices({{"Cake"}, {"Mimic"}, {"Donut"}}));
  // The mimic's box is drawn at random, so it has to be searched for. The box after it, wrapping
  // at the end of the row, is then sure to hold an item: with three boxes and the mimic in 2, (2 +
  // 1) % 3 gives 0.
  int mimic = -1;
  for (int i = 0; i < play->BoxCount(); ++i)
    if (BoxAt(i)->Content() == BoxContentType::Mimic) mimic = i;
  ASSERT_GE(mimic, 0);
  const int item = (mimic + 1) % play->BoxCount();
  Tap(BoxAt(item)->OwnerRef());
  for (int i = 0; i < play->BoxCount(); ++i) EXPECT_EQ(StateOf(i), i == item ? "OpenItem" : "Close") << i;
  Seconds(0.6);  // the tap sound is over; the content has come out
  const auto content = interactor->CurrentContentList()[static_cast<size_t>(item)];
  EXPECT_TRUE(Playing(presenter->timelineBoxContentDictionary[content]));
  // Silence has to be established first; only then does a sound after the next two taps prove that
  // one of them was taken.
  ASSERT_FALSE(presenter->audioSource->IsPlaying());
  // One tap goes to a shut box and one to the box already open; neither may restart anything.
  Tap(BoxAt(mimic)->OwnerRef());
  Tap(BoxAt(item)->OwnerRef());
  EXPECT_FALSE(presenter->audioSource->IsPlaying());
  EXPECT_EQ(StateOf(mimic), "Close");
  EXPECT_EQ(StateOf(item), "OpenItem");
}

TEST_F(Game03ScenarioTest, AMimicOpensItsOwnWay) {
  // With a mimic as every choice, box 2 holds one however the row is drawn.
  Open(Choices({{"Mimic"}, {"Mimic"}, {"Mimic"}}));
  Tap(BoxAt(2)->OwnerRef());
  EXPECT_EQ(StateOf(2), "OpenMimic");
  Seconds(0.9);
  EXPECT_TRUE(Playing(presenter->timelineBoxContentDictionary[BoxContentType::Mimic]));
}

TEST_F(Game03ScenarioTest, TheSchemesCycleRedGreenBlueAndEachRowIsDrawnAfresh) {
  Open();
  // The starting scheme is recorded too, so three rounds give four entries and the last one shows
  // the cycle returning to red.
  std::vector<BoxColorSet> seen{interactor->CurrentColorSet()};
  for (int round = 0; round < 3; ++round) {
    PlayRound(round % play->BoxCount());
    seen.push_back(interactor->CurrentColorSet());
    SCOPED_TRACE(round);
    for (int i = 0; i < play->BoxCount(); ++i) {
      EXPECT_EQ(BodyColour(play, i), SchemeColour(interactor->CurrentColorSet()));
      EXPECT_EQ(BoxAt(i)->Content(), interactor->CurrentContentList()[static_cast<size_t>(i)]);
    }
    // Both rows must be back at their original places after each slide, or the offset would add up
    // from round to round.
    EXPECT_NEAR(play->Position().x, interactor->AreaOriginalPositionDictionary().at(AreaType::AreaPlay).x, 1e-5f);
    EXPECT_NEAR(transition->Position().x, interactor->AreaOriginalPositionDictionary().at(AreaType::AreaTransition).x, 1e-5f);
  }
  EXPECT_EQ(seen, (std::vector<BoxColorSet>{BoxColorSet::Red, BoxColorSet::Green, BoxColorSet::Blue, BoxColorSet::Red}));
}

TEST_F(Game03ScenarioTest, AnOnlyMimicChoiceHidesOneMimicInARandomBox) {
  Open(Choices({{"Cake"}, {"Medal"}, {"Mimic"}}));
  // Collects each box that held the mimic during the eight rounds. With three boxes and an even
  // draw, the same box would come up all eight times in only 1 of 2187 runs.
  std::set<int> places;
  for (int round = 0; round < 8; ++round) {
    int mimics = 0;
    for (int i = 0; i < play->BoxCount(); ++i)
      if (interactor->CurrentContentList()[static_cast<size_t>(i)] == BoxContentType::Mimic) {
        ++mimics;
        places.insert(i);
      }
    EXPECT_EQ(mimics, 1) << round;
    PlayRound(round % play->BoxCount());
  }
  EXPECT_GE(places.size(), 2u) << "the mimic's box is drawn, not fixed";
}

// A content with no object in the box shows nothing there, and its timeline still plays.
TEST_F(Game03ScenarioTest, AContentWithoutItsObjectStillPlaysItsTimeline) {
  Open([](puddle::Json& doc) {
    // Choices returns an edit, which is called at once on the same document. Every box then draws
    // Cake, while the override below leaves its table with a single entry, Medal, that holds no
    // object.
    Choices({{"Cake"}, {"Cake"}, {"Cake"}})(doc);
    for (auto& box : Object(doc, "PlayRow")["children"])
      box["overrides"].push_back(
          {{"component", "Quibblo.Game03.View.Game.Box"},
           {"fields",
            {{"contentObjectDictionary", {{"keyValuePairs", puddle::Json::array({{{"key", "Medal"}, {"value", nullptr}}})}}}}}});
  });
  for (int i = 0; i < play->BoxCount(); ++i)
    for (auto& [content, object] : BoxAt(i)->contentObjectDictionary.ToDictionary())
      if (object) {
        EXPECT_FALSE(object->ActiveSelf()) << puddle::EnumName(content);
      }
  Tap(BoxAt(0)->OwnerRef());
  Seconds(0.5);
  EXPECT_TRUE(Playing(presenter->timelineBoxContentDictionary[BoxContentType::Cake]));
  // The table no longer leads to the cake, so the object is found by its path under the box.
  EXPECT_FALSE(BoxAt(0)->Owner().Find("Contents/Cake")->ActiveSelf());
}

// The row that slid in and the play row put back in its place look alike to the last pixel.
TEST_F(Game03ScenarioTest, TheSwapBackAfterTheSlideIsInvisible) {
  Open();
  Tap(BoxAt(1)->OwnerRef());
  ASSERT_TRUE(Until([&] { return Playing(presenter->timelineMoveToNext); }));
  // Drawn frame by frame only over the slide's last tenth of a second and the swap.
  const auto& slide = presenter->timelineMoveToNext;
  ASSERT_TRUE(Until([&] { return slide->Time() >= slide->Duration() - 0.1; }));
  // The row must be well off to the left before the swap; otherwise the condition below, a
  // position back near zero, could hold without any swap having happened.
  ASSERT_LT(play->Position().x, -1.0f);
  const auto changed = PixelsChangedInTheFrameWhen([&] { return play->Position().x > -1e-3f; }, 30);
  ASSERT_TRUE(changed.has_value()) << "the play row never came back";
  EXPECT_EQ(*changed, 0u) << "pixels that changed in the frame of the swap";
  EXPECT_EQ(interactor->CurrentColorSet(), BoxColorSet::Green);
}

// Random taps on and between the boxes, with one finger or two: rows keep coming and the scene
// keeps its size. (The long run of the whole game is the soak.)
TEST_F(Game03ScenarioTest, RandomTappingKeepsTheRowsComing) {
  Open();
  // Counted before the first tap, as the baseline for the check that play leaves nothing behind.
  const size_t parts = ScenePartCount();
  int rows = 0;
  BoxColorSet shown = interactor->CurrentColorSet();
  for (int frame = 0; frame < 3000; ++frame) {
    // Every fifth pass touches the screen, 600 times in all. The extra frame between down and up
    // lets the press be seen before it is lifted.
    if (frame % 5 == 0) {
      auto point = puddle::ScreenPointOf(BoxAt(puddle::Random::Range(0, play->BoxCount()))->OwnerRef())
                       .value_or(puddle::Vector2{640, 1000});
      // The upper bound of the integer range is exclusive, so one touch in four goes anywhere on
      // the screen instead of to a box. In the same way Range(1, 3) gives one finger or two.
      if (puddle::Random::Range(0, 4) == 0) point = {puddle::Random::Range(0.0f, 1278.0f), puddle::Random::Range(0.0f, 2048.0f)};
      const int fingers = puddle::Random::Range(1, 3);
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerDown(f, {point.x + 60.0f * f, point.y});
      Frames(1);
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerUp(f, {point.x + 60.0f * f, point.y});
    }
    Frames(1);
    // Adds one when the scheme differs from the previous pass; updating `shown` afterwards keeps a
    // row from being counted twice.
    rows += interactor->CurrentColorSet() != shown;
    shown = interactor->CurrentColorSet();
  }
  EXPECT_GE(rows, 8);
  EXPECT_EQ(ScenePartCount(), parts) << "scene objects and components made during play and left behind";
  // The random taps may have left a round under way, and PlayRound needs a row that is ready to be
  // tapped.
  ASSERT_TRUE(Until([&] { return !Playing(presenter->timelineMoveToNext) && StateOf(0) == "Wait"; }, 600));
  PlayRound(1);
}

TEST_F(Game03ScenarioTest, LeavingMidSequenceIsSilent) {
  // The different delays leave the scene at different points of the round.
  for (double leaveAfter : {0.1, 1.0, 2.7, 3.4, 4.3}) {
    SCOPED_TRACE(leaveAfter);
    Open();
    std::vector<std::string> errors;
    // Installed after Open, so messages from loading are not collected. Warnings count here as
    // well as errors.
    puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view line) {
      if (level >= puddle::LogLevel::Warning) errors.emplace_back(line);
    });
    Tap(BoxAt(0)->OwnerRef());
    Seconds(leaveAfter);
    Engine().UnloadScene(Engine().ActiveScene());
    // Time goes on after the unload so that anything still pending from the round has a chance to
    // run and log.
    Seconds(3);
    // The sink refers to the local `errors`, so it must be gone before this pass of the loop ends.
    puddle::Log::ResetSink();
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace Quibblo::Game03
