#include "engine/audio/AudioTypes.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/FileBytes.hpp"

namespace puddle {

void RegisterAudioTypes() { TypeRegistry::Instance().RegisterComponent<AudioSource>("puddle.AudioSource"); }

std::string AudioAddressOf(const std::filesystem::path& file) {
  // The part below the innermost "audio" folder, without the extension, with '/' between folders.
  std::vector<std::string> parts;
  for (const auto& p : file.parent_path()) parts.push_back(p.string());
  size_t start = parts.size();
  for (size_t i = parts.size(); i-- > 0;) {
    if (parts[i] == "audio") {
      start = i + 1;
      break;
    }
  }
  std::string address;
  for (size_t i = start; i < parts.size(); ++i) address += parts[i] + "/";
  return address + file.stem().string();
}

namespace {

// Reads and decodes on a worker (thread-safe): the decoders keep no shared state.
Catalog::Prepared PrepareSoundFile(const CatalogEntry& entry) {
  auto data = ReadFileBytes(entry.path);
  if (!data)
    throw CatalogException(entry.address, "Cannot read sound '" + entry.address + "' from '" + entry.path.string() + "'.");
  auto bytes = std::as_bytes(std::span<const uint8_t>(data->data(), data->size()));
  return std::make_shared<PlayableSound>(AudioClip::PrepareForPlaying(bytes, entry.address));
}

std::vector<std::unique_ptr<Asset>> FinishSoundFile(const CatalogEntry& entry, const Catalog::Prepared& prepared, Catalog&) {
  std::vector<std::unique_ptr<Asset>> out;
  out.push_back(AudioClip::FromPlayable(std::move(*static_cast<PlayableSound*>(prepared.get())), entry.address));
  return out;
}

// The file is read and decoded when the clip is first used (or by a worker, see AudioClip::Deferred).
std::vector<std::unique_ptr<Asset>> DeferSoundFile(const CatalogEntry& entry) {
  std::vector<std::unique_ptr<Asset>> out;
  out.push_back(AudioClip::Deferred([entry] { return std::move(*static_cast<PlayableSound*>(PrepareSoundFile(entry).get())); },
                                    entry.address));
  return out;
}

}  // namespace

void RegisterAudioCatalogKinds(Catalog& catalog) {
  for (const char* suffix : {".wav", ".ogg", ".mp3"}) {
    catalog.RegisterPreparedKind(
        suffix, PrepareSoundFile, FinishSoundFile,
        [](const std::filesystem::path& file) { return std::vector<std::string>{AudioAddressOf(file)}; }, DeferSoundFile);
  }
}

}  // namespace puddle
