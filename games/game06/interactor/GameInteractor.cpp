/*
 * Runs the rounds as a loop of StartGame, taps and PrepareNextGame. StartGame subscribes to the
 * taps; a reading notes its character as tapped, and the one that completes the row starts the
 * next round instead of returning to idle. UpdateCurrentRow, DecideCharacterPositions and then the
 * sprite and colour setters have to run in this order, since the later steps read the row and the
 * shuffled list that the earlier ones set.
 */
#include "games/game06/interactor/GameInteractor.hpp"

#include <algorithm>

#include "engine/task/Waits.hpp"
#include "games/common/ObservableAwait.hpp"
#include "games/common/ViewLookup.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game06::Interactor {

using Common::Slime::SlimeNormalShapeType;
using Model::AreaType;
using Model::Character;

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 6 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  auto& p = GamePresenter();
  // Saved before anything moves the areas; PrepareNextGameAsync puts them back to these positions
  // after each slide.
  areaOriginalPositions_[AreaType::Play] = p.GetAreaPosition(AreaType::Play);
  areaOriginalPositions_[AreaType::Transition] = p.GetAreaPosition(AreaType::Transition);
  UpdateCurrentRow();
  DecideCharacterPositions();
  SetCharacterSprites(AreaType::Play);
  SetSlimeColor(AreaType::Play);
  StartGame();
}

void GameInteractor::OnDestroy() {
  gameDisposable_.Dispose();
  // The reading and the shape change end with the game, whatever they were waiting for.
  reading_.Cancel();
  transform_.Cancel();
}

const Model::CharacterData& GameInteractor::DataOf(Character character) const {
  return Common::FindFirst(
      characterDataList, [character](const Model::CharacterData& d) { return d.Character() == character; },
      [character] { return "game 6 has no character data for " + std::string(puddle::EnumName(character)); });
}

std::vector<Character> GameInteractor::CurrentRowCharacterList() const {
  std::vector<Character> out;
  for (const auto& data : characterDataList)
    if (data.Row() == currentRow_) out.push_back(data.Character());
  return out;
}

void GameInteractor::UpdateCurrentRow() {
  currentRow_ = Trellin::EnumUtility::Next(currentRow_);
  // Emptying the list restarts the count that ShouldMoveNext compares, so it must go together with
  // the change of row.
  characterTappedList_.clear();
}

void GameInteractor::DecideCharacterPositions() {
  // From here on a button's index stands for the character at that place in the shuffled list, and
  // CurrentRowLength is this list's size.
  characterPositionList_ = Trellin::EnumerableExtensions::Shuffle(CurrentRowCharacterList()).ToVector();
}

void GameInteractor::SetCharacterSprites(AreaType area) {
  auto& p = GamePresenter();
  const int count = p.ButtonCharacterPositionCount();
  if (CurrentRowLength() > count)
    throw puddle::InvalidOperationException("Game 6 shows " + std::to_string(count) + " buttons; the row " +
                                            std::string(puddle::EnumName(currentRow_)) + " has " +
                                            std::to_string(CurrentRowLength()) + " characters.");
  for (int i = 0; i < CurrentRowLength(); ++i) {
    p.SetCharacterPositionActive(area, i, true);
    p.SetCharacterText(area, i, DataOf(characterPositionList_[static_cast<size_t>(i)]).CharacterText());
  }
  // With 5 buttons and a row of 3, the loop above fills 0 to 2 and this one switches off 3 and 4,
  // which a longer row may have left active.
  for (int i = CurrentRowLength(); i < count; ++i) p.SetCharacterPositionActive(area, i, false);
}

void GameInteractor::SetSlimeColor(AreaType area) {
  if (!rowSlimeColorDictionary.ContainsKey(currentRow_))
    throw puddle::InvalidOperationException("Game 6 has no slime colour for the row " +
                                            std::string(puddle::EnumName(currentRow_)) + ".");
  GamePresenter().SlimeSetColor(area, rowSlimeColorDictionary[currentRow_]);
}

void GameInteractor::StartGame() {
  auto& p = GamePresenter();
  p.CharacterWillTapAsObservable().Subscribe([this](const int& index) { HandleCharacterWillTap(index); }).AddTo(gameDisposable_);
  p.SlimeWillTapAsObservable().Subscribe([this](const puddle::Unit&) { HandleSlimeWillTap(); }).AddTo(gameDisposable_);
  p.CharacterAllWait();
  p.SlimeWait();
  Trellin::EventPreventer::Release();
}

bool GameInteractor::ShouldMoveNext() const {
  // Sizes suffice because ReadCharacterAsync adds a character once at most: in a row of 5, tapping
  // one button twice still counts 1. A row without characters compares 0 with 0 and counts as
  // done.
  return static_cast<int>(characterTappedList_.size()) == static_cast<int>(CurrentRowCharacterList().size());
}

void GameInteractor::HandleCharacterWillTap(int index) { ReadCharacterAsync(index, reading_.Renew()).Forget(); }

puddle::Task<void> GameInteractor::ReadCharacterAsync(int index, puddle::CancellationToken token) {
  auto& p = GamePresenter();
  for (int i = 0; i < CurrentRowLength(); ++i)
    if (i != index) p.CharacterStop(i);
  const Character character = characterPositionList_.at(static_cast<size_t>(index));
  // Noted before the reading starts, so a reading that a newer tap cancels still counts, and slime
  // taps are already ignored while the row's last character is being read.
  if (std::find(characterTappedList_.begin(), characterTappedList_.end(), character) == characterTappedList_.end())
    characterTappedList_.push_back(character);
  const Model::CharacterData& data = DataOf(character);
  std::vector<puddle::Task<void>> all;
  all.push_back(puddle::AsVoid(Common::FirstAsync<int>(
      p.CharacterDidTapAsObservable(), [index](const int& key) { return key == index; }, token)));
  all.push_back(p.SlimeReadAsync(std::string(puddle::EnumName(data.Vowel())), token));
  all.push_back(p.PlayCharacterAudioClipAsync(data.AudioClip(), token));
  auto self = puddle::Ref<GameInteractor>(this);
  co_await puddle::WhenAll(std::move(all));
  if (self->ShouldMoveNext()) {
    self->PrepareNextGame();
  } else {
    self->GamePresenter().SlimeWait();
    self->GamePresenter().CharacterAllWait();
  }
}

void GameInteractor::HandleSlimeWillTap() {
  if (ShouldMoveNext()) return;
  TransformSlimeAsync(transform_.Renew()).Forget();
}

puddle::Task<void> GameInteractor::TransformSlimeAsync(puddle::CancellationToken token) {
  auto& p = GamePresenter();
  p.CharacterAllStop();
  std::vector<puddle::Task<void>> both;
  both.push_back(SlimeMakeTransformAsync(token));
  both.push_back(p.SlimePlayVoiceAtRandomAsync(token));
  auto self = puddle::Ref<GameInteractor>(this);
  co_await puddle::WhenAll(std::move(both));
  // A cancelled change leaves the idles alone, since the newer change that replaced it may still
  // be playing.
  if (token.IsCancellationRequested()) co_return;
  self->GamePresenter().SlimeWait();
  self->GamePresenter().CharacterAllWait();
}

puddle::Task<void> GameInteractor::SlimeMakeTransformAsync(puddle::CancellationToken token) {
  if (enabledSlimeShapeTypeList.empty())
    throw puddle::InvalidOperationException("The GameInteractor of game 6 has an empty enabledSlimeShapeTypeList.");
  const SlimeNormalShapeType shape = Trellin::EnumerableExtensions::RandomOne(enabledSlimeShapeTypeList);
  auto self = puddle::Ref<GameInteractor>(this);
  // With the default wait of 2 the slime goes from Base to the shape, holds it for 2 seconds and
  // goes back; the shape is drawn once, because the way back must start from the same one.
  co_await self->GamePresenter().SlimeTransformAsync(SlimeNormalShapeType::Base, shape, token);
  co_await puddle::WaitSeconds(self->slimeTransformRestoreWait, puddle::DelayType::DeltaTime, token);
  co_await self->GamePresenter().SlimeTransformAsync(shape, SlimeNormalShapeType::Base, token);
}

void GameInteractor::PrepareNextGame() { PrepareNextGameAsync(DestroyCancellationToken()).Forget(); }

puddle::Task<void> GameInteractor::PrepareNextGameAsync(puddle::CancellationToken token) {
  (void)Trellin::EventPreventer::Prevent();  // StartGame releases it
  // Drops the old round's subscriptions; StartGame subscribes again, and without this each tap in
  // the second round would be handled twice.
  gameDisposable_.Clear();
  UpdateCurrentRow();
  DecideCharacterPositions();
  // The new row first dresses only the transition area, while the play area still shows the
  // finished one during the slide.
  SetCharacterSprites(AreaType::Transition);
  SetSlimeColor(AreaType::Transition);
  auto self = puddle::Ref<GameInteractor>(this);
  co_await self->GamePresenter().PerformMoveToNextAsync(token);
  self->GamePresenter().CharacterAllResetTextColor();
  co_await puddle::WaitNextFrame(token);
  // The play area takes on the same row before the areas go back, so that it shows the new
  // characters once the positions are reset.
  self->SetCharacterSprites(AreaType::Play);
  self->SetSlimeColor(AreaType::Play);
  for (const auto& [area, position] : self->areaOriginalPositions_) self->GamePresenter().SetAreaPosition(area, position);
  self->StartGame();
}

}  // namespace Quibblo::Game06::Interactor
