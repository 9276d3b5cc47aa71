#pragma once
// Background music that continues across scene loads and gives way to short musical effects. One
// per run, made on first use: a scene object "MusicPlayer" that survives scene loads, with one
// looping source for the music (BGM) and one for effects (ME). Fades are counted in frames.
#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Trellin {

class MusicPlayer {
 public:
  // The player of the run, made on first read (again if its object was destroyed with an engine).
  static MusicPlayer& Current();

  puddle::Ref<puddle::AudioSource> AudioSourceBGM() const { return bgm_; }
  puddle::Ref<puddle::AudioSource> AudioSourceME() const { return me_; }
  bool IsBGMFadingOut() const { return fadingOut_; }

  // Plays `audioClip` from the start at volume 1, unless it is already the music and
  // `ignoreSameAudioClip` is set, or a fade-out is running.
  void PlayBGM(puddle::Ref<puddle::AudioClip> audioClip, bool ignoreSameAudioClip);
  // Volume 1 in the frame of the call down to 0 after `fadeOutFrame` frames; completes one frame
  // later. The music keeps playing at volume 0. Completes at once without music or while another
  // fade runs.
  puddle::Task<void> FadeOutBGMAsync(int fadeOutFrame);
  // Fades the music out (30 frames), pauses it, plays the effect between the start and finish
  // messages, waits 0.4 s and resumes the music at volume 1.
  puddle::Task<void> PlayMEAsync(puddle::Ref<puddle::AudioClip> audioClip);

 private:
  MusicPlayer();
  puddle::Ref<puddle::SceneObject> object_;
  puddle::Ref<puddle::AudioSource> bgm_;
  puddle::Ref<puddle::AudioSource> me_;
  bool fadingOut_ = false;
};

}  // namespace Quibblo::Trellin
