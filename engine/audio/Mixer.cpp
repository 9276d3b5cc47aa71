/*
 * Mixes voices into interleaved stereo and moves one frame clock for all of them. Control calls
 * only set a voice's phase, its gain ramp and what to do when that ramp ends; the change plays out
 * in Render. There RenderVoice cuts the buffer into stretches at ramp, block and clip ends, and
 * MixStretch mixes one stretch and moves the voice on. Ended voices stay in the list until Render
 * removes them. Nothing here locks, so callers must keep control calls and Render from
 * overlapping.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/Exception.hpp"

namespace puddle {

namespace {

// Transparent below 0.9; above it the sum bends smoothly towards full scale instead of wrapping
// or hard-clipping when many loud voices meet.
inline float SoftClip(float x) {
  constexpr float kKnee = 0.9f, kRoom = 0.1f;
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  // An input of 1.0 gives 0.9 + 0.1 × tanh(1), about 0.976, and 2.0 comes out at practically 1.0.
  // The curve leaves the knee with slope 1, so there is no kink.
  float y = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
  return x < 0 ? -y : y;
}

}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
  if (sampleRate <= 0) throw ArgumentOutOfRangeException("sampleRate");
}

// A finished voice counts as gone even before Render removes it. The pointer holds only until
// voices_ next changes.
Mixer::Voice* Mixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id && v.phase != VoicePhase::Finished) return &v;
  return nullptr;
}

// Starts from the present gain, so a ramp that interrupts another makes no jump. `frames` must be
// above 0, as it divides.
void Mixer::RampTo(Voice& v, float target, int frames) {
  v.target = target;
  v.rampLeft = frames;
  v.gainStep = (target - v.gain) / static_cast<float>(frames);
}

void Mixer::Start(const VoiceStart& s) {
  if (Find(s.id)) return;
  Voice v;
  if (s.stream) {
    // Playback takes one source frame per output frame with no resampling, so a stream at another
    // rate would play at the wrong speed.
    if (s.stream->Frames() == 0 || s.stream->SampleRate() != sampleRate_) return;
    v.reader =
        s.reader && &s.reader->Sound() == s.stream.get() ? s.reader : std::shared_ptr<AudioStreamReader>(s.stream->OpenReader());
    v.length = s.stream->Frames();
    v.channels = s.stream->Channels();
  } else {
    if (!s.clip || s.clip->Frames() == 0) return;
    v.clip = s.clip;
    v.length = s.clip->Frames();
    v.channels = s.clip->channels;
  }
  if (v.channels < 1 || v.channels > 2) return;
  v.id = s.id;
  v.loop = s.loop;
  v.volume = std::max(0.0f, s.volume);
  v.startFrame = s.startFrame;
  // The length is above 0 here, which keeps the range valid. Offset 5000 in a clip of 1000 frames
  // starts at its last frame, 999.
  v.position = std::clamp<int64_t>(s.clipOffsetFrames, 0, v.length - 1);
  voices_.push_back(std::move(v));
}

void Mixer::SetVolume(VoiceId id, float volume) {
  Voice* v = Find(id);
  if (!v) return;
  volume = std::max(0.0f, volume);
  // Returning early keeps repeated calls with the same volume from restarting the ramp.
  if (v->volume == volume) return;
  v->volume = volume;
  // A voice that is fading out keeps fading; the new volume applies when it comes back.
  if (v->phase == VoicePhase::Playing && v->after == After::Nothing) RampTo(*v, volume, kVolumeRampFrames);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::Pause(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  // A voice that has not begun makes no sound and needs no fade. The flag sends it back to waiting
  // on Resume instead of straight into playing.
  if (v->phase == VoicePhase::Scheduled) {
    v->phase = VoicePhase::Paused;
    v->startWhenResumed = true;
  } else if (v->phase == VoicePhase::Playing && v->after != After::Stop) {
    v->after = After::Pause;
    RampTo(*v, 0.0f, kStopRampFrames);
  }
}

void Mixer::Resume(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  if (v->phase == VoicePhase::Paused) {
    if (v->startWhenResumed) {
      v->startWhenResumed = false;
      v->phase = VoicePhase::Scheduled;  // starts at once if its start frame has passed
    } else {
      v->phase = VoicePhase::Playing;
      v->gain = 0.0f;
      // Ramps to the stored volume, which includes changes made while the voice was paused.
      RampTo(*v, v->volume, kStartRampFrames);
    }
  } else if (v->phase == VoicePhase::Playing && v->after == After::Pause) {
    v->after = After::Nothing;  // still fading out: turn round
    RampTo(*v, v->volume, kStartRampFrames);
  }
}

void Mixer::Stop(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  // Cutting an audible voice would click, so it fades first and MixStretch ends it when the ramp
  // runs out.
  if (v->phase == VoicePhase::Playing && v->gain > 0.0f) {
    v->after = After::Stop;
    RampTo(*v, 0.0f, kStopRampFrames);
  } else {
    v->phase = VoicePhase::Finished;  // silent already
  }
}

void Mixer::StopAll() {
  for (Voice& v : voices_) Stop(v.id);
}

// Takes one voice through the buffer, with n as the next output frame to fill. With kMix false the
// same ramps, loops and endings are worked out without touching a sample.
template <bool kMix>
void Mixer::RenderVoice(Voice& v, float* out, int frames) {
  int n = 0;
  if (v.phase == VoicePhase::Scheduled) {
    // The clock still stands at the buffer's first frame. A start at 48100 with the clock at 48000
    // leaves the first 100 frames untouched; a start already past begins at frame 0.
    int64_t offset = v.startFrame - clock_;
    if (offset >= frames) return;
    n = offset > 0 ? static_cast<int>(offset) : 0;
    v.phase = VoicePhase::Playing;
    v.gain = 0.0f;
    RampTo(v, v.volume, kStartRampFrames);
  }
  while (n < frames && v.phase == VoicePhase::Playing) {
    if (v.reader) {
      if constexpr (kMix) {
        if (v.position < v.blockStart || v.position >= v.blockStart + v.blockFrames) FillBlock(v);
        if (v.blockFrames <= 0) {  // the reader gave nothing: end rather than spin
          v.phase = VoicePhase::Finished;
          break;
        }
        const float* src = v.block.data() + (v.position - v.blockStart) * v.channels;
        n = MixStretch<kMix>(v, out, frames, n, src, v.blockStart + v.blockFrames - v.position);
      } else {
        // Nothing is decoded here and only the position moves. Once mixing resumes, the position
        // lies outside the block or the reader is elsewhere, and FillBlock seeks to it.
        n = MixStretch<kMix>(v, out, frames, n, static_cast<const float*>(nullptr), v.length - v.position);
      }
    } else if (v.clip->IsCompact()) {
      n = MixStretch<kMix>(v, out, frames, n, v.clip->samples16.data() + v.position * v.channels, v.length - v.position);
    } else {
      n = MixStretch<kMix>(v, out, frames, n, v.clip->samples.data() + v.position * v.channels, v.length - v.position);
    }
  }
}

void Mixer::FillBlock(Voice& v) {
  AudioStreamReader& r = *v.reader;
  // Blocks that follow one another need no seek; a loop back to the start does.
  if (r.Position() != v.position) r.Seek(v.position);
  v.block.resize(static_cast<size_t>(kStreamBlockFrames) * static_cast<size_t>(v.channels));
  v.blockStart = v.position;
  v.blockFrames = r.Read(v.block.data(), kStreamBlockFrames);
}

// Handles one stretch with a single gain slope, `s` pointing at the sample for v.position, and
// returns the new n. With 412 frames left in the buffer, 1000 in the clip, 300 available and 240
// in the ramp, the stretch is 240 and the caller comes back for the rest.
template <bool kMix, typename Sample>
int Mixer::MixStretch(Voice& v, float* out, int frames, int n, const Sample* s, int64_t available) {
  // 16-bit clips are scaled once per sample; float ones pass through.
  constexpr float kScale = std::is_same_v<Sample, int16_t> ? 1.0f / 32768.0f : 1.0f;
  const int channels = v.channels;
  const int64_t untilEnd = v.length - v.position;
  int seg = static_cast<int>(std::min<int64_t>({frames - n, untilEnd, available}));
  if (v.rampLeft > 0) seg = std::min(seg, v.rampLeft);
  // The per-sample envelope is worked out only for a stretch that reaches the clip's last frames.
  // A looping voice gets none, as it would dip at each seam.
  const bool tapering = !v.loop && untilEnd - seg < kEndTaperFrames;

  if constexpr (kMix) {
    float g = v.gain;
    const float step = v.rampLeft > 0 ? v.gainStep : 0.0f;
    float* o = out + static_cast<ptrdiff_t>(n) * kChannels;
    if (!tapering && channels == 1) {
      for (int i = 0; i < seg; ++i, g += step) {
        float x = static_cast<float>(s[i]) * kScale * g;
        o[2 * i] += x;
        o[2 * i + 1] += x;
      }
    } else if (!tapering) {
      for (int i = 0; i < seg; ++i, g += step) {
        o[2 * i] += static_cast<float>(s[2 * i]) * kScale * g;
        o[2 * i + 1] += static_cast<float>(s[2 * i + 1]) * kScale * g;
      }
    } else {
      for (int i = 0; i < seg; ++i, g += step) {
        int64_t remaining = untilEnd - i;
        float env = remaining < kEndTaperFrames ? static_cast<float>(remaining) / kEndTaperFrames : 1.0f;
        float l = static_cast<float>(s[i * channels]) * kScale * g * env;
        float r = channels == 1 ? l : static_cast<float>(s[i * channels + 1]) * kScale * g * env;
        o[2 * i] += l;
        o[2 * i + 1] += r;
      }
    }
  }

  v.position += seg;
  n += seg;
  if (v.rampLeft > 0) {
    v.rampLeft -= seg;
    // Landing on the target itself drops the rounding of the steps, so a finished fade leaves
    // exactly 0.
    v.gain = v.rampLeft == 0 ? v.target : v.gain + v.gainStep * static_cast<float>(seg);
    if (v.rampLeft == 0 && v.after != After::Nothing) {
      After what = v.after;
      v.after = After::Nothing;
      v.phase = what == After::Pause ? VoicePhase::Paused : VoicePhase::Finished;
      return n;
    }
  }
  if (v.position >= v.length) {
    if (v.loop) {
      // The voice is still Playing, so RenderVoice goes on from the start within the same buffer
      // and the loop has no gap.
      v.position = 0;
    } else {
      v.phase = VoicePhase::Finished;
    }
  }
  return n;
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  if (out) std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
  for (Voice& v : voices_) {
    if (out) RenderVoice<true>(v, out, frames);
    else RenderVoice<false>(v, nullptr, frames);
  }
  if (out) {
    // Applied to the finished sum, since it is the total of the voices that can pass full scale.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = SoftClip(out[i]);
  }
  // Moved only after the voices have rendered, because each scheduled one measures its start
  // against the old value.
  clock_ += frames;
  std::erase_if(voices_, [](const Voice& v) { return v.phase == VoicePhase::Finished; });
}

void Mixer::CollectStatus(std::vector<VoiceStatus>& out) const {
  out.clear();
  for (const Voice& v : voices_) {
    VoicePhase phase = v.phase;
    // A fading voice is reported as already paused or finished, so callers see the outcome of
    // their call and not the few frames of fade still sounding.
    if (phase == VoicePhase::Playing && v.after == After::Pause) phase = VoicePhase::Paused;
    if (phase == VoicePhase::Playing && v.after == After::Stop) phase = VoicePhase::Finished;
    out.push_back({v.id, phase, v.position});
  }
}

}  // namespace puddle
