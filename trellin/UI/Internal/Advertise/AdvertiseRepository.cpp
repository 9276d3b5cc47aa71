/*
 * Starts fetching the banner document on construction and keeps the result in a State shared with
 * the running coroutines. StartAsync wraps LoadIntoAsync, which downloads, parses, gives the
 * banners their media source, stores them and completes the loaded task. Lookups read the stored
 * banners without waiting, so await LoadTask before calling FindBannerByPlaceCode.
 */
#include "trellin/UI/Internal/Advertise/AdvertiseRepository.hpp"

#include "engine/core/Log.hpp"
#include "trellin/Core/TrellinException.hpp"
#include "trellin/Utility/UriFactory.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {
namespace {

std::unique_ptr<AdvertiseRepository>& AdvertiseCurrentSlot() {
  static std::unique_ptr<AdvertiseRepository> current;
  return current;
}

}  // namespace

puddle::HttpOptions AdvertiseRepository::DocumentHttpOptions() {
  puddle::HttpOptions options;
  options.connectTimeout = std::chrono::seconds(10);
  options.totalTimeout = std::chrono::seconds(30);
  // 1 MiB, that is 1,048,576 bytes; the media limit below is eight times that.
  options.maxResponseBytes = 1024u * 1024u;
  return options;
}

puddle::HttpOptions AdvertiseRepository::MediaHttpOptions() {
  puddle::HttpOptions options;
  options.connectTimeout = std::chrono::seconds(10);
  options.totalTimeout = std::chrono::seconds(60);
  options.maxResponseBytes = 8u * 1024u * 1024u;
  return options;
}

AdvertiseRepository::AdvertiseRepository(std::string bannerAddress, std::shared_ptr<IBannerMediaDecoder> decoder,
                                         puddle::HttpClient documentClient, puddle::HttpClient mediaClient)
    : state_(std::make_shared<State>()) {
  state_->address = std::move(bannerAddress);
  state_->documentClient = std::move(documentClient);
  if (!decoder) decoder = std::make_shared<EngineBannerMediaDecoder>();
  state_->media = std::make_shared<BannerMediaSource>(BannerMediaSource{std::move(mediaClient), std::move(decoder)});
  // Must stay last: the coroutine may run up to its first suspension right here and needs the
  // address, the client and the media source filled in.
  StartAsync(state_).Forget();
}

AdvertiseRepository& AdvertiseRepository::Current() {
  auto& current = AdvertiseCurrentSlot();
  if (!current) current = std::make_unique<AdvertiseRepository>(UriFactory::CreateAdvertiseBannerUri());
  return *current;
}

// Destroys the previous repository, so a reference obtained from Current must not be kept across
// this call. After a null, the next Current creates a new one.
void AdvertiseRepository::SetCurrent(std::unique_ptr<AdvertiseRepository> repository) {
  AdvertiseCurrentSlot() = std::move(repository);
}

// A failure here goes to the caller alone: unlike StartAsync, this path neither logs it nor fails
// the loaded task.
puddle::Task<void> AdvertiseRepository::LoadAsync(puddle::CancellationToken token) {
  return LoadIntoAsync(state_, std::move(token));
}

puddle::Task<void> AdvertiseRepository::LoadIntoAsync(std::shared_ptr<State> state, puddle::CancellationToken token) {
  puddle::Task<std::string> download = state->documentClient.GetTextAsync(state->address, token);
  std::string text = co_await download;
  Banners banners = Banners::Parse(text, state->address);
  // Done before the banners are published, since a banner without a source throws on its first
  // media load.
  for (const auto& banner : banners) banner->SetMediaSource(state->media);
  // Stored before the task completes, so a waiter resumed by TrySetResult already finds the
  // banners.
  state->banners = std::move(banners);
  state->loaded.TrySetResult();
}

puddle::Task<void> AdvertiseRepository::StartAsync(std::shared_ptr<State> state) {
  try {
    puddle::Task<void> load = LoadIntoAsync(state, {});
    co_await load;
  } catch (const std::exception& e) {
    puddle::Log::Error(std::string("Banner document could not be loaded: ") + e.what());
    // The error ends in the loaded task and is not rethrown, because the constructor forgot this
    // coroutine and nobody awaits it.
    state->loaded.TrySetException(std::current_exception());
  }
}

std::shared_ptr<Banner> AdvertiseRepository::FindBannerByPlaceCode(const std::string& placeCode) const {
  if (state_->banners) {
    for (const auto& banner : *state_->banners) {
      if (banner->PlaceCode() == placeCode) return banner;
    }
  }
  throw TrellinException("PlaceCode: \"" + placeCode + "\" に該当するバナー情報が見付かりませんでした。\n" +
                         "値が設定されているか？Typo していないか？サーバにデータが登録されているか？などをご確認ください。");
}

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
