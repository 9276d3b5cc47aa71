/*
 * Checks the arithmetic that places a pixel along a gradient and the component that draws the
 * gradient into a texture and shows it on the image beside it. The component owns what it makes:
 * texture and sprite go when it is destroyed.
 */
#include "trellin/Component/GradientTextureGenerator.hpp"

#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"

namespace trellin_test {
namespace {

using Quibblo::Trellin::GradientTextureGenerator;

TEST(GradientTextureGeneratorTest, PositionsRunByTheAngleAndTheCentreIsHalfway) {
  // The arguments are x, y, the side length and the angle in degrees: 0 runs along x and 90 along
  // y.
  EXPECT_FLOAT_EQ(GradientTextureGenerator::GradientPosition(0, 0, 2, 0), 0.0f);
  EXPECT_FLOAT_EQ(GradientTextureGenerator::GradientPosition(1, 0, 2, 0), 1.0f);
  EXPECT_NEAR(GradientTextureGenerator::GradientPosition(0, 1, 2, 90), 1.0f, 1e-6);
  EXPECT_NEAR(GradientTextureGenerator::GradientPosition(1, 0, 2, 90), 0.0f, 1e-6);
  for (float degree : {0.0f, 33.0f, 90.0f, 215.0f})
    EXPECT_NEAR(GradientTextureGenerator::GradientPosition(2, 2, 5, degree), 0.5f, 1e-6);
  // The corner lies 0.5 from the centre on both axes, so at 45 degrees it gives 0.5 + 0.707 =
  // 1.207.
  EXPECT_NEAR(GradientTextureGenerator::GradientPosition(1, 1, 2, 45), 0.5f + std::sqrt(2.0f) / 2, 1e-6);  // leaves 0…1
}

class GradientTextureGeneratorComponentTest : public FrameworkTest {};

TEST_F(GradientTextureGeneratorComponentTest, TheImageShowsTheGradientAndLosesItWithTheComponent) {
  engine.CreateScene("T");
  // Inactive until the gradient, angle and size are set, so activation generates with these
  // values.
  auto object = puddle::SceneObject::CreateInactive("Background");
  auto* image = object->AddComponent<puddle::Image>();
  auto* generator = object->AddComponent<GradientTextureGenerator>();
  generator->gradient = puddle::Gradient::TwoColors(puddle::Color{1, 0, 0, 1}, puddle::Color{0, 0, 1, 1});
  generator->degree = 90;
  generator->textureSize = GradientTextureGenerator::TextureSize::_2;
  object->SetActive(true);
  auto texture = generator->Texture2D();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->GetPixel(0, 1).r, 1.0f);  // bottom row (drawn last) is the start
  EXPECT_EQ(texture->GetPixel(1, 0).b, 1.0f);  // top row is the end
  ASSERT_TRUE(image->Sprite());
  // Immediate destruction needs no engine step before the checks.
  puddle::DestroyImmediate(generator);
  EXPECT_FALSE(texture);
  EXPECT_FALSE(image->Sprite());
}

}  // namespace
}  // namespace trellin_test
