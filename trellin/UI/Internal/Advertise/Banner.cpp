/*
 * Reads banners from JSON with strict type checks and loads their media on demand. FromJson fills
 * the fields through two small readers. Each load method caches one task and gives the download
 * coroutine shared copies of the source and the store, so the coroutine never touches the Banner
 * itself. SetMediaSource has to come before the first load; the store owns the decoded assets, and
 * callers receive Refs to them.
 */
#include "trellin/UI/Internal/Advertise/Banner.hpp"

#include <limits>

#include "engine/core/Exception.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {
namespace {

// Builds the full path of the field: a bad interval in the third banner reads "...
// banners[2].interval must be an integer."
[[noreturn]] void BannerWrongKind(const std::string& where, const char* field, const char* expected) {
  throw puddle::ContentException(where + "." + field + " must be " + expected + ".");
}

void BannerReadString(const puddle::Json& json, const char* field, std::string& out, const std::string& where) {
  auto it = json.find(field);
  // An explicit null counts as missing, so out keeps its default.
  if (it == json.end() || it->is_null()) return;
  if (!it->is_string()) BannerWrongKind(where, field, "a string");
  out = it->get<std::string>();
}

void BannerReadInt(const puddle::Json& json, const char* field, int& out, const std::string& where) {
  auto it = json.find(field);
  if (it == json.end() || it->is_null()) return;
  if (!it->is_number_integer()) BannerWrongKind(where, field, "an integer");
  // Read as a wider type first so that the range is checked before narrowing: 2147483648 fits a
  // long long and is refused, where a plain cast to int would not keep its value.
  auto value = it->get<long long>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    BannerWrongKind(where, field, "a 32-bit integer");
  }
  out = static_cast<int>(value);
}

// The download itself: a free coroutine holding everything it needs, so that it may outlive the
// banner object that started it.
template <class AssetT, class Decode>
puddle::Task<puddle::Ref<AssetT>> BannerDownloadAsync(std::shared_ptr<const BannerMediaSource> source,
                                                      std::shared_ptr<std::vector<std::unique_ptr<puddle::Asset>>> store,
                                                      std::string url, Decode decode, puddle::CancellationToken token) {
  puddle::Task<std::vector<std::byte>> download = source->client.GetBytesAsync(url, token);
  std::vector<std::byte> bytes = co_await download;
  std::unique_ptr<AssetT> asset = decode(*source->decoder, bytes, url);
  // Stops a decoder that returns null before an empty entry reaches the store.
  if (!asset) throw puddle::InvalidOperationException("Decoding " + url + " gave no asset.");
  // Taken before the move, because asset is null afterwards. The asset keeps its address when the
  // vector grows, as the store holds pointers.
  puddle::Ref<AssetT> ref(asset.get());
  store->push_back(std::move(asset));
  co_return ref;
}

}  // namespace

Banner Banner::FromJson(const puddle::Json& json, const std::string& where) {
  if (!json.is_object()) throw puddle::ContentException(where + " must be an object.");
  Banner b;
  BannerReadInt(json, "id", b.id, where);
  BannerReadString(json, "name", b.name, where);
  BannerReadString(json, "image_url", b.image_url, where);
  BannerReadString(json, "icon_url", b.icon_url, where);
  BannerReadString(json, "sound_url", b.sound_url, where);
  BannerReadString(json, "enabled_at", b.enabled_at, where);
  BannerReadString(json, "expired_at", b.expired_at, where);
  BannerReadString(json, "place_code", b.place_code, where);
  BannerReadString(json, "redirect_url", b.redirect_url, where);
  BannerReadInt(json, "interval", b.interval, where);
  return b;
}

// The load methods call this for its check alone. It throws before a task is cached, so a banner
// asked too early can still load once its source is set.
const BannerMediaSource& Banner::Source() const {
  if (!source_ || !source_->decoder) {
    throw puddle::InvalidOperationException("Banner " + std::to_string(id) +
                                            " has no media source; banners load their media through AdvertiseRepository.");
  }
  return *source_;
}

namespace {
// This adapter and the next give both decoder methods the same call shape, so one download
// template serves pictures and sounds.
auto BannerDecodeTexture = [](IBannerMediaDecoder& d, const std::vector<std::byte>& bytes, const std::string& url) {
  return d.DecodeTexture(bytes, url);
};
auto BannerDecodeSound = [](IBannerMediaDecoder& d, const std::vector<std::byte>& bytes, const std::string& url) {
  return d.DecodeMpegAudio(bytes, url);
};
}  // namespace

puddle::Task<puddle::Ref<puddle::Texture>> Banner::LoadBannerImageTextureAsync(puddle::CancellationToken token) {
  if (!imageTask_) {
    Source();
    // source_ and store_ are passed as shared_ptr copies: a banner that is destroyed or given
    // another source during the download does not disturb it.
    imageTask_ = BannerDownloadAsync<puddle::Texture>(source_, store_, image_url, BannerDecodeTexture, token);
  }
  return *imageTask_;
}

// Cached apart from the picture, so an icon_url equal to image_url is still downloaded a second
// time.
puddle::Task<puddle::Ref<puddle::Texture>> Banner::LoadIconImageTextureAsync(puddle::CancellationToken token) {
  if (!iconTask_) {
    Source();
    iconTask_ = BannerDownloadAsync<puddle::Texture>(source_, store_, icon_url, BannerDecodeTexture, token);
  }
  return *iconTask_;
}

puddle::Task<puddle::Ref<puddle::AudioClip>> Banner::LoadSoundAsync(puddle::CancellationToken token) {
  if (!soundTask_) {
    Source();
    if (!HasSound()) {
      // An empty sound_url gives a failed task, seen when the caller awaits it, whereas a missing
      // media source throws directly from the call. The failed task is cached like a download.
      soundTask_ = puddle::Task<puddle::Ref<puddle::AudioClip>>::FromException(std::make_exception_ptr(
          puddle::InvalidOperationException("Banner " + std::to_string(id) + " has no sound (sound_url is empty).")));
    } else {
      soundTask_ = BannerDownloadAsync<puddle::AudioClip>(source_, store_, sound_url, BannerDecodeSound, token);
    }
  }
  return *soundTask_;
}

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
