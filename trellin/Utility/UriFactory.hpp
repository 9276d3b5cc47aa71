#pragma once
// Builds the addresses of remote content from the UriSetting of the settings container.
#include <string>

#include "engine/content/Binding.hpp"

namespace Quibblo::Trellin {

class UriSetting;

class UriFactory {
 public:
  // The cached setting; looked up again in the current settings container when none is cached or
  // the cached one was unloaded. Null when there is none.
  static puddle::Ref<UriSetting> GetUriSetting();
  // scheme://host/bucket/path of the banner document; the bucket follows the build kind.
  // Throws InvalidOperationException when no UriSetting is available.
  static std::string CreateAdvertiseBannerUri();
};

}  // namespace Quibblo::Trellin
