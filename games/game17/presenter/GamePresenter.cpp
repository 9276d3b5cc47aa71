/*
 * Turns taps into sound and slime animation. Awake checks the two required references, then
 * subscribes to the drum and slime tap streams. Each tap then runs its handler, which reads the
 * master data afresh and stores nothing here.
 */
#include "games/game17/presenter/GamePresenter.hpp"

#include "engine/core/Random.hpp"
#include "games/game17/model/MasterData.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Game17::Presenter {

void GamePresenter::Awake() {
  if (!slime || !taikoCollection)
    throw Trellin::TrellinException(
        "Game17 の GamePresenter に slime と taikoCollection が設定されていません。\nシーンの設定を確認してください。");
  // AddTo ties the subscription to this component, because the lambda holds a raw this.
  taikoCollection->OnClickedAsObservable().Subscribe([this](Model::TaikoType type) { HandleTaikoClicked(type); }).AddTo(*this);
  Slime().OnClickedAsObservable().Subscribe([this](const puddle::Unit&) { HandleSlimeClicked(); }).AddTo(*this);
}

void GamePresenter::HandleTaikoClicked(Model::TaikoType type) {
  // Without master data the drum stays silent, but the slime still drums.
  if (puddle::Ref<Model::MasterData> master = Model::MasterData::Current()) PlaySound(master->TaikoSoundClips[type]);
  Slime().Taiko(type);
}

void GamePresenter::HandleSlimeClicked() {
  if (puddle::Random::Range(0, 2) == 1) Slime().Gizagiza();
  else Slime().Square();
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  if (!master || master->slimeVoices.empty()) return;
  const auto& voices = master->slimeVoices;
  // The upper bound has to be exclusive: three voices give index 0, 1 or 2.
  PlaySound(voices[static_cast<size_t>(puddle::Random::Range(0, static_cast<int>(voices.size())))]);
}

void GamePresenter::PlaySound(const puddle::Ref<puddle::AudioClip>& clip) {
  if (soundManager) static_cast<Common::ISoundManager&>(*soundManager).PlaySound(clip);
}

}  // namespace Quibblo::Game17::Presenter
