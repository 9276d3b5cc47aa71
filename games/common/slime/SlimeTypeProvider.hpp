#pragma once
// States the kind of the slime on its scene object (set in the layout).
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/slime/ISlimeTypeProvider.hpp"

namespace Quibblo::Common::Slime {

class SlimeTypeProvider : public puddle::Component, public ISlimeTypeProvider {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.Slime.SlimeTypeProvider";
  static void Bind(puddle::BinderOf<SlimeTypeProvider> auto& b) { b.Field("slimeType", &SlimeTypeProvider::slimeType); }
  Quibblo::Common::Slime::SlimeType SlimeType() const override { return slimeType; }

  Quibblo::Common::Slime::SlimeType slimeType = SlimeType::Normal;
};

}  // namespace Quibblo::Common::Slime
