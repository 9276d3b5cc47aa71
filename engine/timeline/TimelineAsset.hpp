#pragma once
// The catalog asset of a timeline (`*.timeline.json`). Its clips' assets may be adjusted by code
// before playing; every player of the timeline sees the change.
#include <memory>

#include "engine/content/Asset.hpp"
#include "engine/timeline/TimelineDefinition.hpp"

namespace puddle {

class TimelineAsset final : public Asset {
 public:
  explicit TimelineAsset(std::shared_ptr<TimelineDefinition> definition) : definition_(std::move(definition)) {}
  const std::shared_ptr<TimelineDefinition>& Definition() const { return definition_; }
  double Duration() const { return definition_->duration; }

 private:
  std::shared_ptr<TimelineDefinition> definition_;
};

}  // namespace puddle
