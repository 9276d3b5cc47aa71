// The banner document as it arrives from the content server, and the lookups a screen would make.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Exception.hpp"
#include "trellin/UI/Internal/Advertise/Banners.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Quibblo::Trellin::UI::Internal::Advertise::Banners;
  try {
    Banners banners = Banners::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    for (const auto& banner : banners.FindAllByPavilionName("Zoo")) {
      (void)banner->PlaceCode();
      (void)banner->HasSound();
    }
    banners.FindByPlaceCode("zoo_gate");
  } catch (const puddle::Exception&) {
  }
  return 0;
}
