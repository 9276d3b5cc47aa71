#pragma once
// The engine's software mixer: any number of voices, each a clip playing at the mixer's rate, summed
// into interleaved stereo float. Single-threaded by itself; AudioSystem serialises access.
//
// Every audible change is ramped so nothing clicks: a voice fades in over kStartRampFrames, stop and
// pause fade out over kStopRampFrames, volume changes glide over kVolumeRampFrames, and a clip that
// ends by itself tapers over its last kEndTaperFrames. Loops wrap sample-exactly with no gap.
//
// A voice plays decoded PCM (`clip`) or a stream (`stream`, music), which it decodes itself in
// blocks of kStreamBlockFrames as it goes; advancing without mixing decodes nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBuffer.hpp"
#include "engine/audio/AudioStream.hpp"

namespace puddle {

using VoiceId = uint64_t;

enum class VoicePhase : uint8_t {
  Scheduled,  // waiting for its start frame on the mixer clock
  Playing,    // audible (fades included)
  Paused,     // holds its position; silent
  Finished,   // gone (ended, or stopped and faded out)
};

struct VoiceStart {
  VoiceId id = 0;
  std::shared_ptr<const AudioBuffer> clip;  // must be at the mixer's rate, mono or stereo
  float volume = 1.0f;
  bool loop = false;
  int64_t startFrame = 0;  // on the mixer clock; at or before the current clock means "at once"
  int64_t clipOffsetFrames = 0;
  // Instead of `clip`: a sound decoded while it plays (at the mixer's rate, mono or stereo), and
  // optionally its reader, opened by the caller so that the audio thread need not.
  std::shared_ptr<const StreamedSound> stream;
  std::shared_ptr<AudioStreamReader> reader;
};

struct VoiceStatus {
  VoiceId id = 0;
  VoicePhase phase = VoicePhase::Finished;
  int64_t position = 0;  // frames into the clip
};

class Mixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kStartRampFrames = 96;      // 2 ms at 48 kHz
  static constexpr int kStopRampFrames = 240;      // 5 ms
  static constexpr int kVolumeRampFrames = 240;    // 5 ms
  static constexpr int kEndTaperFrames = 96;       // 2 ms
  static constexpr int kStreamBlockFrames = 2048;  // decoded at a time for a streamed voice

  explicit Mixer(int sampleRate);

  int SampleRate() const { return sampleRate_; }
  // Frames rendered since the mixer was made: the audio clock.
  int64_t Clock() const { return clock_; }

  void Start(const VoiceStart& start);
  void SetVolume(VoiceId id, float volume);
  void SetLoop(VoiceId id, bool loop);
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  void Stop(VoiceId id);
  void StopAll();

  // Renders `frames` frames of stereo into `out` (overwritten), or, with `out` null, advances every
  // voice and the clock exactly as rendering would without computing samples.
  void Render(float* out, int frames);

  // Status of every voice that is not finished. Finished voices are dropped after each render.
  void CollectStatus(std::vector<VoiceStatus>& out) const;
  size_t VoiceCount() const { return voices_.size(); }

 private:
  enum class After : uint8_t { Nothing, Pause, Stop };
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioBuffer> clip;
    std::shared_ptr<AudioStreamReader> reader;  // a streamed voice
    std::vector<float> block;                   // its decoded frames [blockStart, blockStart + blockFrames)
    int64_t blockStart = 0;
    int blockFrames = 0;
    int64_t length = 0;
    int channels = 1;
    VoicePhase phase = VoicePhase::Scheduled;
    bool loop = false;
    bool startWhenResumed = false;  // paused before it started
    int64_t startFrame = 0;
    int64_t position = 0;
    float volume = 1.0f;
    float gain = 0.0f;      // current ramped gain
    float target = 0.0f;    // where the ramp is heading
    float gainStep = 0.0f;  // per frame while rampLeft > 0
    int rampLeft = 0;
    After after = After::Nothing;
  };

  Voice* Find(VoiceId id);
  static void RampTo(Voice& v, float target, int frames);
  template <bool kMix>
  void RenderVoice(Voice& v, float* out, int frames);
  // Mixes one stretch of the voice into `out` from frame `n`, at most `available` frames of
  // `src` (the samples at the voice's position) and up to the next ramp, end or loop point.
  // Returns the next frame to render; the voice is no longer playing when it stopped or paused.
  template <bool kMix, typename Sample>
  int MixStretch(Voice& v, float* out, int frames, int n, const Sample* src, int64_t available);
  // Decodes the block that holds the voice's position.
  static void FillBlock(Voice& v);

  int sampleRate_;
  int64_t clock_ = 0;
  std::vector<Voice> voices_;
};

}  // namespace puddle
