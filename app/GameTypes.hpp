#pragma once
// Everything the game registers with the engine, in one place: the app and the content lint both
// need exactly the same types and content kinds.
#include "engine/content/Catalog.hpp"

namespace slime {

// Every component, data asset and record type of the engine samples, the framework, the shell and the games.
void RegisterGameTypes();
// The kinds of content file the catalog loads besides documents: pictures, atlases, sounds, animations.
void RegisterGameCatalogKinds(puddle::Catalog& catalog);

}  // namespace slime
