/*
 * Turns taps and timeline reports into the steps of a tower. A tap during a wait calls NextStep,
 * which plays piece step_ on the active layout; when that timeline stops, the layout moves to its
 * next wait by itself. The stop of the fifth wait calls NextStep without a tap, and once no piece
 * is left the end plays. HandleTowerEnd then picks a layout again and starts it.
 */
#include "games/game13/presenter/GamePresenter.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/task/ComponentTasks.hpp"

namespace Quibblo::Game13::Presenter {

const Model::MasterData& GamePresenter::Master() const {
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  if (!master) throw puddle::InvalidOperationException("Game 13's master data is not loaded.");
  return *master;
}

View::Game::TowerTimelineManager& GamePresenter::ActiveTimelineManager() const {
  // A negative position becomes a very large size_t, so the one comparison below rejects both ends
  // of the range.
  const auto i = static_cast<size_t>(activeNum_);
  if (i >= timelineManagers.size() || !timelineManagers[i])
    throw puddle::InvalidOperationException("Game 13 has no tower layout at position " + std::to_string(activeNum_) + ".");
  return *timelineManagers[i];
}

void GamePresenter::Start() {
  if (timelineManagers.empty()) throw puddle::InvalidOperationException("The scene of game 13 has no tower layout.");
  for (const auto& manager : timelineManagers) {
    if (!manager) continue;
    // Every layout is switched off first, so that only the one chosen below shows.
    manager->StopAnimation();
    manager->OnEndAsObservable().Subscribe([this](const puddle::Unit&) { HandleTowerEnd(); }).AddTo(*this);
    manager->OnWait5AsObservable().Subscribe([this](const puddle::Unit&) { NextStep(); }).AddTo(*this);
  }
  // The first tower starts at its first wait, without the start and its drop sounds.
  ChooseLayout();
  ActiveTimelineManager().PlayWaitAnimation(0);
  if (touchArea) {
    touchArea->setSize({static_cast<float>(puddle::Screen::Width()), static_cast<float>(puddle::Screen::Height())});
    touchArea->OnClickedAsObservable().Subscribe([this](const puddle::Unit&) { HandleTap(); }).AddTo(*this);
  }
}

void GamePresenter::ChooseLayout() {
  switch (Master().pattern) {
    case Model::TowerPattern::Random: activeNum_ = puddle::Random::Range(0, static_cast<int>(timelineManagers.size())); break;
    case Model::TowerPattern::A: activeNum_ = 0; break;
    case Model::TowerPattern::B: activeNum_ = 1; break;
    // A fixed pattern is not checked here: C needs a third layout, or ActiveTimelineManager throws
    // on its next use.
    case Model::TowerPattern::C: activeNum_ = 2; break;
  }
}

// With kTapSteps at 4, taps count while step_ is 0 to 3. The fourth raises it to 4, so the last
// wait ignores taps and runs out.
void GamePresenter::HandleTap() {
  // Only a wait step takes a tap, and only until the tower has all its tapped pieces.
  if (!ActiveTimelineManager().getIsWait() || step_ >= kTapSteps) return;
  PlaySound(Master().SE_TapButton);
  NextStep();
}

void GamePresenter::NextStep() {
  puddle::Log::Debug("NextStep");
  // The result is false only when step_ is past the layout's list of pieces; an empty entry within
  // the list still counts as a step.
  if (ActiveTimelineManager().PlayNextAnimation(step_)) {
    ++step_;
    PlayDropSounds();
  } else {
    // Reset here so that the next tower begins again with piece 0.
    step_ = 0;
    ActiveTimelineManager().PlayEndAnimation();
    PlaySound(Master().SE_ShowTransition);
  }
}

void GamePresenter::HandleTowerEnd() {
  ChooseLayout();
  ActiveTimelineManager().PlayStartAnimation();
  PlayDropSounds();
}

void GamePresenter::PlayDropSounds() {
  // Both end with the presenter: a scene closed meanwhile plays nothing more.
  puddle::DelayThen(*this, kFallSoundDelaySeconds, [this] { PlaySound(Master().SE_Fall); });
  // Both delays count from now: the fall sounds after 0.2 seconds, the landing after 0.2 + 0.8 =
  // 1.0.
  puddle::DelayThen(*this, kFallSoundDelaySeconds + kFallDoneSoundDelaySeconds, [this] { PlaySound(Master().SE_FallDone); });
}

void GamePresenter::PlaySound(const puddle::Ref<puddle::AudioClip>& clip) {
  if (soundManager) soundManager->PlaySound(clip);
}

}  // namespace Quibblo::Game13::Presenter
