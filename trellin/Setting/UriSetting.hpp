#pragma once
// Where remote content lives: scheme, the storage endpoint's host, the bucket per build kind and
// the object path per kind of address. Deployment values live in the asset (UriSetting.asset.json),
// not in code; the defaults below point at a reserved domain that never resolves.
#include <string>

#include "engine/core/Enum.hpp"
#include "trellin/Attribute/PreloadedSettingAttribute.hpp"
#include "trellin/Setting/SettingBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Trellin {

class UriSetting : public SettingBase {
 public:
  PUDDLE_NESTED_ENUM(UriType, ContentCatalog = 0, AdvertiseBanner = 1)
  PUDDLE_NESTED_ENUM(BucketType, DownloadContents = 0)

  static constexpr PreloadedSettingAttribute kPreloadedSetting{};
  static void Bind(puddle::Binder<UriSetting>& b);

  UriSetting();

  const std::string& Scheme() const { return scheme; }
  const std::string& Host() const { return host; }
  // Per bucket kind: the bucket of development builds (true) and of release builds (false).
  EnumSerializableDictionary<BucketType, BoolSerializableDictionary<std::string>>& BucketNames() { return bucketNames; }
  EnumSerializableDictionary<UriType, std::string>& PathFormats() { return pathFormats; }

  std::string scheme = "https";
  std::string host = "content.example.invalid";
  EnumSerializableDictionary<BucketType, BoolSerializableDictionary<std::string>> bucketNames;
  EnumSerializableDictionary<UriType, std::string> pathFormats;
};

}  // namespace Quibblo::Trellin
