#pragma once
// How long the long random runs of the games play. The sanitizer build runs about ten times slower:
// there a long run plays a shorter while, and its memory figures are the sanitizer's, not the game's.
namespace Quibblo::GamesTesting {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kLongRunFrames = 3000;
inline constexpr bool kLongRunMeasuresMemory = false;
#else
inline constexpr int kLongRunFrames = 20000;
inline constexpr bool kLongRunMeasuresMemory = true;
#endif

}  // namespace Quibblo::GamesTesting
