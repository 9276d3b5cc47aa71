/*
 * Decodes downloaded bytes with the engine's decoders and passes the download address along for
 * messages and for naming the assets.
 */
#include "trellin/UI/Internal/Advertise/BannerMediaDecoder.hpp"

#include "engine/audio/AudioDecoder.hpp"
#include "engine/render/Bitmap.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {

std::unique_ptr<puddle::Texture> EngineBannerMediaDecoder::DecodeTexture(std::span<const std::byte> bytes,
                                                                         const std::string& address) {
  // Changes only the element type: the span views the same bytes without a copy, so they must stay
  // alive until DecodeBitmap returns.
  std::span<const uint8_t> raw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  auto texture = std::make_unique<puddle::Texture>(puddle::DecodeBitmap(raw, address));
  texture->SetAddress(address);
  return texture;
}

std::unique_ptr<puddle::AudioClip> EngineBannerMediaDecoder::DecodeMpegAudio(std::span<const std::byte> bytes,
                                                                             const std::string& address) {
  // Judges the bytes and not the ending of the address, so a WAV file served under an .mp3 name is
  // refused here.
  if (puddle::AudioDecoder::Detect(bytes) != puddle::AudioFormat::Mpeg) {
    throw puddle::AudioDecodeException("The banner sound " + address + " is not MPEG audio (MP3).");
  }
  return puddle::AudioClip::FromBuffer(puddle::AudioDecoder::DecodeMpeg(bytes, address), address);
}

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
