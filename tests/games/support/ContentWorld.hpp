#pragma once
// The game's world without a window, for tests and benchmarks: an engine with audio and a catalog
// over the source and baked content folders, every type and catalog kind registered as the app
// does, and the master data container loaded as the app preloads it (content/app.json).
#include <cstdint>
#include <memory>

#include "app/GameTypes.hpp"
#include "engine/audio/AudioFrameHook.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/UiTypes.hpp"

namespace slime::testing {

class ContentWorld {
 public:
  // `seed` starts the shared random state; the screen is the reference size.
  explicit ContentWorld(uint64_t seed) {
    slime::RegisterGameTypes();
    puddle::Random::InitState(seed);
    puddle::Screen::SetSize(1278, 2048);
    engine_ = std::make_unique<puddle::Engine>();
    catalog_ = std::make_unique<puddle::Catalog>();
    slime::RegisterGameCatalogKinds(*catalog_);
    catalog_->AddRoot(SLIME_CONTENT_SOURCE_DIR);
    catalog_->AddRoot(SLIME_CONTENT_BAKED_DIR);
    catalog_->LoadAssetObject("MasterDataContainer");  // games read their master data through it
    puddle::AttachAudioToEngine();
  }
  ~ContentWorld() {
    catalog_.reset();  // the catalog's assets go before the engine that holds their scenes
    engine_.reset();
  }
  ContentWorld(const ContentWorld&) = delete;
  ContentWorld& operator=(const ContentWorld&) = delete;

  puddle::Engine& Engine() { return *engine_; }
  puddle::Catalog& Catalog() { return *catalog_; }

 private:
  std::unique_ptr<puddle::Engine> engine_;
  std::unique_ptr<puddle::Catalog> catalog_;
};

}  // namespace slime::testing
