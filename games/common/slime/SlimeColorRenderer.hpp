#pragma once
// Paints every part of one slime drawing from the colour table, each time its colour is set.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "games/common/slime/ISlimeColorRenderer.hpp"
#include "games/common/slime/SlimeColorSetData.hpp"

namespace Quibblo::Common::Slime {

class SlimeColorRenderer : public puddle::Component, public ISlimeColorRenderer {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.Slime.SlimeColorRenderer";

  // The sprite renderers that draw one part.
  struct SlimePartsRenderer {
    static void Bind(puddle::BinderOf<SlimePartsRenderer> auto& b) {
      b.Field("parts", &SlimePartsRenderer::parts);
      b.Field("spriteRendererList", &SlimePartsRenderer::spriteRendererList);
    }
    SlimeParts Parts() const { return parts; }
    const std::vector<puddle::Ref<puddle::SpriteRenderer>>& SpriteRendererList() const { return spriteRendererList; }

    SlimeParts parts = SlimeParts::Body;
    std::vector<puddle::Ref<puddle::SpriteRenderer>> spriteRendererList;
  };

  static void Bind(puddle::Binder<SlimeColorRenderer>& b);

  SlimeColor Color() const override { return color; }
  // Stores the colour and repaints at once (also when it is the colour already shown).
  void SetColor(SlimeColor value) override;

  puddle::Ref<SlimeColorSetData> ColorSetData() const { return colorSetData; }
  const std::vector<SlimePartsRenderer>& PartsRendererList() const { return partsRendererList; }
  const std::vector<puddle::Ref<puddle::SceneObject>>& EyeOutlineList() const { return eyeOutlineList; }
  const std::vector<puddle::Ref<puddle::ParticleSystem>>& ParticleList() const { return particleList; }

  // Repaints from the table. Without a table nothing happens; a colour or part missing from the
  // table raises InvalidOperationException with the parts painted so far keeping their new colour.
  void ApplyColorSet();

  puddle::Ref<SlimeColorSetData> colorSetData;
  SlimeColor color = SlimeColor::LightBlue;
  std::vector<SlimePartsRenderer> partsRendererList;
  std::vector<puddle::Ref<puddle::SceneObject>> eyeOutlineList;
  std::vector<puddle::Ref<puddle::ParticleSystem>> particleList;

 protected:
  // The layout's colour is painted in a later update, not while the slime is being created.
  void Awake() override {
    Invoke([this] { ApplyColorSet(); }, 0);
  }
};

}  // namespace Quibblo::Common::Slime
