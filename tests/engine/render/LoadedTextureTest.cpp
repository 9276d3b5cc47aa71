// Pictures loaded from content keep only their drawing copy: reads still work, writes are refused.
#include <gtest/gtest.h>

#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/support/TempDir.hpp"

namespace puddle {

TEST(LoadedTexture, IsReadOnlyAndReadsBackItsPixels) {
  testing::TempDir dir;
  Bitmap picture(3, 1);
  picture.pixels = {PackRgba(200, 100, 50, 255), PackRgba(0, 0, 0, 0), PackRgba(255, 128, 0, 128)};
  WritePngFile((dir.Path() / "Dot.png").string(), picture);
  Engine engine;
  Catalog catalog;
  RegisterRenderCatalogKinds(catalog);
  catalog.AddRoot(dir.Path());

  auto* texture = catalog.Load<Texture>("Dot.texture");
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(texture->IsReadable());
  EXPECT_EQ(catalog.Load<Sprite>("Dot")->GetTexture().Get(), texture) << "one picture, asked for either way";
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 1);
  EXPECT_EQ(texture->GetPixel(0, 0), Color(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1));
  EXPECT_EQ(texture->GetPixel(1, 0).a, 0.0f);
  // Half transparent: alpha exact, colour back from the premultiplied texel within a step.
  Color half = texture->GetPixel(2, 0);
  EXPECT_FLOAT_EQ(half.a, 128 / 255.0f);
  EXPECT_NEAR(half.r, 1.0f, 2 / 255.0f);
  EXPECT_NEAR(half.g, 128 / 255.0f, 2 / 255.0f);
  EXPECT_THROW(texture->GetPixel(3, 0), ArgumentOutOfRangeException);

  EXPECT_THROW(texture->SetPixel(0, 0, Color(1, 1, 1, 1)), InvalidOperationException);
  std::vector<uint32_t> three(3, 0);
  EXPECT_THROW(texture->SetPixels32(three), InvalidOperationException);
  EXPECT_EQ(texture->GetPixel(0, 0).r, 200 / 255.0f) << "a refused write changes nothing";

  // A texture made by code stays writable.
  Texture made(1, 1);
  EXPECT_TRUE(made.IsReadable());
  made.SetPixel(0, 0, Color(0, 1, 0, 1));
  made.Apply();
  EXPECT_EQ(made.Raster().texels[0], PackRgba(0, 255, 0, 255));
}

}  // namespace puddle
