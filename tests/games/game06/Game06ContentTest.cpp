// What game 6's code expects of its content: the triggers and end events its views fire and wait
// for, buttons keyed from 0 for the longest row in both areas, a colour for every row, and a table
// that teaches the syllabary right (each row's characters, each character's own voice and mouth).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/anim/AnimationLint.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"
#include "games/game06/interactor/GameInteractor.hpp"
#include "games/game06/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game06 {
namespace {

using Common::Slime::SlimeNormalAnimator;
using Common::Slime::SlimeNormalShapeType;
using Model::Character;
using Model::Row;
using Model::Vowel;

// Each test starts from a newly loaded scene and only inspects what was loaded: none taps, plays a
// clip or steps a frame. A failure here therefore points at the content or its wiring, not at
// timing.
class Game06ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  // The scene is loaded first because both lookups need its objects to exist.
  Game06ContentTest() {
    LoadScene("Game06");
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  // The state's clip, which must not loop, ends with a call of `function` on the animated object.
  static void ExpectEndsWith(const puddle::ControllerDefinition& def, puddle::SceneObject& animated, const std::string& state,
                             const std::string& function) {
    // One test checks many states in a loop, so the trace names the state in every failure below.
    SCOPED_TRACE(state);
    const int index = def.FindState(0, state);
    // A negative index means the state is missing. The assert stops the cast below from turning it
    // into a huge index; it leaves only this helper, so the calling test goes on with its next
    // state.
    ASSERT_GE(index, 0);
    const auto& clip = def.layers[0].states[static_cast<size_t>(index)].clip;
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->Loop());
    ASSERT_FALSE(clip->Events().empty());
    EXPECT_EQ(clip->Events().back().function, function);
    // The event has to be the last one and sit exactly at the clip's end: a clip of 0.8 seconds
    // needs it at 0.8, so that the waiting view resumes neither early nor late.
    EXPECT_FLOAT_EQ(clip->Events().back().time, clip->Length());
    // The clip holds the function only as a name, so a component on the animated object must also
    // answer to it.
    EXPECT_TRUE(puddle::SomeComponentBinds(animated, function));
  }
  // The areas with their slimes and buttons are reached through the presenter; the character
  // table, row colours and enabled shapes through the interactor.
  puddle::Ref<Presenter::GamePresenter> presenter;
  puddle::Ref<Interactor::GameInteractor> interactor;
};

TEST_F(Game06ContentTest, TheSlimesReadWithEveryVowelAndChangeIntoEveryEnabledShape) {
  using S = SlimeNormalShapeType;
  ASSERT_FALSE(interactor->enabledSlimeShapeTypeList.empty());
  for (const auto& area : presenter->areaList) {
    const auto& slime = area->slimeNormal;
    ASSERT_TRUE(slime && slime->animator && slime->animationEventReceiver && slime->slimeColorRenderer &&
                slime->slimeVoicePlayer);
    EXPECT_FALSE(slime->slimeVoicePlayer->AudioClipVoiceList().empty());
    // This skip comes after the wiring checks, so those cover both areas, while the controller and
    // its clips are checked for the play area alone.
    if (area->AreaType() != Model::AreaType::Play) continue;  // the copy that slides in only stands still
    auto& animated = slime->animator->Owner();
    const auto& def = *slime->animator->Controller()->Definition();
    for (const auto& problem : puddle::LintController(def, animated)) ADD_FAILURE() << problem;
    EXPECT_GE(def.FindParameter(SlimeNormalAnimator::Parameter::Wait), 0);
    for (Vowel v : Trellin::EnumUtility::GetValues<Vowel>()) {
      // The vowel's enumerator name is the key. A vowel without an entry makes at() throw, which
      // fails the test.
      const std::string trigger = View::Game::SlimeNormal::ReadingTriggers().at(std::string(puddle::EnumName(v)));
      EXPECT_GE(def.FindParameter(trigger), 0) << trigger;
      // The trigger and the state it leads to share one name: え sets ReadE and the slime is then
      // in state ReadE.
      ExpectEndsWith(def, animated, trigger, View::Game::SlimeNormal::AnimationEvent::ReadEnd);
    }
    for (S shape : interactor->enabledSlimeShapeTypeList) {
      // The base shape is where each change starts and ends, so listing it would ask for a change
      // from the base into itself.
      EXPECT_NE(shape, S::Base);
      // Each shape needs the way there and the way back, named like NormalToX and XToNormal. Again
      // one name serves as both trigger and state.
      for (const auto& name : {SlimeNormalAnimator::State::GetFromShapeType(S::Base, shape),
                               SlimeNormalAnimator::State::GetFromShapeType(shape, S::Base)}) {
        EXPECT_GE(def.FindParameter(name), 0) << name;
        ExpectEndsWith(def, animated, name, View::Game::SlimeNormal::AnimationEvent::TransformEnd);
      }
    }
  }
}

TEST_F(Game06ContentTest, ButtonsAreKeyedFromZeroForTheLongestRowAndTheirTapEndsAreReported) {
  size_t longest = 0;
  for (Row row : Trellin::EnumUtility::GetValues<Row>()) {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise. With five characters in あ and three in や,
    // the longest row comes out as 5.
    for (const auto& d : interactor->characterDataList) n += d.Row() == row;
    longest = std::max(longest, n);
  }
  for (const auto& area : presenter->areaList) {
    SCOPED_TRACE(std::string(puddle::EnumName(area->AreaType())));
    std::vector<int> keys;
    for (const auto& button : area->buttonCharacterList) {
      ASSERT_TRUE(button && button->animator && button->buttonSprite && button->text && button->animationEventReceiver);
      keys.push_back(button->Index());
      // Clip events are called on the animated object, so the receiver has to sit on the same
      // object as the animator.
      EXPECT_EQ(&button->animationEventReceiver->Owner(), &button->animator->Owner());
      // The sprite and the button must drive one animator, or the tap and the stop and wait
      // triggers would act on different ones.
      EXPECT_EQ(button->buttonSprite->Animator().Get(), button->animator.Get());
      if (area->AreaType() != Model::AreaType::Play) continue;
      const auto& def = *button->animator->Controller()->Definition();
      for (const auto& problem : puddle::LintController(def, button->animator->Owner())) ADD_FAILURE() << problem;
      for (const char* trigger :
           {Common::ButtonSprite::AnimatorParameter::Tap, View::Game::ButtonCharacter::AnimatorParameter::ResetTextColor,
            View::Game::ButtonCharacter::AnimatorParameter::Stop, View::Game::ButtonCharacter::AnimatorParameter::Wait})
        EXPECT_GE(def.FindParameter(trigger), 0) << trigger;
      // Of these four, only the tap has its end waited for, so only its clip needs the closing
      // event.
      ExpectEndsWith(def, button->animator->Owner(), Common::ButtonSprite::AnimatorState::Tap,
                     View::Game::ButtonCharacter::kTapEndEvent);
    }
    std::sort(keys.begin(), keys.end());
    // Spare buttons are allowed, since shorter rows leave some unused anyway, but too few would
    // leave a character without a button.
    ASSERT_GE(keys.size(), longest);
    // After sorting, key i must stand at place i. Keys 0 1 2 3 4 pass in whatever order they were
    // listed; a duplicate as in 0 1 1 3 4 or a gap as in 0 1 3 4 5 fails at place 2.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], static_cast<int>(i));
  }
}

TEST_F(Game06ContentTest, EveryRowHasAColourOtherThanTheRowBefore) {
  auto colours = interactor->rowSlimeColorDictionary.ToDictionary();
  for (Row row : Trellin::EnumUtility::GetValues<Row>()) {
    ASSERT_TRUE(colours.count(row)) << puddle::EnumName(row);
    // Only neighbouring rows are compared, so a colour may return once another row has come
    // between.
    EXPECT_NE(colours.at(row), colours.at(Trellin::EnumUtility::Previous(row))) << puddle::EnumName(row);
  }
}

// The rows as a child learns them, in table order.
TEST_F(Game06ContentTest, EachRowHoldsItsCharactersInSyllabaryOrder) {
  const std::map<Row, std::string> rows{
      {Row::あ, "あいうえお"}, {Row::か, "かきくけこ"}, {Row::さ, "さしすせそ"}, {Row::た, "たちつてと"}, {Row::な, "なにぬねの"},
      {Row::は, "はひふへほ"}, {Row::ま, "まみむめも"}, {Row::や, "やゆよ"},     {Row::ら, "らりるれろ"}, {Row::わ, "わをん"}};
  for (const auto& [row, expected] : rows) {
    std::string shown;
    // Joining the texts in table order checks content and order together: や with its last two
    // swapped gives やよゆ, and a missing or extra character changes the string too.
    for (const auto& d : interactor->characterDataList)
      if (d.Row() == row) shown += d.CharacterText();
    EXPECT_EQ(shown, expected) << "row " << puddle::EnumName(row);
  }
}

// Each character is read with the kana voice that speaks it (content/sound/speech/kana.tsv), and
// the slime's mouth is the vowel that voice ends on.
TEST_F(Game06ContentTest, EveryCharacterHasItsOwnVoiceAndTheMouthOfItsVowel) {
  std::map<std::string, std::string> spoken;  // address -> text
  std::ifstream list(std::string(SLIME_CONTENT_SOURCE_DIR) + "/sound/speech/kana.tsv");
  // Without this, an unopened list would leave the map empty and blame each character in turn.
  ASSERT_TRUE(list);
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string address, text;
    // Only the first two tab-separated fields are used; whatever follows on the line is ignored.
    std::getline(fields, address, '\t');
    std::getline(fields, text, '\t');
    spoken[address] = text;
  }
  // The loop runs over the enumerators, not the table, so a character with no table entry is
  // noticed.
  for (Character c : Trellin::EnumUtility::GetValues<Character>()) {
    const std::string name(puddle::EnumName(c));
    SCOPED_TRACE(name);
    auto entry = std::find_if(interactor->characterDataList.begin(), interactor->characterDataList.end(),
                              [c](const Model::CharacterData& d) { return d.Character() == c; });
    ASSERT_NE(entry, interactor->characterDataList.end());
    ASSERT_TRUE(entry->AudioClip());
    const std::string& address = entry->AudioClip()->Address();
    // Checked before the lookup below, because operator[] would quietly add an empty text for an
    // unknown address.
    ASSERT_TRUE(spoken.count(address)) << address;
    // The enumerators are named with the kana themselves, so the spoken text can be compared with
    // the name directly.
    EXPECT_EQ(spoken[address], name);
    const char last = address.back();  // Voice/Kana/ka -> a, Voice/Kana/n -> n
    // The final letter decides the mouth. The letter o is not tested for: an ending that is none
    // of the five listed expects O.
    const Vowel expected = last == 'n'   ? Vowel::N
                           : last == 'a' ? Vowel::A
                           : last == 'i' ? Vowel::I
                           : last == 'u' ? Vowel::U
                           : last == 'e' ? Vowel::E
                                         : Vowel::O;
    EXPECT_EQ(entry->Vowel(), expected);
  }
}

}  // namespace
}  // namespace Quibblo::Game06
