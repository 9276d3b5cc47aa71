/*
 * Passes its clip to the run's shared music player on start; the player decides whether the music
 * changes, and ignores the request during a fade-out.
 */
#include "trellin/Component/MusicDirector.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "trellin/Core/MusicPlayer.hpp"

namespace Quibblo::Trellin {

void MusicDirector::Bind(puddle::Binder<MusicDirector>& b) {
  b.Field("audioClip", &MusicDirector::audioClip);
  b.Field("ignoreSameAudioClip", &MusicDirector::ignoreSameAudioClip);
}

void MusicDirector::Start() { MusicPlayer::Current().PlayBGM(audioClip, ignoreSameAudioClip); }

}  // namespace Quibblo::Trellin
