/*
 * Builds the advertisement banner address from a UriSetting that is looked up in the current
 * settings container and reused once found.
 */
#include "trellin/Utility/UriFactory.hpp"

#include "engine/core/Engine.hpp"
#include "trellin/Setting/SettingContainer.hpp"
#include "trellin/Setting/UriSetting.hpp"

namespace Quibblo::Trellin {
namespace {
puddle::Ref<UriSetting>& Cached() {
  static puddle::Ref<UriSetting> cached;
  return cached;
}
}  // namespace

puddle::Ref<UriSetting> UriFactory::GetUriSetting() {
  auto& cached = Cached();
  if (!cached) {
    cached = nullptr;
    // A failed lookup leaves the cache empty, so the next call searches again.
    if (auto container = SettingContainer::Current()) cached = container->Find<UriSetting>();
  }
  return cached;
}

std::string UriFactory::CreateAdvertiseBannerUri() {
  puddle::Ref<UriSetting> setting = GetUriSetting();
  UriSetting* s = setting.Get();
  if (!s)
    throw puddle::InvalidOperationException(
        "No UriSetting is in the current settings container; the banner address cannot be built.");
  // Without a current engine the build counts as not a development one.
  bool development = puddle::Engine::HasCurrent() && puddle::Engine::Current().IsDevelopmentBuild();
  std::string bucket = s->BucketNames()[UriSetting::BucketType::DownloadContents][development];
  std::string path = s->PathFormats()[UriSetting::UriType::AdvertiseBanner];
  // An empty bucket drops its slash: bucket b and path p give b/p, while an empty bucket gives p.
  std::string joined = bucket.empty() ? path : bucket + "/" + path;
  return s->Scheme() + "://" + s->Host() + "/" + joined;
}

}  // namespace Quibblo::Trellin
