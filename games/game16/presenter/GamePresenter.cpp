/*
 * Runs a repeating cycle: SetNext picks a kind, SetNextSlime builds it, SetActiveSlime puts it in
 * play, and the tap that covers it leads to Complete, which schedules the next SetNext. The first
 * slime goes into play at once. Later ones wait in setNextSlimeAction until the slide-in timeline
 * stops, and until then activeSlime is still the old one.
 */
#include "games/game16/presenter/GamePresenter.hpp"

#include <stdexcept>

#include "engine/content/Catalog.hpp"
#include "engine/core/Random.hpp"
#include "engine/task/ComponentTasks.hpp"
#include "games/game16/model/MasterData.hpp"
#include "trellin/Core/TrellinException.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game16::Presenter {

using Model::SlimeType;
using Model::SlimeTypeDev;

void GamePresenter::Start() {
  if (NextStageTimeline) {
    NextStageTimeline->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>& director) { OnNextStageTimelineEnd(director); })
        .AddTo(*this);
  }
  SetNext();
}

void GamePresenter::SetNext() {
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  const SlimeTypeDev choice = master ? master->type : SlimeTypeDev::Random;
  const int kinds = static_cast<int>(Trellin::EnumUtility::GetValues<SlimeType>().size());
  const int value = static_cast<int>(choice);
  if (choice == SlimeTypeDev::Random) {
    SetNextSlime(static_cast<SlimeType>(puddle::Random::Range(0, kinds)));
  } else if (value >= 1 && value <= kinds) {
    SetNextSlime(static_cast<SlimeType>(value - 1));
  } else {
    throw std::out_of_range("game 16: master data type " + std::to_string(value) + " is not a slime kind");
  }
}

void GamePresenter::SetNextSlime(SlimeType type) {
  const std::string layout = SlimePrefabList[type];
  puddle::Ref<puddle::SceneObject> made = puddle::Catalog::Current().Instantiate(layout, SlimeContainerNext);
  auto* slime = made ? made->GetComponent<View::Game::Slime>() : nullptr;
  if (!slime) {
    throw Trellin::TrellinException("Game16 の SlimePrefabList[" + std::string(puddle::EnumName(type)) + "] \"" + layout +
                                    "\" に Slime がありません。\nレイアウトを確認してください。");
  }
  puddle::Ref<View::Game::Slime> nextSlime(slime);
  if (SlimeContainerNext) SlimeContainerNext->SetLocalPosition({15, 0, 0});
  nextSlime->Reset(type);
  nextSlime->Owner().SetLocalPosition({0, 0, 0});

  if (!activeSlime) {
    SetActiveSlime(nextSlime);
    return;
  }
  activeSlime->Owner().SetLocalPosition({0, 0, 0});
  if (auto master = Model::MasterData::Current()) PlaySound(master->SE_ShowTransition);
  // The action holds its own reference to the new slime, because activeSlime does not point to it
  // until the timeline has stopped.
  setNextSlimeAction = [this, nextSlime] {
    if (SlimeContainerMain) SlimeContainerMain->SetLocalPosition({0, 0, 0});
    SetActiveSlime(nextSlime);
  };
  if (NextStageTimeline) NextStageTimeline->PlayFromStart();
}

void GamePresenter::OnNextStageTimelineEnd(const puddle::Ref<puddle::PlayableDirector>&) {
  if (!setNextSlimeAction) return;
  // The field is emptied before the action runs, so SlideInPending is already false meanwhile and
  // a further stop does nothing. A moved-from std::function is not guaranteed to be empty, hence
  // the explicit nullptr.
  std::function<void()> action = std::move(setNextSlimeAction);
  setNextSlimeAction = nullptr;
  action();
}

void GamePresenter::SetActiveSlime(puddle::Ref<View::Game::Slime> nextSlime) {
  if (!nextSlime) return;
  if (activeSlime) {
    // Switched off first so that it leaves the picture at once.
    activeSlime->Owner().SetActive(false);
    puddle::Destroy(activeSlime->OwnerRef());
  }
  activeSlime = nextSlime;
  puddle::Ref<View::Game::Slime> subscribed = nextSlime;
  nextSlime->OnSlimeClickAsObservable()
      .Subscribe([this, subscribed](const puddle::Unit&) {
        if (auto master = Model::MasterData::Current()) PlaySound(master->TapSound);
        if (subscribed && subscribed->IsComplete()) Complete();
      })
      .AddTo(*nextSlime);  // ends with the slime, which goes when the next one arrives
  nextSlime->Owner().SetParent(SlimeContainerMain, false);
  nextSlime->Owner().SetLocalPosition({0, 0, 0});
  // The points must be laid out before painting is enabled: an empty list counts as complete, so
  // the first tap would finish the slime.
  nextSlime->ResetPaintPos();
  nextSlime->SetPaintEnable(true);
}

void GamePresenter::Complete() {
  if (!activeSlime) return;
  // This turns painting off, so later taps emit no click and cannot complete the same slime twice.
  activeSlime->Complete();
  const SlimeType type = activeSlime->GetSlimeType();
  puddle::DelayThen(*this, VoiceDelay, [this, type] {
    if (auto master = Model::MasterData::Current()) PlaySound(master->CompleteVoice[type]);
  });
  // Both delays count from now: the line comes after 0.2 seconds and the next slime after 0.2 +
  // 1.5 = 1.7.
  puddle::DelayThen(*this, VoiceDelay + NextDelay, [this] { SetNext(); });
}

// A null clip is skipped, which is what allows a kind to have no finishing line.
void GamePresenter::PlaySound(const puddle::Ref<puddle::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace Quibblo::Game16::Presenter
