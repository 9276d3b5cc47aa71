#pragma once
// Assets: objects the content catalog loads by address and owns (sprites, clips, controllers,
// timelines, data assets). Code refers to them through Ref<T>, which reads as null once unloaded.
#include <string>

#include "engine/core/Object.hpp"

namespace puddle {

class Asset : public Object {
 public:
  const std::string& Address() const { return address_; }
  void SetAddress(std::string address) { address_ = std::move(address); }
  std::string DebugName() const override { return address_; }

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
