#include "trellin/UI/Internal/ParentalGate/CorrectStarDecider.hpp"

#include <atomic>
#include <chrono>

namespace Quibblo::Trellin::UI::Internal::ParentalGate {
namespace {

StarColor DrawStarColor(puddle::RandomGenerator& random) {
  const auto& values = puddle::EnumInfoOf<StarColor>().Values();
  return static_cast<StarColor>(values[static_cast<size_t>(random.NextInt(static_cast<int>(values.size())))]);
}

}  // namespace

puddle::RandomGenerator CorrectStarDecider::ClockSeededGenerator() {
  static std::atomic<uint64_t> counter{0};
  auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return puddle::RandomGenerator(ticks ^ (0x9E3779B97F4A7C15ull * ++counter));
}

CorrectStarDecider::CorrectStarDecider() {
  puddle::RandomGenerator random = ClockSeededGenerator();
  correctStarColor_ = DrawStarColor(random);
}

CorrectStarDecider::CorrectStarDecider(puddle::RandomGenerator& random) : correctStarColor_(DrawStarColor(random)) {}

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
