// Mixer cost: 16 voices (the busiest scenes: music, jingle and overlapping one-shots) rendered in
// device-sized blocks, and the headless advance that runs without mixing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioStream.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/Resampler.hpp"

namespace {

std::shared_ptr<const puddle::AudioBuffer> Tone(int channels, double seconds, double hz) {
  auto b = std::make_shared<puddle::AudioBuffer>();
  b->channels = channels;
  b->sampleRate = 48000;
  auto frames = static_cast<size_t>(seconds * 48000);
  b->samples.resize(frames * static_cast<size_t>(channels));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      b->samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          0.1f * static_cast<float>(std::sin(6.283185307 * hz * static_cast<double>(f) / 48000.0));
  return b;
}

void StartSixteen(puddle::Mixer& m) {
  auto music = Tone(2, 10.0, 220);
  auto effect = Tone(1, 0.7, 880);
  for (puddle::VoiceId id = 1; id <= 16; ++id) {
    bool stereo = id <= 8;
    m.Start({id, stereo ? music : effect, 0.8f, true, 0});
  }
}

void BM_MixSixteenVoices(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  puddle::Mixer m(48000);
  StartSixteen(m);
  std::vector<float> out(static_cast<size_t>(block) * 2);
  for (auto _ : state) {
    m.Render(out.data(), block);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * block);  // frames per second of CPU time
  state.counters["realtime_x"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * block / 48000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixSixteenVoices)->Arg(512)->Arg(1024);

void BM_AdvanceSixteenVoicesHeadless(benchmark::State& state) {
  puddle::Mixer m(48000);
  StartSixteen(m);
  for (auto _ : state) m.Render(nullptr, 800);  // one 60 Hz frame of virtual clock
  state.SetItemsProcessed(state.iterations() * 800);
}
BENCHMARK(BM_AdvanceSixteenVoicesHeadless);

void BM_ResampleOneSecondStereo(benchmark::State& state) {
  puddle::AudioBuffer in;
  in.channels = 2;
  in.sampleRate = 44100;
  in.samples.assign(44100 * 2, 0.25f);
  for (auto _ : state) {
    auto out = puddle::Resampler::ToRate(in, 48000);
    benchmark::DoNotOptimize(out.samples.data());
  }
}
BENCHMARK(BM_ResampleOneSecondStereo)->Unit(benchmark::kMillisecond);

// Load cost of a music clip: the demo's 4 s stereo Ogg Vorbis loop, decoded (and at 48 kHz, so
// not resampled). Per second of music, multiply by 1/4.
void BM_DecodeOggFourSecondStereo(benchmark::State& state) {
  std::ifstream in(std::string(SLIME_CONTENT_SOURCE_DIR) + "/samples/audio/AudioDemoLoop.ogg", std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto bytes = std::as_bytes(std::span<const char>(chars.data(), chars.size()));
  if (bytes.empty()) {
    state.SkipWithError("demo loop not found");
    return;
  }
  for (auto _ : state) {
    auto b = puddle::AudioDecoder::Decode(bytes, "AudioDemoLoop");
    benchmark::DoNotOptimize(b.samples.data());
  }
}
BENCHMARK(BM_DecodeOggFourSecondStereo)->Unit(benchmark::kMillisecond);

std::vector<std::byte> ReadBaked(const std::string& file) {
  std::ifstream in(std::string(SLIME_CONTENT_BAKED_DIR) + "/audio/" + file, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto bytes = std::as_bytes(std::span<const char>(chars.data(), chars.size()));
  return {bytes.begin(), bytes.end()};
}

// Loading the title music as the game does (baked 48 kHz Ogg Vorbis: checked and kept compressed,
// to be streamed); reports what stays resident. Skipped when the content has not been baked.
void BM_LoadBakedTitleMusic(benchmark::State& state) {
  const std::vector<std::byte> bytes = ReadBaked("BGM_Top.ogg");
  if (bytes.empty()) {
    state.SkipWithError("baked BGM_Top.ogg not found (build the content first)");
    return;
  }
  size_t resident = 0;
  for (auto _ : state) {
    auto clip = puddle::AudioClip::FromBytes(bytes, "BGM_Top");
    resident = clip->Stream() ? clip->Stream()->EncodedBytes() : clip->Pcm()->samples16.size() * sizeof(int16_t);
    benchmark::DoNotOptimize(clip.get());
  }
  state.counters["resident_MB"] = static_cast<double>(resident) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadBakedTitleMusic)->Unit(benchmark::kMillisecond);

// The busiest mix again, with the music streamed: voice 1 is the title music decoded block by
// block as it plays, the other fifteen as in BM_MixSixteenVoices. Arg 1 plays the same music
// decoded whole instead, for the side-by-side cost of streaming.
void BM_MixWithStreamedMusic(benchmark::State& state) {
  const std::vector<std::byte> bytes = ReadBaked("BGM_Top.ogg");
  if (bytes.empty()) {
    state.SkipWithError("baked BGM_Top.ogg not found (build the content first)");
    return;
  }
  const bool decoded = state.range(1) != 0;
  const int block = static_cast<int>(state.range(0));
  puddle::Mixer m(48000);
  if (decoded) {
    auto pcm = std::make_shared<puddle::AudioBuffer>(puddle::AudioDecoder::DecodeOggVorbis(bytes, "BGM_Top"));
    pcm->Compact();
    m.Start({1, pcm, 0.8f, true, 0});
  } else {
    m.Start({1, nullptr, 0.8f, true, 0, 0, puddle::StreamedSound::FromOggVorbis(bytes, "BGM_Top")});
  }
  auto music = Tone(2, 10.0, 220);
  auto effect = Tone(1, 0.7, 880);
  for (puddle::VoiceId id = 2; id <= 16; ++id) m.Start({id, id <= 8 ? music : effect, 0.8f, true, 0});
  std::vector<float> out(static_cast<size_t>(block) * 2);
  for (auto _ : state) {
    m.Render(out.data(), block);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK(BM_MixWithStreamedMusic)->ArgsProduct({{512, 1024}, {0, 1}})->ArgNames({"block", "decoded"});

}  // namespace
