// What game 12's code expects of its content: the checks its components run on themselves (every
// item a scene that ends by itself, both tap animations, four items a set, a model for each),
// the two sets the game is about, and each scene saying the slime's line for its own item.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/timeline/TimelineAsset.hpp"
#include "games/game12/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game12 {
namespace {

using Model::CollectionType;
using Model::ItemType;

class Game12ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game12ContentTest() {
    LoadScene("Game12");
    presenter = &The<Presenter::GamePresenter>();
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
};

TEST_F(Game12ContentTest, TheSceneChecksOutClean) {
  EXPECT_EQ(presenter->CheckContent(), std::vector<std::string>{});
  ASSERT_EQ(presenter->areaList.size(), 2u);
  for (const auto& area : presenter->areaList) {
    ASSERT_TRUE(area->slimeController && area->itemArea);
    EXPECT_EQ(area->slimeController->CheckContent(), std::vector<std::string>{});
    EXPECT_TRUE(area->slimeController->timelineWait);
    EXPECT_FALSE(area->slimeController->voicePlayer->AudioClipVoiceList().empty());
    for (const auto& item : area->itemArea->itemList) {
      ASSERT_TRUE(item && item->spriteRenderer && item->spriteRendererOutline && item->spriteRendererGroupOutline);
      EXPECT_TRUE(item->timelineTap && item->timelineStop && item->timelineWait);
      EXPECT_EQ(item->timelineTap->ExtrapolationMode(), puddle::DirectorWrapMode::None);
    }
  }
}

// The check names what is wrong: a scene that holds or loops, and a scene or tap animation that
// is missing.
TEST_F(Game12ContentTest, TheSlimesCheckRejectsScenesThatDoNotEndByThemselves) {
  auto& slime = *presenter->areaList.front()->slimeController;
  struct Case {
    puddle::DirectorWrapMode mode;
    const char* named;
  } cases[] = {{puddle::DirectorWrapMode::Hold, "Hold"}, {puddle::DirectorWrapMode::Loop, "Loop"}};
  auto toilet = slime.timelineItemDictionary[ItemType::Toilet];
  for (const Case& c : cases) {
    toilet->SetExtrapolationMode(c.mode);
    const auto problems = slime.CheckContent();
    ASSERT_EQ(problems.size(), 1u) << c.named;
    EXPECT_NE(problems[0].find("Toilet"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
  }
  toilet->SetExtrapolationMode(puddle::DirectorWrapMode::None);
  slime.timelineItemDictionary.Set(ItemType::Fart, {});
  slime.timelineTapDictionary.Set(Model::SlimeTapAnimation::Square, {});
  const auto problems = slime.CheckContent();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Fart"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Square"), std::string::npos) << problems[1];
}

TEST_F(Game12ContentTest, ThePresentersCheckWantsFourItemsASetEachWithAModel) {
  presenter->collectionDictionary.Set(CollectionType::Poop, {ItemType::Poop, ItemType::Fart, ItemType::Poop});
  presenter->itemModelList.erase(presenter->itemModelList.begin());  // the cup's
  const auto problems = presenter->CheckContent();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Cup"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Poop has 2 different items"), std::string::npos) << problems[1];
}

TEST_F(Game12ContentTest, MealtimeAndTheToiletAreTheTwoSets) {
  EXPECT_EQ(presenter->collectionDictionary[CollectionType::Dish],
            (std::vector<ItemType>{ItemType::Cup, ItemType::Spoon, ItemType::Fork, ItemType::Dish}));
  EXPECT_EQ(presenter->collectionDictionary[CollectionType::Poop],
            (std::vector<ItemType>{ItemType::Poop, ItemType::Fart, ItemType::Toilet, ItemType::ToiletPaper}));
  std::set<std::string> pictures;
  for (const auto& model : presenter->itemModelList) {
    ASSERT_TRUE(model.Sprite() && model.SpriteOutline()) << puddle::EnumName(model.ItemType());
    EXPECT_TRUE(pictures.insert(model.Sprite()->Address()).second) << "two items with one picture";
  }
}

// Each scene has the slime say the line written for its item (content/sound/speech/game12.tsv), whole.
TEST_F(Game12ContentTest, EachSceneSaysTheLineOfItsOwnItem) {
  std::set<std::string> listed;
  std::ifstream list(std::string(SLIME_CONTENT_SOURCE_DIR) + "/sound/speech/game12.tsv");
  ASSERT_TRUE(list);
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') listed.insert(line.substr(0, line.find('\t')));
  auto& slime = *presenter->areaList.front()->slimeController;
  for (ItemType type : Trellin::EnumUtility::GetValues<ItemType>()) {
    const std::string name(puddle::EnumName(type));
    SCOPED_TRACE(name);
    auto timeline = slime.timelineItemDictionary[type];
    ASSERT_TRUE(timeline && timeline->PlayableAsset());
    const puddle::TrackDefinition* voice = timeline->PlayableAsset()->Definition()->FindTrack("Voice");
    ASSERT_NE(voice, nullptr);
    ASSERT_EQ(voice->clips.size(), 1u);
    auto* audio = dynamic_cast<const puddle::AudioPlayableAsset*>(voice->clips[0].asset.get());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->clipAddress, "Voice/Game12/" + name);
    EXPECT_TRUE(listed.count(audio->clipAddress));
    // The whole line is heard before the scene ends (its end stops the voice).
    auto* clip = Catalog().Load<puddle::AudioClip>(audio->clipAddress);
    ASSERT_NE(clip, nullptr);
    EXPECT_LE(voice->clips[0].start + clip->Length(), timeline->Duration());
  }
}

}  // namespace
}  // namespace Quibblo::Game12
