/*
 * Keeps one program-wide ordered list of layer names and turns a name into its index, the drawing
 * rank. Define swaps in a whole new list. Unknown names are remembered until the next Define, so
 * each is warned about once.
 */
#include "engine/render/SortingLayers.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Log.hpp"

namespace puddle {

namespace {
std::vector<std::string>& SortingLayerList() {
  static std::vector<std::string> names{"Default"};
  return names;
}
std::set<std::string, std::less<>>& ReportedSortingLayers() {
  static std::set<std::string, std::less<>> reported;
  return reported;
}
}  // namespace

void SortingLayers::Define(std::vector<std::string> names) {
  // {"Back", "Front"} becomes {"Default", "Back", "Front"}, so "Front" ranks 2.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  SortingLayerList() = std::move(names);
  ReportedSortingLayers().clear();
}

const std::vector<std::string>& SortingLayers::Names() { return SortingLayerList(); }

bool SortingLayers::Exists(std::string_view name) {
  return std::find(SortingLayerList().begin(), SortingLayerList().end(), name) != SortingLayerList().end();
}

int SortingLayers::Rank(std::string_view name) {
  const auto& names = SortingLayerList();
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  if (ReportedSortingLayers().insert(std::string(name)).second)
    Log::Warning("Unknown sorting layer '" + std::string(name) + "'; drawing it as 'Default'.");
  // Recurses once at most: the initial list and Define both guarantee "Default".
  return Rank("Default");
}

}  // namespace puddle
