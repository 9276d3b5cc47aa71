#include "engine/core/Log.hpp"

int main() {
  puddle::Log::Info("slime-parade");
  return 0;
}
