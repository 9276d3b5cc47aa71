/*
 * Names the fields bound from the asset and fills a new setting with default buckets and object
 * paths.
 */
#include "trellin/Setting/UriSetting.hpp"

#include "engine/content/TypeRegistry.hpp"

namespace Quibblo::Trellin {

void UriSetting::Bind(puddle::Binder<UriSetting>& b) {
  b.Field("scheme", &UriSetting::scheme);
  b.Field("host", &UriSetting::host);
  b.Field("bucketNames", &UriSetting::bucketNames);
  b.Field("pathFormats", &UriSetting::pathFormats);
}

// The member initializers have already set scheme and host, so only the two dictionaries are
// filled here.
UriSetting::UriSetting() {
  BoolSerializableDictionary<std::string> buckets;
  buckets.Set(false, "slime-parade-contents");
  buckets.Set(true, "slime-parade-contents-dev");
  bucketNames.Set(BucketType::DownloadContents, buckets);
  pathFormats.Set(UriType::ContentCatalog, "");
  pathFormats.Set(UriType::AdvertiseBanner, "Data/ad/banner.json");
}

}  // namespace Quibblo::Trellin
