/*
 * Plays game 3 as a loop of rounds. Awake records the area positions, colours the play row, draws
 * its contents and calls StartGame. A tap then leads through HandleBoxWillTap and the box's
 * opening events to PrepareNextGameAsync, which slides in the next row and calls StartGame again.
 * Each subscription takes a single item and sits in roundDisposable_, so further taps go unheard
 * until the next round starts.
 */
#include "games/game03/interactor/GameInteractor.hpp"

#include <set>

#include "engine/core/Exception.hpp"
#include "engine/task/Waits.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game03::Interactor {

using Model::BoxContentType;

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 3 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  // Recorded before any slide has moved the areas, because PrepareNextGameAsync puts them back to
  // these positions after each round.
  for (AreaType area : Trellin::EnumUtility::GetValues<AreaType>())
    areaOriginalPositions_[area] = GamePresenter().GetAreaPosition(area);
  GamePresenter().AllBoxesApplyColorSet(AreaType::AreaPlay, ColorsOf(currentColorSet_));
  PrepareBoxContent();
  StartGame();
}

void GameInteractor::OnDestroy() { roundDisposable_.Dispose(); }

Presenter::BoxColors GameInteractor::ColorsOf(BoxColorSet set) const {
  // The lookups run on local copies, so whatever operator[] does for a missing key, the bound
  // dictionary stays unchanged.
  auto sets = boxColorSetDictionary;
  auto colors = sets[set];
  return colors.ToDictionary();
}

// Which box gets which choice is random; each choice then draws its own content.
void GameInteractor::PrepareBoxContent() {
  // The list is rebuilt in step with `i`, so entry `i` is what box `i` hides. HandleBoxWillOpen
  // relies on that match.
  currentContentList_.clear();
  int i = 0;
  for (const Model::BoxContentChoice& choice : Trellin::EnumerableExtensions::Shuffle(boxContentChoiceList)) {
    const BoxContentType content = choice.GetContent();
    currentContentList_.push_back(content);
    GamePresenter().BoxSetContent(AreaType::AreaPlay, i, content);
    ++i;
  }
}

void GameInteractor::StartGame() {
  // Clear and not Dispose: a disposed CompositeDisposable would at once dispose every subscription
  // added to it later, and the round would hear no tap.
  roundDisposable_.Clear();
  GamePresenter().AllBoxesStartWaiting(AreaType::AreaPlay);
  GamePresenter()
      .BoxWillTapAsObservable(AreaType::AreaPlay)
      .First()
      .Subscribe([this](const int& boxIndex) { HandleBoxWillTap(boxIndex); })
      .AddTo(roundDisposable_);
}

void GameInteractor::HandleBoxWillTap(int boxIndex) {
  auto& p = GamePresenter();
  p.PlayAudioClipOneShot(audioClipTap);
  // Subscribed before BoxOpen, so that an event raised during that call still starts the content.
  p.BoxWillOpenAsObservable(AreaType::AreaPlay)
      .First()
      .Subscribe([this](const int& opened) { HandleBoxWillOpen(opened); })
      .AddTo(roundDisposable_);
  p.BoxOpen(AreaType::AreaPlay, boxIndex);
  for (int i = 0; i < p.BoxCount(); ++i)
    if (i != boxIndex) p.BoxClose(AreaType::AreaPlay, i);
  p.BoxDidOpenAsObservable(AreaType::AreaPlay)
      .First()
      .Subscribe([this](const int&) { PrepareNextGameAsync(DestroyCancellationToken()).Forget(); })
      .AddTo(roundDisposable_);
}

void GameInteractor::HandleBoxWillOpen(int boxIndex) {
  // The bounds check of at() turns a box without an entry, such as index 3 with three contents,
  // into an exception.
  GamePresenter().PlayBoxContent(currentContentList_.at(static_cast<size_t>(boxIndex)));
}

void GameInteractor::UpdateToNextColorSet() {
  const int count = static_cast<int>(Trellin::EnumUtility::GetValues<BoxColorSet>().size());
  // With four schemes, value 3 gives (3 + 1) % 4 = 0, the first again. This needs the enum values
  // to run from 0 without gaps.
  currentColorSet_ = static_cast<BoxColorSet>((static_cast<int>(currentColorSet_) + 1) % count);
}

puddle::Task<void> GameInteractor::PrepareNextGameAsync(puddle::CancellationToken token) {
  // Advanced first, so that the incoming row here and the play row after the slide take their
  // colours from the same scheme.
  UpdateToNextColorSet();
  auto& p = GamePresenter();
  p.AllBoxesApplyColorSet(AreaType::AreaTransition, ColorsOf(currentColorSet_));
  p.PlayAudioClipOneShot(audioClipTransition);
  auto self = puddle::Ref<GameInteractor>(this);
  co_await p.PerformMoveToNextAsync(token);
  // The row that slid in and the play row look alike: swapping them back shows nothing.
  auto& presenter = self->GamePresenter();
  presenter.AllBoxesApplyColorSet(AreaType::AreaPlay, self->ColorsOf(self->currentColorSet_));
  for (const auto& [area, position] : self->areaOriginalPositions_) presenter.SetAreaPosition(area, position);
  // Shuts the whole row, including the box opened last round, before new contents are assigned.
  for (int i = 0; i < presenter.BoxCount(); ++i) presenter.BoxClose(AreaType::AreaPlay, i);
  self->PrepareBoxContent();
  // Taps are listened for again only from the next frame, once the row has been moved back,
  // recoloured and refilled.
  co_await puddle::WaitNextFrame(token);
  self->StartGame();
}

std::vector<std::string> GameInteractor::CheckContent() const {
  std::vector<std::string> problems;
  // Must precede GamePresenter(), which throws for an unset reference and is called outside the
  // try block.
  if (!gamePresenter) return {"the GameInteractor has no gamePresenter"};
  const auto& p = GamePresenter();
  try {
    if (static_cast<int>(boxContentChoiceList.size()) != p.BoxCount())
      problems.push_back("boxContentChoiceList has " + std::to_string(boxContentChoiceList.size()) + " choices for a row of " +
                         std::to_string(p.BoxCount()) + " boxes");
    // A set, so that a content type offered by several choices is checked and reported once.
    std::set<BoxContentType> drawable;
    for (size_t i = 0; i < boxContentChoiceList.size(); ++i) {
      if (boxContentChoiceList[i].contentList.empty()) problems.push_back("choice " + std::to_string(i) + " has no content");
      for (BoxContentType c : boxContentChoiceList[i].contentList) drawable.insert(c);
    }
    for (BoxContentType c : drawable)
      if (!p.HasBoxContentTimeline(c))
        problems.push_back("timelineBoxContentDictionary has no timeline for " + std::string(puddle::EnumName(c)));
    for (BoxColorSet set : Trellin::EnumUtility::GetValues<BoxColorSet>()) {
      const auto colors = ColorsOf(set);
      for (Model::BoxColorItem item : Trellin::EnumUtility::GetValues<Model::BoxColorItem>()) {
        // A colour with alpha 0 is reported just like an absent one, since the part could not be
        // seen.
        auto it = colors.find(item);
        if (it == colors.end() || it->second.a <= 0.0f)
          problems.push_back("boxColorSetDictionary has no visible " + std::string(puddle::EnumName(item)) + " colour for the " +
                             std::string(puddle::EnumName(set)) + " scheme");
      }
    }
  } catch (const std::exception& e) {
    // An exception ends the remaining checks, but the problems found so far are kept and its
    // message joins them.
    problems.push_back(e.what());
  }
  return problems;
}

}  // namespace Quibblo::Game03::Interactor
