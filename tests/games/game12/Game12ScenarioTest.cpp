// Game 12 as the child plays it: the real scene, headless, with taps on the items and the slime.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Document.hpp"
#include "engine/core/Log.hpp"
#include "games/game12/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Component/EventPreventer.hpp"

namespace Quibblo::Game12 {
namespace {

using Common::Slime::SlimeColor;
using Model::CollectionType;
using Model::ItemType;
using puddle::Ref;

class Game12ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game12ScenarioTest() {
    puddle::Log::SetSink([this](puddle::LogLevel level, std::string_view message) {
      if (level >= puddle::LogLevel::Error) errors.emplace_back(message);
    });
    Open();
  }
  ~Game12ScenarioTest() override { puddle::Log::ResetSink(); }

  // Loads the real scene; `edit` may change its document first.
  void Open(const std::function<void(puddle::Json&)>& edit = {}) {
    if (edit) {
      puddle::Json doc = Catalog().DocumentOf("Game12");
      edit(doc);
      if (puddle::Scene* open = Engine().ActiveScene()) Engine().UnloadScene(open);
      Frames(1);
      LoadSceneFrom("Game12", doc);
    } else {
      LoadScene("Game12");
    }
    Frames(2);
    presenter = &The<Presenter::GamePresenter>();
    for (const auto& area : presenter->areaList) (area->AreaType() == Model::AreaType::Play ? play : transition) = area;
  }

  Ref<View::Game::Item> ItemOf(ItemType type) const { return &play->itemArea->GetItem(type); }
  static bool Playing(const Ref<puddle::PlayableDirector>& t) { return t && t->State() == puddle::PlayState::Playing; }
  Ref<puddle::PlayableDirector> SceneOf(ItemType type) const { return play->slimeController->timelineItemDictionary[type]; }
  void TapItem(ItemType type) { Tap(ItemOf(type)->OwnerRef()); }
  std::vector<ItemType> ShownItems() const {
    std::vector<ItemType> shown;
    for (const auto& item : play->itemArea->itemList) shown.push_back(item->ItemType());
    return shown;
  }
  bool AllItemsWaiting() const {
    for (const auto& item : play->itemArea->itemList)
      if (!item->IsWaiting()) return false;
    return true;
  }
  // Taps the item and waits until its scene is over and the set rests again (or the slide starts).
  void UseItem(ItemType type) {
    TapItem(type);
    ASSERT_TRUE(Until([&] { return AllItemsWaiting() || Trellin::EventPreventer::IsPrevented(); })) << puddle::EnumName(type);
  }
  void UseSet(CollectionType set) {
    const auto items = presenter->collectionDictionary[set];
    for (ItemType type : items) UseItem(type);
    ASSERT_TRUE(Until([&] { return !Trellin::EventPreventer::IsPrevented() && presenter->CurrentCollection() != set; }));
  }

  Ref<Presenter::GamePresenter> presenter;
  Ref<View::Game::Area> play, transition;
  std::vector<std::string> errors;
};

const std::vector<ItemType> kMeal{ItemType::Cup, ItemType::Spoon, ItemType::Fork, ItemType::Dish};
const std::vector<ItemType> kToilet{ItemType::Poop, ItemType::Fart, ItemType::Toilet, ItemType::ToiletPaper};

TEST_F(Game12ScenarioTest, TheGameStartsWithTheMealSetAndALightGreenSlimeWaiting) {
  EXPECT_EQ(presenter->CurrentCollection(), CollectionType::Dish);
  EXPECT_EQ(ShownItems(), kMeal);
  EXPECT_EQ(play->slimeController->Color(), SlimeColor::LightGreen);
  EXPECT_TRUE(AllItemsWaiting());
  EXPECT_TRUE(Playing(play->slimeController->timelineWait));
  for (const auto& item : play->itemArea->itemList) EXPECT_TRUE(Playing(item->timelineWait));
}

// The tapped item plays its tap and the slime its scene with it; the other items settle; when
// the scene is over the item counts as used and everything waits again.
TEST_F(Game12ScenarioTest, AnItemTapPlaysItsTapAndTheSlimesSceneThenTheSetWaitsAgain) {
  TapItem(ItemType::Fork);
  Frames(1);
  EXPECT_TRUE(Playing(ItemOf(ItemType::Fork)->timelineTap));
  EXPECT_TRUE(Playing(SceneOf(ItemType::Fork)));
  EXPECT_FALSE(Playing(play->slimeController->timelineWait));
  for (ItemType other : {ItemType::Cup, ItemType::Spoon, ItemType::Dish}) {
    EXPECT_FALSE(ItemOf(other)->IsWaiting());
    EXPECT_FALSE(Playing(ItemOf(other)->timelineWait));
  }
  EXPECT_EQ(presenter->ItemTapCount(ItemType::Fork), 1);
  EXPECT_TRUE(presenter->TappedItemList().empty());
  ASSERT_TRUE(Until([&] { return !Playing(SceneOf(ItemType::Fork)); }));
  Frames(1);
  EXPECT_EQ(presenter->ItemTapCount(ItemType::Fork), 0);
  EXPECT_EQ(presenter->TappedItemList(), std::vector<ItemType>{ItemType::Fork});
  EXPECT_TRUE(AllItemsWaiting());
  EXPECT_TRUE(Playing(play->slimeController->timelineWait));
}

// A second tap during a scene winds the running scene up: one finish per tap, and the item is
// used once, after both of its scenes.
TEST_F(Game12ScenarioTest, TappingTheSameItemTwiceCountsItOnceAfterBothScenes) {
  TapItem(ItemType::Cup);
  Frames(30);
  TapItem(ItemType::Cup);
  EXPECT_EQ(presenter->ItemTapCount(ItemType::Cup), 1);  // the first scene reported its end at once
  EXPECT_TRUE(presenter->TappedItemList().empty());
  EXPECT_FALSE(AllItemsWaiting());
  ASSERT_TRUE(Until([&] { return AllItemsWaiting(); }));
  EXPECT_EQ(presenter->ItemTapCount(ItemType::Cup), 0);
  EXPECT_EQ(presenter->TappedItemList(), std::vector<ItemType>{ItemType::Cup});
}

// Another item during a scene ends that scene at once; the set rests only once no scene runs.
TEST_F(Game12ScenarioTest, ANewItemEndsTheRunningSceneAndTheSetRestsAfterTheLast) {
  TapItem(ItemType::Cup);
  Frames(30);
  ASSERT_TRUE(Playing(SceneOf(ItemType::Cup)));
  TapItem(ItemType::Dish);
  Frames(1);
  EXPECT_FALSE(Playing(SceneOf(ItemType::Cup)));
  EXPECT_TRUE(Playing(SceneOf(ItemType::Dish)));
  EXPECT_EQ(presenter->TappedItemList(), std::vector<ItemType>{ItemType::Cup});
  EXPECT_FALSE(AllItemsWaiting());
  ASSERT_TRUE(Until([&] { return AllItemsWaiting(); }));
  EXPECT_EQ(presenter->TappedItemList(), (std::vector<ItemType>{ItemType::Cup, ItemType::Dish}));
}

// Four times the same item is one item; the slide starts after the fourth different item's scene,
// not before, blocks taps while it runs and brings the toilet set with a red slime; four more
// bring the meal back.
TEST_F(Game12ScenarioTest, FourDifferentItemsSlideToTheOtherSetAndBack) {
  for (int i = 0; i < 4; ++i) UseItem(ItemType::Spoon);
  EXPECT_EQ(presenter->CurrentCollection(), CollectionType::Dish);
  for (ItemType type : {ItemType::Cup, ItemType::Fork}) UseItem(type);
  TapItem(ItemType::Dish);
  Frames(30);
  EXPECT_TRUE(Playing(SceneOf(ItemType::Dish)));
  EXPECT_FALSE(Trellin::EventPreventer::IsPrevented());  // the slide waits for the end of the scene
  EXPECT_FALSE(Playing(presenter->timelineMoveToNext));
  ASSERT_TRUE(Until([&] { return !Playing(SceneOf(ItemType::Dish)); }));
  ASSERT_TRUE(Until([&] { return Playing(presenter->timelineMoveToNext); }, 5));
  EXPECT_TRUE(Trellin::EventPreventer::IsPrevented());
  EXPECT_EQ(presenter->CurrentCollection(), CollectionType::Poop);
  EXPECT_TRUE(presenter->TappedItemList().empty());
  EXPECT_EQ(transition->slimeController->Color(), SlimeColor::Red);
  // No tap is heard during the slide.
  TapItem(ItemType::Cup);
  Tap(play->slimeController->OwnerRef());
  for (ItemType type : kMeal) EXPECT_EQ(presenter->ItemTapCount(type), 0);
  ASSERT_TRUE(Until([&] { return !Trellin::EventPreventer::IsPrevented(); }));
  EXPECT_EQ(ShownItems(), kToilet);
  EXPECT_EQ(play->slimeController->Color(), SlimeColor::Red);
  EXPECT_TRUE(AllItemsWaiting());
  EXPECT_EQ(play->Position().x, presenter->AreaOriginalPositionDictionary().at(Model::AreaType::Play).x);
  EXPECT_EQ(transition->Position().x, presenter->AreaOriginalPositionDictionary().at(Model::AreaType::Transition).x);
  UseSet(CollectionType::Poop);
  EXPECT_EQ(ShownItems(), kMeal);
  EXPECT_EQ(play->slimeController->Color(), SlimeColor::LightGreen);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// Tapping the slime plays one of its two tap animations and a voice; it never uses up an item.
TEST_F(Game12ScenarioTest, SlimeTapsPlaySpineOrSquareAndNeverAdvanceTheGame) {
  bool spine = false, square = false;
  for (int i = 0; i < 16; ++i) {
    Tap(play->slimeController->OwnerRef());
    EXPECT_TRUE(play->slimeController->voicePlayer->audioSource->IsPlaying());
    Frames(1);
    spine = spine || Playing(play->slimeController->timelineTapDictionary[Model::SlimeTapAnimation::Spine]);
    square = square || Playing(play->slimeController->timelineTapDictionary[Model::SlimeTapAnimation::Square]);
    Frames(40);
  }
  EXPECT_TRUE(spine && square);
  EXPECT_TRUE(presenter->TappedItemList().empty());
  EXPECT_EQ(presenter->CurrentCollection(), CollectionType::Dish);
  EXPECT_TRUE(AllItemsWaiting());
}

// The area that slid in and the play area put back in its place look alike to the last pixel.
TEST_F(Game12ScenarioTest, TheSwapBackAfterTheSlideIsInvisible) {
  for (ItemType type : kMeal) UseItem(type);
  ASSERT_TRUE(Until([&] { return Playing(presenter->timelineMoveToNext); }));
  const std::optional<size_t> changed = PixelsChangedWhenPutBack(presenter->timelineMoveToNext, play->OwnerRef());
  ASSERT_TRUE(changed.has_value()) << "the play area did not slide away and come back";
  EXPECT_EQ(*changed, 0u) << "pixels that changed in the frame of the swap";
}

// What the content lint rejects, played: an item scene that holds at its end never reports its
// stop, so its item is never counted and the set never rests again.
TEST_F(Game12ScenarioTest, AnItemSceneThatHoldsWouldKeepTheSetBusyForGood) {
  Open([](puddle::Json& doc) {
    for (auto& object : doc["objects"])
      if (object["name"] == "PlayArea")
        for (auto& child : object["children"])
          if (child["name"] == "Slime")
            child["overrides"] = puddle::Json::array({{{"path", "Timelines/Cup"},
                                                       {"component", "puddle.PlayableDirector"},
                                                       {"fields", {{"extrapolationMode", "Hold"}}}}});
  });
  EXPECT_FALSE(play->slimeController->CheckContent().empty());
  TapItem(ItemType::Cup);
  Seconds(8);
  EXPECT_EQ(presenter->ItemTapCount(ItemType::Cup), 1);
  EXPECT_TRUE(presenter->TappedItemList().empty());
  EXPECT_FALSE(AllItemsWaiting());
}

// Leaving in the middle of a scene, or of the slide: nothing of them runs on and nothing is logged.
TEST_F(Game12ScenarioTest, LeavingMidSequenceEndsEverySequenceSilently) {
  TapItem(ItemType::Cup);
  Frames(20);
  TapItem(ItemType::Spoon);
  Tap(play->slimeController->OwnerRef());
  LoadScene("Game18");
  Seconds(5);
  Open();
  for (ItemType type : kMeal) UseItem(type);
  ASSERT_TRUE(Until([&] { return Playing(presenter->timelineMoveToNext); }));
  Frames(30);
  LoadScene("Game18");
  Seconds(5);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace Quibblo::Game12
