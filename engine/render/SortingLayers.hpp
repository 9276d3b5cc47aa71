#pragma once
// Sorting layers: named drawing layers, drawn in the order they are defined. "Default" always
// exists; the game defines its list once at start.
#include <string>
#include <string_view>
#include <vector>

namespace puddle {

class SortingLayers {
 public:
  // Replaces the list; "Default" is kept (added first when missing).
  static void Define(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  // The drawing rank of a layer; an unknown name is reported once and drawn as "Default".
  static int Rank(std::string_view name);
  static bool Exists(std::string_view name);
};

}  // namespace puddle
