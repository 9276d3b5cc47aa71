// Automation scripts: a script either parses into commands or is refused with the line named.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Exception.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    puddle::ScriptRunner::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
  } catch (const puddle::ArgumentException&) {
  }
  return 0;
}
