#pragma once
// Catalog assets of animation: clips (`*.clip.json`) and controllers (`*.controller.json`).
// The parsed data is shared and immutable, so players keep it alive even after an unload.
#include <memory>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/ControllerDefinition.hpp"
#include "engine/content/Asset.hpp"

namespace puddle {

class AnimationClipAsset final : public Asset {
 public:
  explicit AnimationClipAsset(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {}
  const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }
  float Length() const { return clip_->Length(); }
  bool Loop() const { return clip_->Loop(); }

 private:
  std::shared_ptr<const AnimationClip> clip_;
};

class AnimatorController final : public Asset {
 public:
  explicit AnimatorController(std::shared_ptr<const ControllerDefinition> definition) : definition_(std::move(definition)) {}
  const std::shared_ptr<const ControllerDefinition>& Definition() const { return definition_; }

 private:
  std::shared_ptr<const ControllerDefinition> definition_;
};

}  // namespace puddle
