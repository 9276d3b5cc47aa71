/*
 * Plays a list of clips in rotation through a callback that schedules its own next run, with the
 * first sound coming one interval after Start.
 */
#include "engine/samples/AudioSamples.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle::samples {

void ChimeLoop::Bind(Binder<ChimeLoop>& b) {
  b.Field("clips", &ChimeLoop::clips);
  b.Field("interval", &ChimeLoop::interval);
  b.Field("volumeScale", &ChimeLoop::volumeScale);
  b.Field("played", &ChimeLoop::played);
}

void ChimeLoop::Start() {
  Invoke([this] { Chime(); }, interval);
}

void ChimeLoop::Chime() {
  auto* source = Owner().GetComponent<AudioSource>();
  if (source && !clips.empty()) {
    // The running count picks the clip: with 3 clips and 4 played, index 1 is next.
    source->PlayOneShot(clips[static_cast<size_t>(played) % clips.size()], volumeScale);
    ++played;
  }
  // Rescheduled even when nothing could play, so the loop resumes once a source and clips exist.
  Invoke([this] { Chime(); }, interval);
}

}  // namespace puddle::samples

namespace puddle {
void RegisterAudioSampleTypes() { TypeRegistry::Instance().RegisterComponent<samples::ChimeLoop>("puddle.samples.ChimeLoop"); }
}  // namespace puddle
