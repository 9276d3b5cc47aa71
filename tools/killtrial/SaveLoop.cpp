/*
 * Runs the store through endless saves so that it can be killed in one of them, and judges
 * afterwards what its file holds. RunSaveLoop loads the store, then raises the generation by one
 * for each save and prints a line once the save has gone through. CheckStoreFile reads the same
 * file without a store or an engine and accepts it only when the table in the record fits its
 * number. Both register the record type first, and both size the table with EntriesOfGeneration,
 * so writer and checker must be built from the same formula.
 */
#include "tools/killtrial/SaveLoop.hpp"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "trellin/Core/PersistentData.hpp"

namespace slime::killtrial {

namespace {

using Quibblo::Trellin::PersistentData;

struct GenerationRecord {
  long long generation = 0;
  std::vector<long long> stamp;  // EntriesOfGeneration(generation) copies of the generation
  template <class B>
  static void Bind(B& b) {
    b.Field("generation", &GenerationRecord::generation);
    b.Field("stamp", &GenerationRecord::stamp);
  }
};

void RegisterGenerationRecord() {
  Quibblo::Trellin::PersistentRecordTypes::Register<GenerationRecord>(kGenerationType, kGenerationAssembly);
}

}  // namespace

// For generations from 0 up the size lies between 200 and 3199, and neighbours always differ:
// generation 1 gives 200 + 7919 % 3000 = 2119 entries, generation 2 gives 200 + 15838 % 3000 =
// 1038. A changed formula makes files from earlier runs count as not whole.
int EntriesOfGeneration(long long generation) { return 200 + static_cast<int>((generation * 7919) % 3000); }

int RunSaveLoop(const std::filesystem::path& dataDir, long long saves) {
  RegisterGenerationRecord();
  int problems = 0;
  puddle::Log::SetSink([&problems](puddle::LogLevel level, std::string_view message) {
    if (level >= puddle::LogLevel::Warning) {
      ++problems;
      std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
  });
  // Real worker threads, as in a window: the file work runs beside the main thread.
  puddle::EngineOptions options;
  options.deterministicWorkers = false;
  puddle::Engine engine(options);
  auto store = std::make_shared<PersistentData>(dataDir / PersistentData::kFileName);
  auto load = store->LoadAsync();
  while (!load.IsCompleted()) engine.Step(1.0f / 60.0f);
  load.GetResult();
  // A folder without a record starts at 0, so its first save writes generation 1.
  long long generation = store->Has<GenerationRecord>() ? store->Get<GenerationRecord>().generation : 0;
  std::printf("ready gen=%lld problems=%d\n", generation, problems);
  std::fflush(stdout);
  for (long long i = 0; saves < 0 || i < saves; ++i) {
    ++generation;
    store->Set(
        GenerationRecord{generation, std::vector<long long>(static_cast<size_t>(EntriesOfGeneration(generation)), generation)});
    auto save = store->SaveAsync();
    while (!save.IsCompleted()) engine.Step(1.0f / 60.0f);
    save.GetResult();
    if (!store->CanSave()) {
      std::printf("unsaved gen=%lld %s\n", generation, store->SaveProblem().c_str());
      std::fflush(stdout);
      return 1;
    }
    // Printed only after the save has completed, so a kill between the two leaves a file one
    // generation newer than the last line says.
    std::printf("saved gen=%lld\n", generation);
    std::fflush(stdout);
  }
  puddle::Log::ResetSink();
  return 0;
}

StoreFileCheck CheckStoreFile(const std::filesystem::path& file) {
  RegisterGenerationRecord();
  StoreFileCheck check;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return check;
  check.exists = true;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    auto container = Quibblo::Trellin::PersistentDataContainer::FromJsonText(text.str());
    const auto* entry = container.Find(std::type_index(typeid(GenerationRecord)));
    if (!entry || !entry->value) {
      check.problem = "no generation record";
      return check;
    }
    const auto& record = *static_cast<const GenerationRecord*>(entry->value.get());
    check.generation = record.generation;
    // The size tells a cut or foreign table, the loop a foreign entry: generation 2 with 2119
    // entries fails here even if each of them is 2.
    bool stampWhole = record.stamp.size() == static_cast<size_t>(EntriesOfGeneration(record.generation));
    for (long long s : record.stamp) stampWhole = stampWhole && s == record.generation;
    if (!stampWhole) {
      check.problem = "the record of generation " + std::to_string(record.generation) + " is not whole";
      return check;
    }
    check.whole = true;
  } catch (const std::exception& e) {
    check.problem = e.what();
  }
  return check;
}

}  // namespace slime::killtrial
