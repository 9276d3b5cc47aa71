/*
 * Joins the bells to the sound: Awake subscribes to the merged press stream, and each pitch it
 * sends is looked up in the master data and played.
 */
#include "games/game11/presenter/GamePresenter.hpp"

#include "games/game11/model/MasterData.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Game11::Presenter {

void GamePresenter::Awake() {
  if (!handbellCollection)
    throw Trellin::TrellinException(
        "Game11 の GamePresenter に handbellCollection が設定されていません。\nシーンの設定を確認してください。");
  View::Game::IHandbellCollection& bells = *handbellCollection;
  bells.OnTaikoPressAsObservable().Subscribe([this](Model::HandbellPitch pitch) { HandlePress(pitch); }).AddTo(*this);
}

void GamePresenter::HandlePress(Model::HandbellPitch pitch) {
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  // Both are checked at each press, so a press without master data or a sound manager stays
  // silent.
  if (!master || !soundManager) return;
  static_cast<Common::ISoundManager&>(*soundManager).PlaySound(master->HandbellClips[pitch]);
}

}  // namespace Quibblo::Game11::Presenter
