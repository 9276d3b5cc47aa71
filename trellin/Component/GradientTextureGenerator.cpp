/*
 * Samples the gradient once per pixel into a square texture, wraps that in a sprite and hands it
 * to the UI image. Awake finds the image and runs Apply, which has Create paint the texture before
 * the sprite is made from it. Create first destroys the previous sprite and texture, so repeated
 * calls do not pile up assets. Nothing here watches the fields: a changed gradient, degree or size
 * shows only after another Apply.
 */
#include "trellin/Component/GradientTextureGenerator.hpp"

#include <cmath>
#include <numbers>

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderCodecs.hpp"

namespace Quibblo::Trellin {

void GradientTextureGenerator::Bind(puddle::Binder<GradientTextureGenerator>& b) {
  b.Field("image", &GradientTextureGenerator::image);
  b.Field("gradient", &GradientTextureGenerator::gradient);
  b.Field("degree", &GradientTextureGenerator::degree);
  b.Field("textureSize", &GradientTextureGenerator::textureSize);
}

// Projects the pixel's offset from the centre onto the gradient's direction. With size 256 and
// degree 0, x = 0 gives 0 and x = 255 gives 1; at 45 degrees the upper right corner gives about
// 1.21.
float GradientTextureGenerator::GradientPosition(int x, int y, int size, float degree) {
  const float radians = degree * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  // Dividing by size - 1 lets the outermost pixels reach the ends exactly; a size of 1 would
  // otherwise divide by zero.
  const float last = static_cast<float>(size > 1 ? size - 1 : 1);
  return s * (static_cast<float>(y) / last - 0.5f) + c * (static_cast<float>(x) / last - 0.5f) + 0.5f;
}

void GradientTextureGenerator::Awake() {
  // An image set in the scene wins over one on the same object; with neither, no texture is made.
  if (!image) image = Owner().GetComponent<puddle::Image>();
  if (image) Apply();
}

void GradientTextureGenerator::OnDestroy() {
  ReleaseTexture();
  if (puddle::Image* i = image.Get()) i->SetSprite(nullptr);
}

// Both references end up null, so a second call does nothing.
void GradientTextureGenerator::ReleaseTexture() {
  if (sprite_) puddle::RuntimeAssets::Destroy(sprite_.Id());
  if (texture2D_) puddle::RuntimeAssets::Destroy(texture2D_.Id());
  sprite_ = nullptr;
  texture2D_ = nullptr;
}

void GradientTextureGenerator::Create() {
  ReleaseTexture();
  const int n = static_cast<int>(textureSize);
  texture2D_ = puddle::Texture::Create(n, n);
  puddle::Texture& texture = *texture2D_;
  texture.SetFilterMode(puddle::FilterMode::Bilinear);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // The texture counts rows from the top; the gradient from the bottom.
      texture.SetPixel(x, n - 1 - y, gradient.Evaluate(GradientPosition(x, y, n, degree)));
    }
  }
  texture.Apply();
}

void GradientTextureGenerator::Apply() {
  Create();
  const int n = static_cast<int>(textureSize);
  sprite_ = puddle::Sprite::Create(texture2D_, puddle::IntRect{0, 0, n, n}, puddle::Vector2{0, 0});
  if (puddle::Image* i = image.Get()) i->SetSprite(sprite_);
}

}  // namespace Quibblo::Trellin
