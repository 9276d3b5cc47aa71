/*
 * Thin forwarding functions that keep no state of their own: each call fetches the framework's
 * current loader, music player or input preventer at the moment it is made. Two functions do more
 * than forward to the framework. The additive load goes straight to the engine's catalog, and the
 * timeline function drives the director itself and waits for it.
 */
#include "games/top/ShellFramework.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/task/Waits.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/MusicPlayer.hpp"
#include "trellin/Core/SceneLoader.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Top::ShellFramework {

puddle::Task<puddle::Ref<puddle::Scene>> LoadSceneWithoutCurtainAsync(std::string sceneName, puddle::LoadSceneMode mode) {
  return Quibblo::Trellin::SceneLoader::LoadWithoutThickCurtainAsync(std::move(sceneName), mode);
}

puddle::Task<puddle::Ref<puddle::Scene>> LoadSceneAdditiveAsync(std::string sceneName) {
  co_return co_await puddle::Catalog::Current().LoadSceneAsync(std::move(sceneName), puddle::LoadSceneMode::Additive);
}

void PlayBGM(puddle::Ref<puddle::AudioClip> clip, bool ignoreSameAudioClip) {
  Quibblo::Trellin::MusicPlayer::Current().PlayBGM(std::move(clip), ignoreSameAudioClip);
}

puddle::Task<void> FadeOutBGMAsync(int fadeOutFrames) {
  return Quibblo::Trellin::MusicPlayer::Current().FadeOutBGMAsync(fadeOutFrames);
}

puddle::Ref<puddle::AudioClip> CurrentBGMClip() {
  auto source = Quibblo::Trellin::MusicPlayer::Current().AudioSourceBGM();
  // The player may have no music source, so the source is tested before its clip is read.
  return source ? source->Clip() : puddle::Ref<puddle::AudioClip>();
}

void ReleaseInputPrevention() { Quibblo::Trellin::EventPreventer::Release(); }
void ResetInputPrevention() { Quibblo::Trellin::EventPreventer::ResetPrevention(); }

puddle::Task<void> PlayTimelineAsync(puddle::Ref<puddle::PlayableDirector> timeline, puddle::CancellationToken token) {
  if (!timeline) co_return;
  // Rewinding comes before Play, so a director left partway through starts again from 0.
  timeline->SetTime(0);
  timeline->Play();
  // The lambda keeps its own copy of the reference and tests it at each check. An emptied
  // reference ends the wait, as does any state other than Playing.
  co_await puddle::WaitWhile([timeline] { return timeline && timeline->State() == puddle::PlayState::Playing; }, token);
}

bool IsParentalGateVisible() { return Quibblo::Trellin::UI::ParentalGatePanel::OnVisible(); }

}  // namespace Quibblo::Top::ShellFramework
