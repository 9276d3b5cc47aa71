#pragma once
// Turns downloaded banner media into engine assets. The repository decodes through this interface so
// that tests can count and fake decodes; the engine's decoders are the default.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/render/Texture.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {

class IBannerMediaDecoder {
 public:
  virtual ~IBannerMediaDecoder() = default;
  // Main thread. `address` names the download in error messages. Bytes that are not a picture or
  // not MPEG audio raise an error; they never yield an empty asset.
  virtual std::unique_ptr<puddle::Texture> DecodeTexture(std::span<const std::byte> bytes, const std::string& address) = 0;
  virtual std::unique_ptr<puddle::AudioClip> DecodeMpegAudio(std::span<const std::byte> bytes, const std::string& address) = 0;
};

// PNG (and whatever else the engine's picture decoder reads) and MP3 through the engine.
class EngineBannerMediaDecoder : public IBannerMediaDecoder {
 public:
  std::unique_ptr<puddle::Texture> DecodeTexture(std::span<const std::byte> bytes, const std::string& address) override;
  std::unique_ptr<puddle::AudioClip> DecodeMpegAudio(std::span<const std::byte> bytes, const std::string& address) override;
};

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
