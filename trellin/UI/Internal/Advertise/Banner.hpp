#pragma once
// One banner of the banner document: what it advertises, where it belongs (its place code) and its
// media. Each medium (picture, icon, sound) is downloaded on the first request and the same task is
// returned for every later request, so it is fetched at most once per banner.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/Uri.hpp"
#include "engine/render/Texture.hpp"
#include "engine/task/Task.hpp"
#include "trellin/UI/Internal/Advertise/BannerMediaDecoder.hpp"
#include "trellin/UI/Internal/Advertise/DateTimeText.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {

// Where a banner's media come from and what turns them into assets; shared by the banners of one
// repository.
struct BannerMediaSource {
  puddle::HttpClient client;
  std::shared_ptr<IBannerMediaDecoder> decoder;
};

class Banner {
 public:
  // The document's fields, by their names in the document.
  int id = 0;
  std::string name;
  std::string image_url;
  std::string icon_url;
  std::string sound_url;
  std::string enabled_at;
  std::string expired_at;
  std::string place_code;
  std::string redirect_url;
  int interval = 0;

  // Reads one banner object; missing fields keep their defaults, unknown ones are ignored. A field
  // of the wrong kind raises puddle::ContentException naming `where` and the field.
  static Banner FromJson(const puddle::Json& json, const std::string& where);

  int Id() const { return id; }
  const std::string& Name() const { return name; }
  // Parsed when read; an address that is not absolute raises puddle::UriFormatException.
  puddle::Uri ImageUri() const { return puddle::Uri::Parse(image_url); }
  puddle::Uri IconUri() const { return puddle::Uri::Parse(icon_url); }
  puddle::Uri SoundUri() const { return puddle::Uri::Parse(sound_url); }
  puddle::Uri RedirectUri() const { return puddle::Uri::Parse(redirect_url); }
  // Parsed when read; raises DateTimeFormatException for text that is no date and time.
  DateTime EnabledAt() const { return ParseDateTime(enabled_at); }
  DateTime ExpiredAt() const { return ParseDateTime(expired_at); }
  const std::string& PlaceCode() const { return place_code; }
  int Interval() const { return interval; }
  bool HasSound() const { return !sound_url.empty(); }

  void SetMediaSource(std::shared_ptr<const BannerMediaSource> source) { source_ = std::move(source); }

  // The token of the first call cancels the download; later calls share its task whatever token they
  // pass. A failed download stays failed for this banner.
  puddle::Task<puddle::Ref<puddle::Texture>> LoadBannerImageTextureAsync(puddle::CancellationToken token = {});
  puddle::Task<puddle::Ref<puddle::Texture>> LoadIconImageTextureAsync(puddle::CancellationToken token = {});
  puddle::Task<puddle::Ref<puddle::AudioClip>> LoadSoundAsync(puddle::CancellationToken token = {});

 private:
  // The downloaded assets live as long as the banner (and as long as a download still runs).
  using MediaStore = std::vector<std::unique_ptr<puddle::Asset>>;
  const BannerMediaSource& Source() const;

  std::shared_ptr<const BannerMediaSource> source_;
  std::shared_ptr<MediaStore> store_ = std::make_shared<MediaStore>();
  std::optional<puddle::Task<puddle::Ref<puddle::Texture>>> imageTask_;
  std::optional<puddle::Task<puddle::Ref<puddle::Texture>>> iconTask_;
  std::optional<puddle::Task<puddle::Ref<puddle::AudioClip>>> soundTask_;
};

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
