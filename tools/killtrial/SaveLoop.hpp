#pragma once
// The process that a kill trial kills: the game's own store (PersistentData) on a data folder,
// loaded as at a start and then saved again and again, each save one generation further. It says
// on stdout what it did, one line each, flushed at once so that nothing is lost to the kill:
//   ready gen=41 problems=0     the load found generation 41 and logged no damage
//   saved gen=42                that save completed (the file holds generation 42 now)
// Each generation writes a record holding its number and a table of a size that depends on it,
// so a file that mixed two generations is told from a whole one.
#include <filesystem>
#include <string>

namespace slime::killtrial {

inline constexpr const char* kGenerationType = "Slime.KillTrial.Generation";
inline constexpr const char* kGenerationAssembly = "SlimeTools";

// The number of table entries that generation `g` writes.
int EntriesOfGeneration(long long generation);

// Loads the store of `dataDir` and saves it `saves` times (for ever when negative). Returns 0.
int RunSaveLoop(const std::filesystem::path& dataDir, long long saves);

// What a store file holds: its generation, or why it is not a whole store of one generation.
struct StoreFileCheck {
  bool exists = false;
  bool whole = false;
  long long generation = 0;
  std::string problem;
};
StoreFileCheck CheckStoreFile(const std::filesystem::path& file);

}  // namespace slime::killtrial
