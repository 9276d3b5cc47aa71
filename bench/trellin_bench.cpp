// The framework's hot spots: the persistent store's text conversion (what a save and a load do on
// the worker thread), the main-thread snapshot a save takes, the lazy shuffle and table lookups.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Enum.hpp"
#include "trellin/Core/PersistentDataContainer.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace {

using namespace Quibblo::Trellin;

// A type of its own rather than a bare dictionary, because the store's record types are registered
// and found by C++ type.
struct BenchShownStates : SerializableDictionary<std::string, bool> {};
struct BenchTutorial {
  bool isTutorial = true;
  // The binder is a template parameter, so this one field list serves whatever binder type the
  // store passes in.
  template <class B>
  static void Bind(B& b) {
    b.Field("isTutorial", &BenchTutorial::isTutorial);
  }
};
PUDDLE_ENUM(BenchColor, LightBlue, Red, Yellow, Green, Pink, Purple, Orange, White, Black, Brown, Blue, Navy, Gold, Gray)

// A store as the game has it: the tutorial flag and the shown states of `entries` skip buttons.
PersistentDataContainer MakeStore(int entries) {
  // Runs on every MakeStore call, so registering the same type under the same name again must stay
  // harmless.
  PersistentRecordTypes::Register<BenchTutorial>("Bench.Tutorial", "Bench");
  const auto& shownType = PersistentRecordTypes::Register<BenchShownStates>("Bench.ShownStates", "Bench");
  PersistentDataContainer c;
  // Find's result is dereferenced unchecked, which relies on the registration above having come
  // first.
  auto& tutorial = c.GetOrCreatePersistentDataValue(*PersistentRecordTypes::Find(typeid(BenchTutorial)));
  tutorial.value = std::make_shared<BenchTutorial>();
  auto shown = std::make_shared<BenchShownStates>();
  // Keys run from Game0 with even numbers true: 18 entries give Game0 (true) to Game17 (false).
  for (int i = 0; i < entries; ++i) shown->Set("Game" + std::to_string(i), i % 2 == 0);
  c.GetOrCreatePersistentDataValue(shownType).value = shown;
  return c;
}

void BM_StoreToText(benchmark::State& state) {
  PersistentDataContainer c = MakeStore(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = c.ToJsonText();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StoreToText)->Arg(18)->Arg(1000);

void BM_StoreFromText(benchmark::State& state) {
  // The text is built once before the loop, so only the parsing is timed.
  std::string text = MakeStore(static_cast<int>(state.range(0))).ToJsonText();
  for (auto _ : state) benchmark::DoNotOptimize(PersistentDataContainer::FromJsonText(text));
}
BENCHMARK(BM_StoreFromText)->Arg(18)->Arg(1000);

void BM_StoreSnapshot(benchmark::State& state) {
  PersistentDataContainer c = MakeStore(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(c.Snapshot());
}
BENCHMARK(BM_StoreSnapshot)->Arg(18)->Arg(1000);

void BM_ShuffleFirstThreeOfEighteen(benchmark::State& state) {
  std::vector<int> games(18);
  for (int i = 0; i < 18; ++i) games[static_cast<size_t>(i)] = i + 1;
  puddle::RandomGenerator random(7);
  for (auto _ : state) {
    auto shuffled = EnumerableExtensions::Shuffle(games, random);
    int taken = 0;
    // The third pass still advances the iterator before the count ends the loop, so each iteration
    // costs begin plus three increments, not a walk over all 18.
    for (auto it = shuffled.begin(); it != shuffled.end() && taken < 3; ++it, ++taken) benchmark::DoNotOptimize(*it);
  }
}
BENCHMARK(BM_ShuffleFirstThreeOfEighteen);

void BM_EnumTableLookup(benchmark::State& state) {
  EnumSerializableDictionary<BenchColor, float> table;
  float sum = 0;
  for (auto _ : state) {
    // Gray is the last of the 14 enumerators, the furthest entry for any search in declaration
    // order. Summing keeps each looked-up value in use.
    sum += table[BenchColor::Gray];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EnumTableLookup);

}  // namespace
