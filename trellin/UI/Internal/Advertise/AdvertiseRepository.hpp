#pragma once
// The one source of cross-promotion banners for a run: downloads the banner document once (starting
// when the repository is created) and answers lookups by place code.
//
// When the download or the reading fails, LoadTask() ends with that same error (so that nobody
// waits for ever), the error is logged once, nothing retries, and every lookup fails with the
// "not found" message as if the document were empty.
#include <memory>
#include <optional>
#include <string>

#include "engine/net/HttpClient.hpp"
#include "engine/task/Task.hpp"
#include "trellin/UI/Internal/Advertise/BannerMediaDecoder.hpp"
#include "trellin/UI/Internal/Advertise/Banners.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {

class AdvertiseRepository {
 public:
  // Limits of the banner server's answers: a document is small, a picture or a sound a few MB.
  static puddle::HttpOptions DocumentHttpOptions();
  static puddle::HttpOptions MediaHttpOptions();

  // Starts the download of `bannerAddress` at once.
  explicit AdvertiseRepository(std::string bannerAddress, std::shared_ptr<IBannerMediaDecoder> decoder = nullptr,
                               puddle::HttpClient documentClient = puddle::HttpClient(DocumentHttpOptions()),
                               puddle::HttpClient mediaClient = puddle::HttpClient(MediaHttpOptions()));
  AdvertiseRepository(const AdvertiseRepository&) = delete;
  AdvertiseRepository& operator=(const AdvertiseRepository&) = delete;

  // The repository of the run, created on first use from the banner address of the settings
  // (UriFactory::CreateAdvertiseBannerUri).
  static AdvertiseRepository& Current();
  // Installs a repository (a screen with its own server, or a test); null forgets the current one.
  static void SetCurrent(std::unique_ptr<AdvertiseRepository> repository);

  const std::string& BannerAddress() const { return state_->address; }

  // Completes when the document has been read; ends with the load's error when it failed.
  puddle::Task<void> LoadTask() const { return state_->loaded.GetTask(); }
  // The download and reading of the document into the repository.
  puddle::Task<void> LoadAsync(puddle::CancellationToken token);

  // The first banner with exactly `placeCode`. Throws TrellinException (two lines, the place code
  // quoted) when no banner has it, also while the document is not (or could not be) read.
  std::shared_ptr<Banner> FindBannerByPlaceCode(const std::string& placeCode) const;
  // The document once read; null before that and after a failed load.
  const Banners* GetBanners() const { return state_->banners ? &*state_->banners : nullptr; }

 private:
  // Lives as long as the last download that uses it, so a repository may go while one runs.
  struct State {
    std::string address;
    puddle::HttpClient documentClient;
    std::shared_ptr<const BannerMediaSource> media;
    std::optional<Banners> banners;
    puddle::TaskCompletionSource<void> loaded;
  };
  static puddle::Task<void> LoadIntoAsync(std::shared_ptr<State> state, puddle::CancellationToken token);
  static puddle::Task<void> StartAsync(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
