#pragma once
// Registration of the audio module with the type registry and the content catalog.
#include <filesystem>
#include <string>

namespace puddle {

class Catalog;

// Component types for documents: "puddle.AudioSource".
void RegisterAudioTypes();

// Sound files as catalog assets: "*.wav", "*.ogg" and "*.mp3" anywhere below an `audio/` folder,
// addressed by their path below that folder without the extension ("BGM_Top", "SE/Tap").
void RegisterAudioCatalogKinds(Catalog& catalog);

// The address a sound file gets (exposed for the content lint and tests).
std::string AudioAddressOf(const std::filesystem::path& file);

}  // namespace puddle
