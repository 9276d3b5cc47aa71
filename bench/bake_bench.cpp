// The content bake's hot spots: atlas packing, score rendering and resampling. The whole bake's
// wall time is measured with the build itself (see README, "Content bake").
#include <benchmark/benchmark.h>

#include "tools/bake/art/AtlasPacker.hpp"
#include "tools/bake/common/Files.hpp"
#include "tools/bake/sound/Dsp.hpp"
#include "tools/bake/sound/Score.hpp"

using namespace slime::bake;

static void BM_PackAtlasOf130Sprites(benchmark::State& state) {
  std::vector<SpriteSize> sizes;
  // Arithmetic in place of random numbers gives the same sizes in every run: sprite 0 is 24x16,
  // sprite 1 is 61x69. Widths stay within 24 to 283 and heights within 16 to 255.
  for (int i = 0; i < 130; ++i) sizes.push_back({24 + (i * 37) % 260, 16 + (i * 53) % 240});
  for (auto _ : state) benchmark::DoNotOptimize(PackRectangles(sizes));
}
BENCHMARK(BM_PackAtlasOf130Sprites)->Unit(benchmark::kMillisecond);

static void BM_RenderTitleMusic(benchmark::State& state) {
  // Reading and parsing happen before the loop, so the time is that of rendering alone.
  const Score score = ParseScore(ReadTextFile(std::string(SLIME_CONTENT_SOURCE_DIR) + "/sound/scores/BGM_Top.score"), "BGM_Top");
  for (auto _ : state) benchmark::DoNotOptimize(RenderScore(score));
  // The length of the loop in seconds, to set against the time of one rendering.
  state.counters["audio_seconds"] = static_cast<double>(LoopFrames(score)) / kSampleRate;
}
BENCHMARK(BM_RenderTitleMusic)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ResampleOneSecondOfSpeech(benchmark::State& state) {
  std::vector<float> input(22050);
  // A repeatable signal between -1 and 0.99: sample 0 is -1, sample 1 is 119 / 100 - 1 = 0.19.
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>((i * 7919) % 200) / 100.0f - 1.0f;
  for (auto _ : state) benchmark::DoNotOptimize(Resample(input, 2.0 / 1.3));
}
BENCHMARK(BM_ResampleOneSecondOfSpeech)->Unit(benchmark::kMillisecond);
