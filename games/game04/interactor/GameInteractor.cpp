/*
 * Runs each round as a chain of one-shot subscriptions and awaited animations. Awake saves the
 * resting places, and StartGame listens for a tap, which leads through HandleSlimeWillTap to
 * PickAsync. After the fall the round goes on to a second pick, is reset, or shows the mix. After
 * a mix, the move signal starts PrepareNextGameAsync, which waits for the jingle, slides the rows
 * and calls ResetRound, and that leads back to StartGame. selectedSlimeColors_ carries the picks
 * between these steps.
 */
#include "games/game04/interactor/GameInteractor.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "engine/task/ComponentTasks.hpp"
#include "games/common/ObservableAwait.hpp"
#include "trellin/Core/MusicPlayer.hpp"

namespace Quibblo::Game04::Interactor {

namespace {
std::string PairName(Common::Slime::SlimeColor a, Common::Slime::SlimeColor b) {
  return "(" + std::string(puddle::EnumName(a)) + ", " + std::string(puddle::EnumName(b)) + ")";
}
}  // namespace

GameInteractor::GameInteractor() {
  // An AsyncSubject hands out its last value only on completion, so both calls are needed for an
  // early waiter to get a value at once.
  levelUpPlayed_.OnNext(puddle::Unit{});
  levelUpPlayed_.OnCompleted();
}

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 4 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  // Has to run before play begins, since ResetRound puts the slimes back to the places read here
  // and takes its slime count from this list.
  StoreOriginalPositions();
  StartGame();
}

void GameInteractor::OnDestroy() { roundDisposable_.Dispose(); }

void GameInteractor::StoreOriginalPositions() {
  auto& p = GamePresenter();
  areaOriginalPositions_[AreaType::Play] = p.AreaGetPosition(AreaType::Play);
  areaOriginalPositions_[AreaType::Transition] = p.AreaGetPosition(AreaType::Transition);
  slimeOriginalPositions_.clear();
  slimeOriginalRotations_.clear();
  const int count = p.SlimeMaterialGetCount(AreaType::Play);
  for (int i = 0; i < count; ++i) slimeOriginalPositions_.push_back(p.SlimeMaterialGetPosition(AreaType::Play, i));
  for (int i = 0; i < count; ++i) slimeOriginalRotations_.push_back(p.SlimeMaterialGetRotation(AreaType::Play, i));
}

// Called with one colour after the first pick and two after the second. The entry is returned as a
// copy, so PickAsync can keep it across its awaits.
std::optional<Model::ColorMatrix> GameInteractor::FindColorMatrix(const std::vector<SlimeColor>& colors) const {
  for (const auto& matrix : colorMatrixList)
    if (matrix.IsTarget(colors)) return matrix;
  return std::nullopt;
}

void GameInteractor::StartGame() {
  // Drops subscriptions left from the last round, such as an unused level-up listener, which would
  // otherwise react alongside the new one.
  roundDisposable_.Clear();
  GamePresenter()
      .LevelUpSignalDidReceivedAsObservable()
      .First()
      .Subscribe([this](const puddle::Unit&) { HandleLevelUpSignal(); })
      .AddTo(roundDisposable_);
  StartObservingSlimeWillTap();
  GamePresenter().AllSlimeMaterialsStartWaiting(AreaType::Play);
}

// Takes a single tap and then ends, so further taps are ignored until this is called again, either
// by the enable-tap signal or by a new round.
void GameInteractor::StartObservingSlimeWillTap() {
  GamePresenter()
      .SlimeMaterialWillTapAsObservable(AreaType::Play)
      .First()
      .Subscribe([this](const int& slimeIndex) { HandleSlimeWillTap(slimeIndex); })
      .AddTo(roundDisposable_);
}

void GameInteractor::HandleSlimeWillTap(int slimeIndex) {
  auto& p = GamePresenter();
  p.PlayAudioClipOneShot(audioClipTap);
  // Keeps the same slime from being picked twice in a round; ResetRound makes it tappable again.
  p.SlimeMaterialSetTapActive(AreaType::Play, slimeIndex, false);
  selectedSlimeColors_.push_back(p.SlimeMaterialGetColor(AreaType::Play, slimeIndex));
  // The first pick gives fall 0 and the second gives fall 1.
  const int fallIndex = static_cast<int>(selectedSlimeColors_.size()) - 1;
  PickAsync(slimeIndex, fallIndex, FindColorMatrix(selectedSlimeColors_), DestroyCancellationToken()).Forget();
}

puddle::Task<void> GameInteractor::PickAsync(int slimeIndex, int fallIndex, std::optional<Model::ColorMatrix> matrix,
                                             puddle::CancellationToken token) {
  // Without a mix yet, the next pick is taken once the fall says so. A second pick that makes no
  // known pair ends the round instead: there is no third fall to play.
  const bool roundIsFull = static_cast<int>(selectedSlimeColors_.size()) >= kPicksPerRound;
  // Subscribed before the fall starts, because the signal can arrive while the fall is still
  // playing.
  if (!matrix && !roundIsFull) {
    GamePresenter()
        .EnableTapSignalDidReceiveAsObservable()
        .First()
        .Subscribe([this](const puddle::Unit&) { StartObservingSlimeWillTap(); })
        .AddTo(roundDisposable_);
  }
  auto self = puddle::Ref<GameInteractor>(this);
  co_await self->GamePresenter().PerformFallAsync(slimeIndex, fallIndex, token);
  // Uses the matrix and roundIsFull fixed at the tap. A second pick may have been added to the
  // list during this fall, and reading the list again here could make the first pick's task reset
  // the round.
  if (!matrix) {
    if (roundIsFull) self->ResetRound();
    co_return;
  }
  const SlimeColor product = matrix->ProductColor();
  self->HideUnpickedColours();
  self->GamePresenter().SlimeProductSetColor(AreaType::Play, product);
  // Listens before the shake begins, so a move signal sent during the shake or the product
  // animation is not missed.
  self->GamePresenter()
      .MoveToNextSignalDidReceiveAsObservable()
      .First()
      .Subscribe([this, token](const puddle::Unit&) { PrepareNextGameAsync(token).Forget(); })
      .AddTo(self->roundDisposable_);
  co_await self->GamePresenter().PerformShakeAsync(product, token);
  co_await self->GamePresenter().ShowProductColorAsync(product, token);
}

void GameInteractor::HideUnpickedColours() {
  auto& p = GamePresenter();
  const int count = p.SlimeMaterialGetCount(AreaType::Play);
  for (int i = 0; i < count; ++i) {
    const SlimeColor color = p.SlimeMaterialGetColor(AreaType::Play, i);
    bool picked = false;
    // Compares colours, not slime indexes. With colours A, B and C and the picks A and B, only C
    // is hidden; a second slime of colour A would stay visible too.
    for (SlimeColor c : selectedSlimeColors_) picked = picked || c == color;
    if (!picked) p.SlimeMaterialSetActive(AreaType::Play, i, false);
  }
}

void GameInteractor::HandleLevelUpSignal() {
  // A fresh, uncompleted subject makes PrepareNextGameAsync wait for this jingle. The lambda below
  // completes its own copy, which relies on copies of the subject sharing one state.
  levelUpPlayed_ = puddle::AsyncSubject<puddle::Unit>();
  // The jingle is not cancelled when the scene goes (the music player outlives it); only the
  // completion is held back then.
  puddle::WaitThen(*this, Trellin::MusicPlayer::Current().PlayMEAsync(audioClipLevelUp), [subject = levelUpPlayed_]() mutable {
    subject.OnNext(puddle::Unit{});
    subject.OnCompleted();
  });
}

puddle::Task<void> GameInteractor::PrepareNextGameAsync(puddle::CancellationToken token) {
  auto self = puddle::Ref<GameInteractor>(this);
  // Takes the subject current at the move signal, so the level-up signal has to come first for the
  // jingle to be waited for. Without one, the subject is already complete and the slide starts
  // straight away.
  puddle::AsyncSubject<puddle::Unit> played = levelUpPlayed_;
  co_await Common::FirstAsync<puddle::Unit>(played.AsObservable(), token);
  self->selectedSlimeColors_.clear();
  self->GamePresenter().PlayAudioClipOneShot(self->audioClipTransition);
  co_await self->GamePresenter().PerformMoveToNextAsync(token);
  auto& p = self->GamePresenter();
  // The slide has moved both rows, so they are put back to their saved places. No await separates
  // this from ResetRound, so the rows and the slimes are restored in one step.
  p.AreaSetPosition(AreaType::Play, self->areaOriginalPositions_.at(AreaType::Play));
  p.AreaSetPosition(AreaType::Transition, self->areaOriginalPositions_.at(AreaType::Transition));
  self->ResetRound();
}

// Every slime back at its place, shown and tappable, the product hidden, and a new round.
void GameInteractor::ResetRound() {
  auto& p = GamePresenter();
  selectedSlimeColors_.clear();
  const int count = static_cast<int>(slimeOriginalPositions_.size());
  for (int i = 0; i < count; ++i) {
    p.SlimeMaterialSetPosition(AreaType::Play, i, slimeOriginalPositions_[static_cast<size_t>(i)]);
    p.SlimeMaterialSetRotation(AreaType::Play, i, slimeOriginalRotations_[static_cast<size_t>(i)]);
  }
  // Slimes are shown only after all of them have been moved back, in a second pass.
  for (int i = 0; i < count; ++i) {
    p.SlimeMaterialSetActive(AreaType::Play, i, true);
    p.SlimeMaterialSetTapActive(AreaType::Play, i, true);
  }
  p.SlimeProductSetActive(AreaType::Play, false);
  StartGame();
}

std::vector<std::string> GameInteractor::CheckContent() const {
  std::vector<std::string> problems;
  // Tested first because GamePresenter() would throw here, outside the try block.
  if (!gamePresenter) return {"the GameInteractor has no gamePresenter"};
  const auto& p = GamePresenter();
  try {
    const int count = p.SlimeMaterialGetCount(AreaType::Play);
    std::vector<SlimeColor> colors;
    for (int i = 0; i < count; ++i) colors.push_back(p.SlimeMaterialGetColor(AreaType::Play, i));
    for (int i = 0; i < count; ++i) {
      // Starting at i + 1 visits each pair once and never pairs a slime with itself: three slimes
      // give (0, 1), (0, 2) and (1, 2).
      for (int j = i + 1; j < count; ++j) {
        const auto matrix = FindColorMatrix({colors[static_cast<size_t>(i)], colors[static_cast<size_t>(j)]});
        const std::string pair = PairName(colors[static_cast<size_t>(i)], colors[static_cast<size_t>(j)]);
        if (!matrix) {
          problems.push_back("colorMatrixList has no entry for " + pair + ", the colours of slimes " + std::to_string(i) +
                             " and " + std::to_string(j));
        } else if (!p.HasSpeechBalloon(matrix->ProductColor())) {
          problems.push_back("timelineSpeechBalloonDictionary has no timeline for " +
                             std::string(puddle::EnumName(matrix->ProductColor())) + ", the mix of " + pair);
        }
      }
      const int falls = p.SlimeMaterialGetFallCount(i);
      // Each slime needs both falls because it can be picked first or second.
      if (falls < kPicksPerRound)
        problems.push_back("slime " + std::to_string(i) + " has " + std::to_string(falls) + " falls; a round needs " +
                           std::to_string(kPicksPerRound));
    }
  } catch (const std::exception& e) {
    // An exception from the presenter becomes one more problem in the list. The checks after it
    // are not made, but the problems found before it are kept.
    problems.push_back(e.what());
  }
  return problems;
}

}  // namespace Quibblo::Game04::Interactor
