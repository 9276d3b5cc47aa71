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
  float y = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
  return x < 0 ? -y : y;
}

}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
  if (sampleRate <= 0) throw ArgumentOutOfRangeException("sampleRate");
}

Mixer::Voice* Mixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id && v.phase != VoicePhase::Finished) return &v;
  return nullptr;
}

void Mixer::RampTo(Voice& v, float target, int frames) {
  v.target = target;
  v.rampLeft = frames;
  v.gainStep = (target - v.gain) / static_cast<float>(frames);
}

void Mixer::Start(const VoiceStart& s) {
  if (!s.clip || s.clip->Frames() == 0 || s.clip->channels < 1 || s.clip->channels > 2) return;
  if (Find(s.id)) return;
  Voice v;
  v.id = s.id;
  v.clip = s.clip;
  v.loop = s.loop;
  v.volume = std::max(0.0f, s.volume);
  v.startFrame = s.startFrame;
  v.position = std::clamp<int64_t>(s.clipOffsetFrames, 0, s.clip->Frames() - 1);
  voices_.push_back(std::move(v));
}

void Mixer::SetVolume(VoiceId id, float volume) {
  Voice* v = Find(id);
  if (!v) return;
  volume = std::max(0.0f, volume);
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

template <bool kMix>
void Mixer::RenderVoice(Voice& v, float* out, int frames) {
  int n = 0;
  if (v.phase == VoicePhase::Scheduled) {
    int64_t offset = v.startFrame - clock_;
    if (offset >= frames) return;
    n = offset > 0 ? static_cast<int>(offset) : 0;
    v.phase = VoicePhase::Playing;
    v.gain = 0.0f;
    RampTo(v, v.volume, kStartRampFrames);
  }
  if (v.phase != VoicePhase::Playing) return;

  const AudioBuffer& clip = *v.clip;
  const int64_t length = clip.Frames();
  const int channels = clip.channels;
  if (clip.IsCompact())
    RenderVoiceFrom<kMix>(v, out, frames, n, clip.samples16.data(), length, channels);
  else
    RenderVoiceFrom<kMix>(v, out, frames, n, clip.samples.data(), length, channels);
}

template <bool kMix, typename Sample>
void Mixer::RenderVoiceFrom(Voice& v, float* out, int frames, int n, const Sample* src, int64_t length, int channels) {
  // 16-bit clips are scaled once per sample; float ones pass through.
  constexpr float kScale = std::is_same_v<Sample, int16_t> ? 1.0f / 32768.0f : 1.0f;

  while (n < frames) {
    const int64_t untilEnd = length - v.position;
    int seg = static_cast<int>(std::min<int64_t>(frames - n, untilEnd));
    if (v.rampLeft > 0) seg = std::min(seg, v.rampLeft);
    const bool tapering = !v.loop && untilEnd - seg < kEndTaperFrames;

    if constexpr (kMix) {
      float g = v.gain;
      const float step = v.rampLeft > 0 ? v.gainStep : 0.0f;
      float* o = out + static_cast<ptrdiff_t>(n) * kChannels;
      const Sample* s = src + v.position * channels;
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
      v.gain = v.rampLeft == 0 ? v.target : v.gain + v.gainStep * static_cast<float>(seg);
      if (v.rampLeft == 0 && v.after != After::Nothing) {
        After what = v.after;
        v.after = After::Nothing;
        v.phase = what == After::Pause ? VoicePhase::Paused : VoicePhase::Finished;
        return;
      }
    }
    if (v.position >= length) {
      if (v.loop) {
        v.position = 0;
      } else {
        v.phase = VoicePhase::Finished;
        return;
      }
    }
  }
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  if (out) std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
  for (Voice& v : voices_) {
    if (out)
      RenderVoice<true>(v, out, frames);
    else
      RenderVoice<false>(v, nullptr, frames);
  }
  if (out) {
    for (int i = 0; i < frames * kChannels; ++i) out[i] = SoftClip(out[i]);
  }
  clock_ += frames;
  std::erase_if(voices_, [](const Voice& v) { return v.phase == VoicePhase::Finished; });
}

void Mixer::CollectStatus(std::vector<VoiceStatus>& out) const {
  out.clear();
  for (const Voice& v : voices_) {
    VoicePhase phase = v.phase;
    if (phase == VoicePhase::Playing && v.after == After::Pause) phase = VoicePhase::Paused;
    if (phase == VoicePhase::Playing && v.after == After::Stop) phase = VoicePhase::Finished;
    out.push_back({v.id, phase, v.position});
  }
}

}  // namespace puddle
