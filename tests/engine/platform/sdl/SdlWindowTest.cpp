/*
 * Checks that IsSoftwareOpenGl tells CPU renderers from GPUs by name; the AMD name contains LLVM
 * too, so that word alone must not decide, and an empty name does not count as software.
 */
#include "engine/platform/sdl/SdlWindow.hpp"

#include <gtest/gtest.h>

namespace puddle {

TEST(SdlWindow, TellsSoftwareOpenGlDriversFromGpuOnes) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
      {"Software Rasterizer", true},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(IsSoftwareOpenGl(name), software) << name;
}

}  // namespace puddle
