// Game 5 as the child plays it: the real scene, headless, with taps on the items and the slime.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "games/game05/interactor/GameInteractor.hpp"
#include "games/game05/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Component/EventPreventer.hpp"

namespace Quibblo::Game05 {
namespace {

using Model::ItemType;
using puddle::Ref;
using Trellin::EventPreventer;

class Game05ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game05ScenarioTest() {
    puddle::Log::SetSink([this](puddle::LogLevel level, std::string_view line) {
      if (level >= puddle::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~Game05ScenarioTest() override { puddle::Log::ResetSink(); }

  // Loads the real scene; `edit` may change the interactor's fields first.
  void Open(const std::function<void(puddle::Json& interactorFields)>& edit = {}) {
    Engine().UnloadAllScenesExceptPersistent();
    EventPreventer::ResetPrevention();  // as every scene load of the shell does
    if (edit) {
      puddle::Json doc = Catalog().DocumentOf("Game05");
      for (auto& object : doc["objects"])
        if (object["name"] == "Interactor") edit(object["components"][0]["fields"]);
      LoadSceneFrom("Game05", doc);
    } else {
      LoadScene("Game05");
    }
    Frames(2);
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  static void Map(puddle::Json& fields, const std::string& item, const std::string& pattern) {
    for (auto& pair : fields["itemSlimeAnimationPatternMapping"]["keyValuePairs"])
      if (pair["key"] == item) pair["value"] = pattern;
  }

  Ref<View::Game::Item> ItemOf(ItemType type) { return presenter->itemDictionary[type]; }
  Ref<puddle::PlayableDirector> TimelineOf(ItemType type) { return presenter->itemTypeTimelineDictionary[type]; }
  std::string ItemState(ItemType type) { return ItemOf(type)->animator->GetCurrentAnimatorStateInfo(0).name; }
  std::string SlimeState() const { return presenter->slime->animator->GetCurrentAnimatorStateInfo(0).name; }
  float SlimeClipLength(const std::string& state) const {
    const auto& def = *presenter->slime->animator->Controller()->Definition();
    return def.layers[0].states[static_cast<size_t>(def.FindState(0, state))].clip->Length();
  }
  // StartWaiting has asked the item to idle (the trigger waits for the animator's next update, or
  // has been taken already).
  bool ToldToWait(ItemType type) {
    auto& animator = *ItemOf(type)->animator;
    return animator.IsTriggerSet("Wait") || ItemState(type) == "Wait";
  }
  // Colliders that take taps now.
  int TappableColliders() {
    int n = 0;
    for (ItemType type : {ItemType::Maracas, ItemType::Bell, ItemType::Newspaper})
      if (auto* c = ItemOf(type)->Owner().GetComponent<puddle::Collider2D>(); c && c->Enabled()) ++n;
    if (auto* c = presenter->slime->Owner().GetComponent<puddle::Collider2D>(); c && c->Enabled()) ++n;
    return n;
  }
  // Frames until the input blocker lets go (at most `limit`).
  int FramesUntilReleased(int limit = 600) {
    int frames = 0;
    while (EventPreventer::IsPrevented() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  std::vector<std::string> errors;
  Ref<Presenter::GamePresenter> presenter;
  Ref<Interactor::GameInteractor> interactor;
};

// Each item plays its own action while the slime reacts as the scene maps it; every tap is held
// off until both are over, and the idle animations come back one frame after that.
TEST_F(Game05ScenarioTest, AnItemPlaysItsActionWithTheMappedReactionWhileEveryTapIsHeldOff) {
  struct Case {
    ItemType item;
    const char* reaction;
  };
  for (const Case& c : {Case{ItemType::Maracas, "Jump"}, Case{ItemType::Bell, "Laugh"}, Case{ItemType::Newspaper, "Read"}}) {
    SCOPED_TRACE(puddle::EnumName(c.item));
    Open();
    ASSERT_EQ(TappableColliders(), 4);
    Tap(ItemOf(c.item)->OwnerRef());
    EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 1);
    EXPECT_EQ(TappableColliders(), 0) << "every item and the slime stop taking taps";
    EXPECT_EQ(TimelineOf(c.item)->State(), puddle::PlayState::Playing);
    EXPECT_EQ(SlimeState(), c.reaction);
    for (ItemType other : {ItemType::Maracas, ItemType::Bell, ItemType::Newspaper})
      if (other != c.item) {
        EXPECT_EQ(ItemState(other), "Stop") << puddle::EnumName(other);
      }

    const int released = FramesUntilReleased();
    const double longer = std::max(TimelineOf(c.item)->Duration(), static_cast<double>(SlimeClipLength(c.reaction)));
    EXPECT_NEAR(released + 2, longer * 60, 3) << "released when the later of the two is over";
    EXPECT_EQ(TappableColliders(), 4);
    for (ItemType type : {ItemType::Maracas, ItemType::Bell, ItemType::Newspaper})
      EXPECT_FALSE(ToldToWait(type)) << "not in the frame of the release: " << puddle::EnumName(type);
    Frames(1);
    for (ItemType type : {ItemType::Maracas, ItemType::Bell, ItemType::Newspaper})
      EXPECT_TRUE(ToldToWait(type)) << puddle::EnumName(type);
    Frames(1);
    for (ItemType type : {ItemType::Maracas, ItemType::Bell, ItemType::Newspaper})
      EXPECT_EQ(ItemState(type), "Wait") << puddle::EnumName(type);
    EXPECT_EQ(SlimeState(), "Wait");
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The reaction may outlast the item's timeline or end before it; the game waits for the later one,
// and a reaction follows the mapping, not the item (here the maracas make the slime read).
TEST_F(Game05ScenarioTest, TheLaterOfTimelineAndReactionEndsTheAction) {
  struct Case {
    ItemType item;
    const char* itemName;
    const char* reaction;
    bool reactionIsLonger;
  };
  for (const Case& c :
       {Case{ItemType::Maracas, "Maracas", "Read", true}, Case{ItemType::Newspaper, "Newspaper", "Jump", false}}) {
    SCOPED_TRACE(c.itemName);
    Open([&](puddle::Json& fields) { Map(fields, c.itemName, c.reaction); });
    const double timeline = TimelineOf(c.item)->Duration();
    const double reaction = SlimeClipLength(c.reaction);
    ASSERT_EQ(reaction > timeline + 0.5, c.reactionIsLonger) << "the case must tell the two apart";
    ASSERT_EQ(timeline > reaction + 0.5, !c.reactionIsLonger);
    Tap(ItemOf(c.item)->OwnerRef());
    EXPECT_EQ(SlimeState(), c.reaction);
    const int released = FramesUntilReleased();
    EXPECT_NEAR(released + 2, std::max(timeline, reaction) * 60, 3);
  }
}

TEST_F(Game05ScenarioTest, TapsDuringAnActionDoNothing) {
  Open();
  Tap(ItemOf(ItemType::Maracas)->OwnerRef());
  Frames(30);
  Tap(ItemOf(ItemType::Bell)->OwnerRef());
  Tap(presenter->slime->OwnerRef());
  EXPECT_NE(TimelineOf(ItemType::Bell)->State(), puddle::PlayState::Playing);
  EXPECT_EQ(SlimeState(), "Jump");
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 1);
  FramesUntilReleased();
  Frames(2);
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 0);
  EXPECT_EQ(SlimeState(), "Wait");
}

// Two fingers land on two items in the same frame: one action plays, the other tap is dropped.
TEST_F(Game05ScenarioTest, TwoItemsTouchedInTheSameFramePlayOneAction) {
  Open();
  auto bell = puddle::ScreenPointOf(ItemOf(ItemType::Bell)->OwnerRef());
  auto paper = puddle::ScreenPointOf(ItemOf(ItemType::Newspaper)->OwnerRef());
  ASSERT_TRUE(bell && paper);
  puddle::Input::InjectFingerDown(0, *bell);
  puddle::Input::InjectFingerDown(1, *paper);
  Frames(1);
  puddle::Input::InjectFingerUp(0, *bell);
  puddle::Input::InjectFingerUp(1, *paper);
  Frames(1);
  const bool bellPlays = TimelineOf(ItemType::Bell)->State() == puddle::PlayState::Playing;
  const bool paperPlays = TimelineOf(ItemType::Newspaper)->State() == puddle::PlayState::Playing;
  EXPECT_NE(bellPlays, paperPlays) << "exactly one action";
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 1);
  FramesUntilReleased();
  Frames(2);
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 0);
  EXPECT_EQ(TappableColliders(), 4);
}

// A tapped slime speaks, changes into a shape of the list, holds it for the scene's wait, changes
// back, and everything idles again at once.
TEST_F(Game05ScenarioTest, ATappedSlimeSpeaksChangesHoldsAndChangesBack) {
  Open([](puddle::Json& fields) {
    fields["enabledSlimeShapeTypeList"] = puddle::Json::array({"Square"});
    fields["slimeTransformRestoreWait"] = 1.5;
  });
  auto voice = presenter->slime->slimeVoicePlayer->audioSource;
  ASSERT_TRUE(voice);
  Tap(presenter->slime->OwnerRef());
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_EQ(TappableColliders(), 0);
  for (ItemType type : {ItemType::Maracas, ItemType::Bell, ItemType::Newspaper}) EXPECT_EQ(ItemState(type), "Stop");
  std::vector<std::string> states{SlimeState()};
  int squareFrames = 0;
  while (EventPreventer::IsPrevented() && states.size() < 1000) {
    Frames(1);
    if (SlimeState() != states.back()) states.push_back(SlimeState());
    if (SlimeState() == "Square") ++squareFrames;
  }
  EXPECT_EQ(states, (std::vector<std::string>{"NormalToSquare", "Square", "SquareToNormal", "Wait"}));
  EXPECT_NEAR(squareFrames, 1.5 * 60, 3);
  for (ItemType type : {ItemType::Maracas, ItemType::Bell, ItemType::Newspaper})
    EXPECT_TRUE(ToldToWait(type)) << "in the frame of the release: " << puddle::EnumName(type);
  EXPECT_EQ(TappableColliders(), 4);
}

TEST_F(Game05ScenarioTest, EveryShapeOfTheSceneIsTakenAndLeft) {
  Open();
  std::set<std::string> shapes;
  for (int tap = 0; tap < 40 && shapes.size() < interactor->enabledSlimeShapeTypeList.size(); ++tap) {
    Tap(presenter->slime->OwnerRef());
    for (int f = 0; f < 600 && EventPreventer::IsPrevented(); ++f) {
      Frames(1);
      const std::string state = SlimeState();
      if (state.rfind("NormalTo", 0) == 0) shapes.insert(state.substr(8));
    }
    ASSERT_FALSE(EventPreventer::IsPrevented());
    ASSERT_EQ(SlimeState(), "Wait");
  }
  std::set<std::string> listed;
  for (auto shape : interactor->enabledSlimeShapeTypeList) listed.insert(std::string(puddle::EnumName(shape)));
  EXPECT_EQ(shapes, listed);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// Leaving the scene in the middle of any sequence cancels it silently; the next scene starts free.
TEST_F(Game05ScenarioTest, LeavingMidSequenceIsSilentAndTheNextSceneStartsFree) {
  struct Case {
    const char* what;
    std::optional<ItemType> item;  // none: the slime
    int frames;
  };
  const std::vector<Case> cases{
      {"maracas", ItemType::Maracas, 40},   {"bell", ItemType::Bell, 100},       {"newspaper", ItemType::Newspaper, 60},
      {"slime changing", std::nullopt, 20}, {"slime holding", std::nullopt, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    Open();
    Tap(c.item ? ItemOf(*c.item)->OwnerRef() : presenter->slime->OwnerRef());
    Frames(c.frames);
    ASSERT_TRUE(EventPreventer::IsPrevented());
    LoadScene("Game05");
    Frames(240);
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The left scene's hold is not released by its cancelled task; the shell's load resets it.
    EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 1);
    EventPreventer::ResetPrevention();
    presenter = &The<Presenter::GamePresenter>();
    Tap(ItemOf(ItemType::Maracas)->OwnerRef());
    EXPECT_EQ(TimelineOf(ItemType::Maracas)->State(), puddle::PlayState::Playing) << "the new scene takes taps";
  }
}

// An item missing from one of the presenter's tables is named when the scene starts.
TEST_F(Game05ScenarioTest, AnItemMissingFromTheSceneIsNamed) {
  puddle::Json doc = Catalog().DocumentOf("Game05");
  for (auto& object : doc["objects"])
    if (object["name"] == "Presenter") {
      auto& pairs = object["components"][0]["fields"]["itemDictionary"]["keyValuePairs"];
      pairs.erase(1);  // the bell
    }
  std::string failure = ActivationFailureOf("Game05", doc);
  for (const auto& line : errors) failure += line;
  EXPECT_NE(failure.find("no item for Bell"), std::string::npos) << failure;
}

}  // namespace
}  // namespace Quibblo::Game05
