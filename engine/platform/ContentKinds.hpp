#pragma once
// Every kind of content file the engine's subsystems load besides documents: pictures and atlases,
// sounds, animation clips, controllers and timelines.
#include "engine/content/Catalog.hpp"

namespace puddle {
void RegisterEngineContentKinds(Catalog& catalog);
}
