#pragma once
// Assets: objects the content catalog loads by address and owns (sprites, clips, controllers,
// timelines, data assets). Code refers to them through Ref<T>, which reads as null once unloaded.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Object.hpp"

namespace puddle {

class Asset : public Object {
 public:
  const std::string& Address() const { return address_; }
  void SetAddress(std::string address) { address_ = std::move(address); }
  std::string DebugName() const override { return address_; }
  // Frees the memory the asset can read again from its file by itself when next used (decoded
  // pictures); returns the bytes freed. The asset and every reference to it stay valid.
  virtual size_t ReleaseReloadable() { return 0; }
  // For released memory: work that reads it again on a worker thread (it must not touch the
  // engine) and returns the step that puts it back on the main thread. Empty: nothing to read.
  using ReloadStep = std::function<void()>;
  using ReloadJob = std::function<ReloadStep()>;
  virtual ReloadJob PrepareReload() { return {}; }

 private:
  std::string address_;
};

// A data object stored as a document ("*.asset.json"), told when it is enabled (loaded) and
// disabled (unloaded).
class DataAsset : public Asset {
 public:
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Runs after the asset's fields were read from its document.
  virtual void OnAfterDeserialize() {}
};

}  // namespace puddle
