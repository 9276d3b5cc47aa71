/*
 * Queues the main thread's voice calls and applies them to the mixer together in Submit, under the
 * mutex that the device callback also takes. Start returns an id at once, though the mixer first
 * hears of the voice at the next Submit; Status bridges the gap with lastSubmittedId_ and the
 * snapshot taken as Submit ends. Group volume and mute are multiplied in before a volume is
 * queued, while voiceLevels_ keeps each voice's own value for later rescaling. With a device its
 * callback renders; without one Submit renders the elapsed time itself.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/SdlAudioDevice.hpp"
#include "engine/core/Threading.hpp"

namespace puddle {

namespace {
std::unique_ptr<AudioSystem>& CurrentSlot() {
  static std::unique_ptr<AudioSystem> current;
  return current;
}
}  // namespace

AudioSystem::AudioSystem() : mixer_(kSampleRate) {}

// The device callback reaches the mixer through `this`, so the device has to be closed before the
// members go.
AudioSystem::~AudioSystem() { DetachDevice(); }

AudioSystem& AudioSystem::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<AudioSystem>();
  return *slot;
}

void AudioSystem::ResetCurrent() { CurrentSlot().reset(); }

VoiceId AudioSystem::Start(VoiceRequest request) {
  VoiceId id = nextId_++;
  // Forget voices that have ended now and then, so the table stays as small as what sounds.
  if (voiceLevels_.size() >= 256)
    std::erase_if(voiceLevels_, [this](const auto& e) { return Status(e.first).phase == VoicePhase::Finished; });
  // The table keeps the unscaled volume and the mixer gets the scaled one: 0.5 in a group at 0.5
  // is stored as 0.5 and sent as 0.25. Storing the product would apply the group twice on the next
  // rescale.
  voiceLevels_[id] = {request.group, request.volume};
  request.volume = Scaled(request.group, request.volume);
  Command c{Command::Kind::Start, id};
  if (request.stream) c.reader = request.stream->OpenReader();
  c.request = std::move(request);
  pending_.push_back(std::move(c));
  return id;
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
  AudioGroup group = AudioGroup::Effects;
  if (auto it = voiceLevels_.find(id); it != voiceLevels_.end()) {
    it->second.volume = volume;
    group = it->second.group;
  }
  pending_.push_back({Command::Kind::Volume, id, Scaled(group, volume), {}});
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
  // NaN and infinity count as full volume, since clamp would let NaN through to the samples.
  groupVolume_[static_cast<int>(group)] = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
  RescaleVoices();
}

void AudioSystem::SetMuted(bool muted) {
  // Muting only takes the gain to 0. Voices keep advancing, so after unmuting they are heard from
  // where they have got to.
  muted_ = muted;
  RescaleVoices();
}

void AudioSystem::RescaleVoices() {
  std::erase_if(voiceLevels_, [this](const auto& e) { return Status(e.first).phase == VoicePhase::Finished; });
  for (const auto& [id, level] : voiceLevels_)
    pending_.push_back({Command::Kind::Volume, id, Scaled(level.group, level.volume), {}});
}
void AudioSystem::SetLoop(VoiceId id, bool loop) { pending_.push_back({Command::Kind::Loop, id, loop ? 1.0f : 0.0f, {}}); }
void AudioSystem::Pause(VoiceId id) { pending_.push_back({Command::Kind::Pause, id, 0, {}}); }
void AudioSystem::Resume(VoiceId id) { pending_.push_back({Command::Kind::Resume, id, 0, {}}); }
void AudioSystem::Stop(VoiceId id) { pending_.push_back({Command::Kind::Stop, id, 0, {}}); }

VoiceStatus AudioSystem::Status(VoiceId id) const {
  // Ids count up from 1, which leaves 0 for no voice. With lastSubmittedId_ 7 and a snapshot of 3
  // and 6, voice 9 is still queued and reads Scheduled, 6 is looked up, and 5 has ended.
  if (id == 0) return {id, VoicePhase::Finished, 0};
  if (id > lastSubmittedId_) return {id, VoicePhase::Scheduled, 0};
  // The search needs ascending ids. They come that way because starts are applied in queue order,
  // and the mixer appends new voices and keeps their order when it removes ended ones.
  auto it = std::lower_bound(snapshot_.begin(), snapshot_.end(), id, [](const VoiceStatus& s, VoiceId v) { return s.id < v; });
  if (it != snapshot_.end() && it->id == id) return *it;
  return {id, VoicePhase::Finished, 0};
}

void AudioSystem::ApplyCommands() {
  // Queue order matters: a Pause or Stop made in the same frame as its Start must find the voice
  // already in the mixer.
  for (Command& c : pending_) {
    switch (c.kind) {
      case Command::Kind::Start: {
        VoiceStart s;
        s.id = c.id;
        s.clip = std::move(c.request.clip);
        s.stream = std::move(c.request.stream);
        s.reader = std::move(c.reader);
        s.volume = c.request.volume;
        s.loop = c.request.loop;
        s.clipOffsetFrames = c.request.offsetFrames;
        switch (c.request.when) {
          // The lock is held for the whole queue, so the clock stands still and voices started at
          // once in one frame begin on the same sample.
          case VoiceRequest::When::AtOnce: s.startFrame = mixer_.Clock(); break;
          case VoiceRequest::When::AfterDelay: s.startFrame = mixer_.Clock() + std::max<int64_t>(0, c.request.frames); break;
          case VoiceRequest::When::AtClockFrame: s.startFrame = c.request.frames; break;
        }
        mixer_.Start(s);
        // Raised even if the mixer refused the voice, an empty clip for instance. Status then
        // reports it Finished instead of Scheduled for good.
        lastSubmittedId_ = std::max(lastSubmittedId_, c.id);
        break;
      }
      case Command::Kind::Volume: mixer_.SetVolume(c.id, c.value); break;
      case Command::Kind::Loop: mixer_.SetLoop(c.id, c.value != 0.0f); break;
      case Command::Kind::Pause: mixer_.Pause(c.id); break;
      case Command::Kind::Resume: mixer_.Resume(c.id); break;
      case Command::Kind::Stop: mixer_.Stop(c.id); break;
    }
  }
  pending_.clear();
}

void AudioSystem::Submit(double unscaledDeltaSeconds) {
  // Comes first so that a device that has just opened takes over the clock now, and the virtual
  // branch below is skipped.
  TakeOpenedDevice(false);
  std::lock_guard lock(mutex_);
  ApplyCommands();
  if (!device_) {
    double exact = std::max(0.0, unscaledDeltaSeconds) * kSampleRate + virtualCarry_;
    auto frames = static_cast<int64_t>(std::llround(exact));
    if (std::fabs(exact - static_cast<double>(frames)) < 1e-3) {
      // A float frame time of 1/60 s is 800.00004 frames: that is rounding, not time, and carrying
      // it would drift the clock a frame ahead of the game every few minutes.
      virtualCarry_ = 0;
    } else {
      // At 1/144 s a call is worth 333.33 frames: three calls render 333, 333 and 334, and the
      // carry is back at 0.
      frames = static_cast<int64_t>(std::floor(exact));
      virtualCarry_ = exact - static_cast<double>(frames);
    }
    constexpr int64_t kBlock = 4096;
    while (frames > 0) {
      int n = static_cast<int>(std::min(frames, kBlock));
      if (capture_) {
        captureBuffer_.resize(static_cast<size_t>(n) * Mixer::kChannels);
        mixer_.Render(captureBuffer_.data(), n);
        capture_(captureBuffer_.data(), n);
      } else {
        mixer_.Render(nullptr, n);
      }
      frames -= n;
    }
  }
  // Read under the same lock as the last render, so voice positions and clock belong to the same
  // moment.
  mixer_.CollectStatus(snapshot_);
  clockFrames_ = mixer_.Clock();
}

void AudioSystem::RenderForDevice(float* out, int frames) {
  std::lock_guard lock(mutex_);
  mixer_.Render(out, frames);
}

bool AudioSystem::AttachDevice() {
  // Waits for an opening already under way instead of opening a second device beside it.
  if (opening_.valid()) TakeOpenedDevice(true);
  if (device_) return true;
  device_ = OpenSdlAudioDevice(kSampleRate, [this](float* out, int frames) { RenderForDevice(out, frames); });
  if (device_) device_->SetPaused(outputPaused_);  // opened paused
  return device_ != nullptr;
}

bool AudioSystem::AttachDeviceInBackground() {
  if (device_ || opening_.valid()) return false;
  if (!kThreadsAvailable) return AttachDevice();
  // The device comes back paused: nothing calls back before the main thread takes it.
  opening_ = std::async(std::launch::async, [this] {
    auto device = OpenSdlAudioDevice(kSampleRate, [this](float* out, int frames) { RenderForDevice(out, frames); });
    ReleaseSdlThreadData();
    return device;
  });
  return true;
}

void AudioSystem::TakeOpenedDevice(bool wait) {
  if (!opening_.valid()) return;
  if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // get() leaves opening_ invalid, so later calls return early. A null result keeps the virtual
  // clock running and lets another attempt be made.
  device_ = opening_.get();
  // Applies a pause that was requested while the device was still opening, when SetOutputPaused
  // could only store it.
  if (device_) device_->SetPaused(outputPaused_);
}

void AudioSystem::SetOutputPaused(bool paused) {
  outputPaused_ = paused;
  if (device_) device_->SetPaused(paused);
}

void AudioSystem::DetachDevice() {
  TakeOpenedDevice(true);  // a device still being opened is closed too
  // Closing waits for a running callback to return, so the mixer is never touched afterwards.
  device_.reset();
}

void AudioSystem::SetCaptureSink(CaptureSink sink) { capture_ = std::move(sink); }

}  // namespace puddle
