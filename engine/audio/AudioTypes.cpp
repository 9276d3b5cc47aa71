#include "engine/audio/AudioTypes.hpp"

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/content/Catalog.hpp"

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

std::vector<std::unique_ptr<Asset>> LoadSoundFile(const CatalogEntry& entry, Catalog&) {
  std::ifstream in(entry.path, std::ios::binary);
  if (!in) throw CatalogException(entry.address, "Cannot read sound '" + entry.address + "' from '" + entry.path.string() + "'.");
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto bytes = std::as_bytes(std::span<const char>(chars.data(), chars.size()));
  std::vector<std::unique_ptr<Asset>> out;
  out.push_back(AudioClip::FromBytes(bytes, entry.address));
  return out;
}

}  // namespace

void RegisterAudioCatalogKinds(Catalog& catalog) {
  for (const char* suffix : {".wav", ".ogg", ".mp3"}) {
    catalog.RegisterKind(suffix, LoadSoundFile, [](const std::filesystem::path& file) {
      return std::vector<std::string>{AudioAddressOf(file)};
    });
  }
}

}  // namespace puddle
