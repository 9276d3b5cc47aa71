/*
 * Runs the cycle of slimes. SetNext chooses a kind and SetNextSlime builds it; the first slime
 * becomes active directly, a later one waits in setNextSlimeAction until the slide-in timeline
 * stops. SetActiveSlime then replaces the old slime and turns taps on. OnTapDust watches for the
 * last speck and starts CompleteAsync, whose completion animation leads back to SetNext. The old
 * slime stays in activeSlime during the slide, and completing_ stays set until the swap, so its
 * ending cannot start twice.
 */
#include "games/game15/presenter/GamePresenter.hpp"

#include "engine/content/Catalog.hpp"
#include "engine/core/Random.hpp"
#include "engine/task/Waits.hpp"
#include "games/game15/model/MasterData.hpp"
#include "trellin/Core/MusicPlayer.hpp"
#include "trellin/Core/TrellinException.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game15::Presenter {

using Model::SlimePattern;
using Model::SlimeType;

void GamePresenter::Awake() {
  if (NextStageTimeline) {
    // Subscribed once for the presenter's lifetime, without First(), because the same timeline is
    // replayed for later slimes.
    NextStageTimeline->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { OnNextStageTimelineEnd(); })
        .AddTo(*this);
  }
  SetNext();
}

void GamePresenter::SetNext() {
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  const SlimePattern pattern = master ? master->type : SlimePattern::Random;
  // The count serves as the bound for both branches, which works because SlimeType runs from 0 to
  // 10 without gaps.
  const int kinds = static_cast<int>(Trellin::EnumUtility::GetValues<SlimeType>().size());
  const int value = static_cast<int>(pattern);
  if (pattern == SlimePattern::Random) {
    SetNextSlime(static_cast<SlimeType>(puddle::Random::Range(0, kinds)));
  } else if (value >= 1 && value <= kinds) {
    // SlimePattern keeps 0 for Random, so its kinds sit one higher: Orange is 2 there and becomes
    // SlimeType 1, and Fizzet, 11, becomes 10.
    SetNextSlime(static_cast<SlimeType>(value - 1));
  }
  // Any other value: no next slime.
}

const std::string& GamePresenter::TemplateOf(SlimeType type) const {
  switch (type) {
    case SlimeType::Fizzet: return FizzetSlimeContainer;
    case SlimeType::Drossel: return DrosselSlimeContainer;
    case SlimeType::Crovan: return CrovanSlimeContainer;
    default: return SlimeContainer;
  }
}

void GamePresenter::SetNextSlime(SlimeType type) {
  const std::string& layout = TemplateOf(type);
  puddle::Ref<puddle::SceneObject> made = puddle::Catalog::Current().Instantiate(layout, SlimeContainerNext);
  auto* container = made ? made->GetComponent<View::Game::SlimeContainer>() : nullptr;
  if (!container) {
    throw Trellin::TrellinException("Game15 のテンプレート \"" + layout + "\" (" + std::string(puddle::EnumName(type)) +
                                    ") に SlimeContainer がありません。\nレイアウトを確認してください。");
  }
  puddle::Ref<View::Game::SlimeContainer> nextSlime(container);
  nextType_ = type;
  // The eight ordinary kinds share one template and differ by this colour; the special kinds have
  // templates of their own and are left as built.
  if (type != SlimeType::Fizzet && type != SlimeType::Drossel && type != SlimeType::Crovan) nextSlime->setColor(type);
  if (SlimeContainerNext) SlimeContainerNext->SetLocalPosition({15, 0, 0});
  nextSlime->Owner().SetLocalPosition({0, 0, 0});
  nextSlime->Owner().SetActive(true);

  if (!activeSlime) {
    SetActiveSlime(nextSlime);
    return;
  }
  activeSlime->Owner().SetLocalPosition({0, 0, 0});
  // The swap is put off so that the old slime stays in place while the timeline plays. The lambda
  // holds the new slime's reference until then, and afterwards the main parent is set back to the
  // origin.
  setNextSlimeAction = [this, nextSlime] {
    SetActiveSlime(nextSlime);
    if (SlimeContainerMain) SlimeContainerMain->SetLocalPosition({0, 0, 0});
  };
  if (NextStageTimeline) NextStageTimeline->PlayFromStart();
}

void GamePresenter::OnNextStageTimelineEnd() {
  if (!setNextSlimeAction) return;
  // Taken out and cleared before it runs, so a later stop cannot repeat the swap. The explicit
  // nullptr is needed because a moved-from std::function is not guaranteed to be empty, and
  // SlideInPending reads it.
  std::function<void()> action = std::move(setNextSlimeAction);
  setNextSlimeAction = nullptr;
  action();
}

void GamePresenter::SetActiveSlime(puddle::Ref<View::Game::SlimeContainer> nextSlime) {
  if (!nextSlime) return;
  if (activeSlime) {
    activeSlime->Owner().SetActive(false);
    puddle::Destroy(activeSlime->OwnerRef());
  }
  activeSlime = nextSlime;
  activeType_ = nextType_;
  // Cleared only at the swap, so the new slime can have an ending of its own.
  completing_ = false;
  // The subscription ends with the slime, which goes when the next one becomes active.
  nextSlime->OnDustClickAsObservable().Subscribe([this](const puddle::Unit&) { OnTapDust(); }).AddTo(*nextSlime);
  nextSlime->Owner().SetParent(SlimeContainerMain, false);
  nextSlime->Owner().SetLocalPosition({0, 0, 0});
  nextSlime->setEnableTap(true);
}

void GamePresenter::OnTapDust() {
  if (auto master = Model::MasterData::Current()) {
    PlaySound(master->TapSound);
    PlaySound(master->SE_CleanUp);
  }
  // Two fingers on the last specks in one frame start the ending once.
  if (activeSlime && activeSlime->isAllClean() && !completing_) {
    completing_ = true;
    CompleteAsync(activeSlime, DestroyCancellationToken()).Forget();
  }
}

// Takes the slime by value, so the coroutine keeps its own reference across the waits. The slime
// is tested again after them because it may be destroyed meanwhile, and a cancelled token ends the
// coroutine before it uses the presenter again.
puddle::Task<void> GamePresenter::CompleteAsync(puddle::Ref<View::Game::SlimeContainer> slime, puddle::CancellationToken token) {
  slime->setEnableTap(false);
  while (slime && slime->IsDustAnimation()) {
    co_await puddle::WaitNextFrame(token);
    if (token.IsCancellationRequested()) co_return;
  }
  if (!slime) co_return;
  // The jingle is optional and is not awaited: without master data or a clip the animation still
  // plays, and with them both start together.
  if (auto master = Model::MasterData::Current()) {
    if (master->ME_ShowFinish) Trellin::MusicPlayer::Current().PlayMEAsync(master->ME_ShowFinish).Forget();
  }
  // Subscribed before the animation plays, so its end cannot be missed; this subscription is what
  // keeps the cycle going.
  slime->OnCompleteAnimationEndAsObservable().First().Subscribe([this](const puddle::Unit&) { SetNext(); }).AddTo(*slime);
  slime->PlayCompleteAnimation();
}

void GamePresenter::PlaySound(const puddle::Ref<puddle::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace Quibblo::Game15::Presenter
