#pragma once
// The few framework facilities the shell's scene manager and pages lean on: scene loading without
// the curtain, background music, the global input prevention and the parental gate's visibility.
// Kept in one place so that the shell reaches the framework through one narrow door.
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Scene.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace Quibblo::Top::ShellFramework {

// Loads a scene by address through the framework's loader (no curtain); the input prevention count
// is 0 when it completes.
puddle::Task<puddle::Ref<puddle::Scene>> LoadSceneWithoutCurtainAsync(std::string sceneName, puddle::LoadSceneMode mode);
// A plain additive catalog load (the time-up curtain goes over whatever is shown).
puddle::Task<puddle::Ref<puddle::Scene>> LoadSceneAdditiveAsync(std::string sceneName);

// Background music through the music player: with `ignoreSameAudioClip`, music already playing goes on.
void PlayBGM(puddle::Ref<puddle::AudioClip> clip, bool ignoreSameAudioClip);
puddle::Task<void> FadeOutBGMAsync(int fadeOutFrames);
// The clip the background music source holds (null when none).
puddle::Ref<puddle::AudioClip> CurrentBGMClip();

// Closes one global input prevention request; sets the count to 0.
void ReleaseInputPrevention();
void ResetInputPrevention();

// Plays a timeline from its start and completes when it has stopped (an empty one at once).
puddle::Task<void> PlayTimelineAsync(puddle::Ref<puddle::PlayableDirector> timeline, puddle::CancellationToken token);

// True while any parental gate is on screen.
bool IsParentalGateVisible();

}  // namespace Quibblo::Top::ShellFramework
