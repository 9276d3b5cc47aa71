/*
 * Runs the round as a loop of events. A tap reaches OnPopped at once, and the end of the pop
 * reaches OnSlimeFreed. When no balloon is left, the move-out plays; its stop recolours the set
 * and starts the move-in, whose stop lets the balloons take taps again.
 */
#include "games/game10/presenter/GamePresenter.hpp"

#include "engine/core/Exception.hpp"
#include "engine/core/Log.hpp"
#include "engine/task/ComponentTasks.hpp"
#include "games/game10/model/MasterData.hpp"

namespace Quibblo::Game10::Presenter {

View::Game::IBalloonObjectCollection& GamePresenter::Balloons() const {
  if (!balloonObjectCollection) throw puddle::InvalidOperationException("game 10's presenter has no balloon collection set");
  return *balloonObjectCollection;
}

Common::ISoundManager& GamePresenter::Sound() const {
  if (!soundManager) throw puddle::InvalidOperationException("game 10's presenter has no sound manager set");
  return *soundManager;
}

void GamePresenter::PlayFromStart(const puddle::Ref<puddle::PlayableDirector>& player) {
  if (player) player->PlayFromStart();
}

double GamePresenter::CallLength(const puddle::Ref<puddle::AudioClip>& voice) {
  if (!voice) {
    // The log line reports that something is odd; the 0 returned lets the round go on without a
    // wait.
    puddle::Debug::Log("何かおかしい！");
    return 0;
  }
  return voice->Length();
}

void GamePresenter::Start() {
  // Recolouring leaves every balloon with taps off, so Wait has to follow it. The first set is
  // tappable at once, without a move-in.
  Balloons().changeBalloonColor();
  Balloons().Wait();
  Balloons().OnClickAsObservable().Subscribe([this](const puddle::Unit&) { OnPopped(); }).AddTo(*this);
  Balloons()
      .OnBreakAnimationEndAsObservable()
      .Subscribe([this](const Common::Slime::SlimeColor& color) { OnSlimeFreed(color); })
      .AddTo(*this);
  if (BalloonMoveOut)
    BalloonMoveOut->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) {
          // The new colours go on between the two moves; taps stay off until the move-in stops.
          Balloons().changeBalloonColor();
          PlayFromStart(BalloonMoveIn);
        })
        .AddTo(*this);
  if (BalloonMoveIn)
    BalloonMoveIn->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { Balloons().Wait(); })
        .AddTo(*this);
}

void GamePresenter::OnPopped() {
  auto master = Model::MasterData::Current();
  if (!master) return;
  Sound().PlaySound(master->SE_TapButton);
  Sound().PlaySound(master->SE_BrokenBalloon);
}

void GamePresenter::OnSlimeFreed(Common::Slime::SlimeColor color) {
  auto master = Model::MasterData::Current();
  puddle::Ref<puddle::AudioClip> voice = master ? master->SlimeVoice[color] : puddle::Ref<puddle::AudioClip>{};
  Sound().PlaySound(voice);
  const double delay = CallLength(voice);
  // The balloon marks itself popped before it reports, so this check already counts it. With three
  // balloons the first two reports return here; the third, with a 1.2 second call, starts the
  // move-out 1.2 seconds later.
  if (!Balloons().isBreakAllBalloon()) return;
  // The set moves out once the last call has ended; a scene closed meanwhile moves nothing.
  puddle::DelayThen(*this, delay, [this] { PlayFromStart(BalloonMoveOut); });
}

}  // namespace Quibblo::Game10::Presenter
