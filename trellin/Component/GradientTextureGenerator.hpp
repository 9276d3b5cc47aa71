#pragma once
// Paints a linear colour gradient into a square texture at run time and shows it on a UI image
// (backgrounds). `degree` turns the direction: 0 runs left to right, 90 bottom to top; the centre
// is always halfway.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Enum.hpp"
#include "engine/render/Gradient.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Graphic.hpp"

namespace Quibblo::Trellin {

class GradientTextureGenerator : public puddle::Component {
 public:
  PUDDLE_NESTED_ENUM(TextureSize, _2 = 2, _4 = 4, _8 = 8, _16 = 16, _32 = 32, _64 = 64, _128 = 128, _256 = 256, _512 = 512)
  static void Bind(puddle::Binder<GradientTextureGenerator>& b);

  // Where pixel (x, y), counted from the lower left corner, samples the gradient (may leave 0…1 on
  // the diagonals; the gradient clamps).
  static float GradientPosition(int x, int y, int size, float degree);

  // Create(), then the image shows the whole texture as a sprite (pivot at the lower left corner).
  void Apply();
  // Builds the texture from the gradient.
  void Create();
  puddle::Ref<puddle::Texture> Texture2D() const { return texture2D_; }

  puddle::Ref<puddle::Image> image;
  puddle::Gradient gradient;
  float degree = 0;
  TextureSize textureSize = TextureSize::_256;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ReleaseTexture();
  puddle::Ref<puddle::Texture> texture2D_;
  puddle::Ref<puddle::Sprite> sprite_;
};

}  // namespace Quibblo::Trellin
