#pragma once
// Registration of the rendering part of the engine: component types for documents, the catalog
// kinds for pictures ("*.atlas.json" sprite atlases and plain "*.png" sprites), and the
// automation screenshot.
#include <filesystem>
#include <string>
#include <vector>

namespace puddle {

class Catalog;

void RegisterRenderTypes();
void RegisterRenderCatalogKinds(Catalog& catalog);
// Lets `screenshot FILE.png` in automation scripts draw the current frame.
void InstallRenderAutomationHooks();

// The addresses an atlas document provides: its sprites by name and its texture ("<file>.atlas").
std::vector<std::string> AtlasAddresses(const std::filesystem::path& atlasFile);

}  // namespace puddle
