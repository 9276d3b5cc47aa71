// Game 6 as the child plays it: the real scene, headless, with taps on the kana buttons and the slime.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"
#include "games/game06/interactor/GameInteractor.hpp"
#include "games/game06/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Component/EventPreventer.hpp"

namespace Quibblo::Game06 {
namespace {

using Model::Character;
using Model::Row;
using puddle::Ref;
using View::Game::ButtonCharacter;

class Game06ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game06ScenarioTest() {
    puddle::Log::SetSink([this](puddle::LogLevel level, std::string_view message) {
      if (level >= puddle::LogLevel::Error) errors.emplace_back(message);
    });
    Open();
    ink = Button(0)->text->color;
  }
  ~Game06ScenarioTest() override { puddle::Log::ResetSink(); }

  void Open() {
    LoadScene("Game06");
    Frames(2);
    interactor = &The<Interactor::GameInteractor>();
    presenter = &The<Presenter::GamePresenter>();
    for (const auto& area : presenter->areaList) (area->AreaType() == Model::AreaType::Play ? play : transition) = area;
  }

  Ref<ButtonCharacter> Button(int key) const {
    for (const auto& b : play->buttonCharacterList)
      if (b->Index() == key) return b;
    return {};
  }
  // The key of the button that shows `c` in this round.
  int KeyOf(Character c) const {
    const auto& list = interactor->CharacterPositionList();
    return static_cast<int>(std::find(list.begin(), list.end(), c) - list.begin());
  }
  std::string ButtonState(int key) const { return Button(key)->animator->GetCurrentAnimatorStateInfo(0).name; }
  std::string SlimeState() const { return play->slimeNormal->animator->GetCurrentAnimatorStateInfo(0).name; }
  int RowLength() const { return static_cast<int>(interactor->CharacterPositionList().size()); }
  bool AllShownButtonsIn(const std::string& state) const {
    for (int k = 0; k < RowLength(); ++k)
      if (ButtonState(k) != state) return false;
    return true;
  }
  bool Sliding() const { return presenter->timelineMoveToNext->State() == puddle::PlayState::Playing; }
  // Taps every character of the round once, each after the previous reading has ended, and waits
  // for the next row to be playable.
  void PlayRound() {
    const Row row = interactor->CurrentRow();
    for (int k = 0; k < RowLength(); ++k) {
      Tap(Button(k)->OwnerRef());
      if (k + 1 < RowLength()) {
        ASSERT_TRUE(Until([&] { return AllShownButtonsIn("Wait"); })) << "key " << k;
      }
    }
    ASSERT_TRUE(Until([&] { return interactor->CurrentRow() != row && !Trellin::EventPreventer::IsPrevented(); }));
  }

  Ref<Interactor::GameInteractor> interactor;
  Ref<Presenter::GamePresenter> presenter;
  Ref<View::Game::Area> play, transition;
  puddle::Color ink;  // the characters' colour before any tap
  std::vector<std::string> errors;
};

TEST_F(Game06ScenarioTest, TheFirstRoundShowsTheあRowShuffledOnePerButton) {
  EXPECT_EQ(interactor->CurrentRow(), Row::あ);
  std::vector<Character> sorted = interactor->CharacterPositionList();
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<Character>{Character::あ, Character::い, Character::う, Character::え, Character::お}));
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(Button(k)->IsActive());
    EXPECT_EQ(Button(k)->Character(), puddle::EnumName(interactor->CharacterPositionList()[static_cast<size_t>(k)]));
  }
  EXPECT_EQ(play->slimeNormal->Color(), interactor->rowSlimeColorDictionary[Row::あ]);
  EXPECT_TRUE(AllShownButtonsIn("Wait"));
  EXPECT_EQ(SlimeState(), "Wait");
  // Another visit draws another order (the first of ten seeds that differs).
  std::set<std::vector<Character>> orders{interactor->CharacterPositionList()};
  for (uint64_t seed = 1; seed <= 10 && orders.size() < 2; ++seed) {
    puddle::Random::InitState(seed);
    Open();
    orders.insert(interactor->CharacterPositionList());
  }
  EXPECT_GE(orders.size(), 2u);
}

// A tap: the other buttons stop, the slime reads with the vowel's mouth, the voice plays; the
// reading ends when the voice, the mouth and the button's tap have all finished.
TEST_F(Game06ScenarioTest, ATapWaitsForTheVoiceTheMouthAndTheTapTogether) {
  const int key = KeyOf(Character::え);
  Tap(Button(key)->OwnerRef());
  EXPECT_EQ(SlimeState(), "ReadE");
  EXPECT_EQ(ButtonState(key), "Tap");
  for (int k = 0; k < 5; ++k)
    if (k != key) {
      EXPECT_EQ(ButtonState(k), "Stop") << k;
    }
  EXPECT_TRUE(presenter->audioSourceCharacter->IsPlaying());
  EXPECT_EQ(interactor->CharacterTappedList(), std::vector<Character>{Character::え});

  int voiceEnd = -1, readEnd = -1, tapEnd = -1, waiting = -1;
  for (int f = 0; f < 300 && waiting < 0; ++f) {
    Frames(1);
    if (voiceEnd < 0 && !presenter->audioSourceCharacter->IsPlaying()) voiceEnd = f;
    if (readEnd < 0 && SlimeState() != "ReadE") readEnd = f;
    if (tapEnd < 0 && ButtonState(key) != "Tap") tapEnd = f;
    if (AllShownButtonsIn("Wait")) waiting = f;
  }
  ASSERT_GE(waiting, 0);
  ASSERT_GE(voiceEnd, 0);
  EXPECT_GE(waiting, std::max({voiceEnd, readEnd, tapEnd}));
  EXPECT_LE(waiting, std::max({voiceEnd, readEnd, tapEnd}) + 3);
  EXPECT_EQ(SlimeState(), "Wait");
  EXPECT_EQ(interactor->CurrentRow(), Row::あ);
}

// Tapping one button while another is being read starts over with the new one: the first reading
// never ends the round of waiting, the new one does.
TEST_F(Game06ScenarioTest, ANewTapCancelsTheReadingInProgress) {
  const int a = KeyOf(Character::あ), o = KeyOf(Character::お);
  Tap(Button(a)->OwnerRef());
  Frames(8);
  Tap(Button(o)->OwnerRef());
  EXPECT_EQ(SlimeState(), "ReadO");
  EXPECT_TRUE(Until([&] { return ButtonState(a) == "Stop"; }, 40));  // its press plays out, then it stands
  bool waitedEarly = false;
  ASSERT_TRUE(Until([&] {
    if (AllShownButtonsIn("Wait")) return true;
    waitedEarly = waitedEarly || ButtonState(a) == "Wait";
    return false;
  }));
  EXPECT_FALSE(waitedEarly);
  EXPECT_EQ(interactor->CharacterTappedList(), (std::vector<Character>{Character::あ, Character::お}));
}

// Repeated characters count once; the slide starts only after the reading of the last missing
// character has ended, and no tap is handled while it runs.
TEST_F(Game06ScenarioTest, TheRoundEndsAfterTheLastMissingCharacterHasBeenRead) {
  for (Character c : {Character::あ, Character::あ, Character::い, Character::う, Character::い, Character::え}) {
    Tap(Button(KeyOf(c))->OwnerRef());
    ASSERT_TRUE(Until([&] { return AllShownButtonsIn("Wait"); }));
    EXPECT_FALSE(Sliding());
  }
  EXPECT_EQ(interactor->CharacterTappedList().size(), 4u);
  Tap(Button(KeyOf(Character::お))->OwnerRef());
  EXPECT_TRUE(interactor->ShouldMoveNext());
  EXPECT_FALSE(Trellin::EventPreventer::IsPrevented());  // the last reading still runs
  ASSERT_TRUE(Until([&] { return Sliding(); }));
  EXPECT_NE(SlimeState(), "ReadO");
  EXPECT_TRUE(Trellin::EventPreventer::IsPrevented());
  // The incoming copy already shows the か row in the next colour.
  EXPECT_EQ(interactor->CurrentRow(), Row::か);
  EXPECT_EQ(transition->slimeNormal->Color(), interactor->rowSlimeColorDictionary[Row::か]);
  const std::vector<Character> before = interactor->CharacterTappedList();
  Tap(Button(0)->OwnerRef());
  Tap(play->slimeNormal->OwnerRef());
  EXPECT_EQ(interactor->CharacterTappedList(), before);
  EXPECT_NE(SlimeState(), "ReadA");
  ASSERT_TRUE(Until([&] { return !Trellin::EventPreventer::IsPrevented(); }));
  EXPECT_EQ(play->Position().x, interactor->AreaOriginalPositionDictionary().at(Model::AreaType::Play).x);
  EXPECT_EQ(transition->Position().x, interactor->AreaOriginalPositionDictionary().at(Model::AreaType::Transition).x);
  EXPECT_TRUE(interactor->CharacterTappedList().empty());
  Tap(Button(0)->OwnerRef());
  EXPECT_EQ(interactor->CharacterTappedList().size(), 1u);
}

// Eleven rounds: あ to わ in syllabary order and あ again; three buttons for や and わ with the
// others hidden, each row in its own colour, the characters reset to the ink colour.
TEST_F(Game06ScenarioTest, TheRowsFollowTheSyllabaryAndComeRoundAgain) {
  const std::vector<Row> expected{Row::か, Row::さ, Row::た, Row::な, Row::は, Row::ま,
                                  Row::や, Row::ら, Row::わ, Row::あ, Row::か};
  for (Row next : expected) {
    PlayRound();
    ASSERT_EQ(interactor->CurrentRow(), next);
    const int length = (next == Row::や || next == Row::わ) ? 3 : 5;
    ASSERT_EQ(RowLength(), length);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(Button(k)->IsActive(), k < length) << puddle::EnumName(next) << " key " << k;
      if (k < length) {
        EXPECT_EQ(Button(k)->Character(), puddle::EnumName(interactor->CharacterPositionList()[static_cast<size_t>(k)]));
        EXPECT_EQ(Button(k)->text->color, ink) << puddle::EnumName(next);
      }
    }
    EXPECT_EQ(play->slimeNormal->Color(), interactor->rowSlimeColorDictionary[next]);
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The copy that slid in and the play area put back in its place look alike to the last pixel.
TEST_F(Game06ScenarioTest, TheSwapBackAfterTheSlideIsInvisible) {
  for (int k = 0; k < 5; ++k) {
    Tap(Button(k)->OwnerRef());
    if (k < 4) {
      ASSERT_TRUE(Until([&] { return AllShownButtonsIn("Wait"); }));
    }
  }
  ASSERT_TRUE(Until([&] { return Sliding(); }));
  const std::optional<size_t> changed = PixelsChangedWhenPutBack(presenter->timelineMoveToNext, play->OwnerRef());
  ASSERT_TRUE(changed.has_value()) << "the play area did not slide away and come back";
  EXPECT_EQ(*changed, 0u) << "pixels that changed in the frame of the swap";
}

// A tapped slime changes into one of the enabled shapes, says something and comes back; the
// buttons stand still meanwhile.
TEST_F(Game06ScenarioTest, ATappedSlimeChangesShapeAndBack) {
  Tap(play->slimeNormal->OwnerRef());
  const std::string change = SlimeState();
  EXPECT_EQ(change.rfind("NormalTo", 0), 0u) << change;
  EXPECT_TRUE(play->slimeNormal->slimeVoicePlayer->audioSource->IsPlaying());
  EXPECT_TRUE(AllShownButtonsIn("Stop"));
  const std::string shape = change.substr(8);
  std::vector<std::string> visited{change};
  ASSERT_TRUE(Until([&] {
    if (SlimeState() != visited.back()) visited.push_back(SlimeState());
    return AllShownButtonsIn("Wait");
  }));
  EXPECT_EQ(visited, (std::vector<std::string>{change, shape, shape + "ToNormal", "Wait"}));
  EXPECT_EQ(interactor->CharacterTappedList().size(), 0u);
}

// A second tap during a shape change starts the new change at once; the first never turns back.
TEST_F(Game06ScenarioTest, ASecondSlimeTapCancelsTheFirstChange) {
  Tap(play->slimeNormal->OwnerRef());
  Seconds(1.0);  // the first shape is held now
  const std::string first = SlimeState();
  ASSERT_EQ(first.find("To"), std::string::npos) << first;
  Tap(play->slimeNormal->OwnerRef());
  EXPECT_EQ(SlimeState().rfind("NormalTo", 0), 0u) << SlimeState();
  std::vector<std::string> visited{SlimeState()};
  ASSERT_TRUE(Until([&] {
    if (SlimeState() != visited.back()) visited.push_back(SlimeState());
    return SlimeState() == "Wait";
  }));
  EXPECT_EQ(std::count(visited.begin(), visited.end(), first + "ToNormal"), visited[1] == first ? 1 : 0);
  EXPECT_EQ(visited.size(), 4u);
}

TEST_F(Game06ScenarioTest, ASlimeTapAfterEveryCharacterHasBeenTappedDoesNothing) {
  for (int k = 0; k < 4; ++k) {
    Tap(Button(k)->OwnerRef());
    ASSERT_TRUE(Until([&] { return AllShownButtonsIn("Wait"); }));
  }
  Tap(Button(4)->OwnerRef());
  Tap(play->slimeNormal->OwnerRef());
  EXPECT_EQ(SlimeState().rfind("Read", 0), 0u) << SlimeState();
  ASSERT_TRUE(Until([&] { return Sliding(); }));
  ASSERT_TRUE(Until([&] { return !Trellin::EventPreventer::IsPrevented(); }));
  EXPECT_EQ(SlimeState(), "Wait");
}

// Leaving the scene with a reading, a shape change and the slide under way: nothing of them runs
// on, nothing is logged, and the game can be opened again.
TEST_F(Game06ScenarioTest, LeavingMidSequenceEndsEverySequenceSilently) {
  for (int k = 0; k < 4; ++k) {
    Tap(Button(k)->OwnerRef());
    ASSERT_TRUE(Until([&] { return AllShownButtonsIn("Wait"); }));
  }
  Tap(play->slimeNormal->OwnerRef());
  Frames(5);
  Tap(Button(4)->OwnerRef());  // the last reading, with the shape change under way
  Frames(5);
  LoadScene("Game18");
  Seconds(6);
  Open();
  EXPECT_EQ(interactor->CurrentRow(), Row::あ);
  // And once more, this time in the middle of the slide.
  for (int k = 0; k < 5; ++k) {
    Tap(Button(k)->OwnerRef());
    if (k < 4) {
      ASSERT_TRUE(Until([&] { return AllShownButtonsIn("Wait"); }));
    }
  }
  ASSERT_TRUE(Until([&] { return Sliding(); }));
  Frames(20);
  LoadScene("Game18");
  Seconds(6);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace Quibblo::Game06
