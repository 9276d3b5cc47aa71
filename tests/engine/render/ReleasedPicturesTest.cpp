// Decoded pictures that only gone scenes used give their memory back when a scene goes, and are
// read again from their files, texel for texel, when something shows them once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/content/TypeRegistry.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/support/TempDir.hpp"

namespace puddle {
namespace releasetest {

// A data asset naming a sprite, as the games' tables do.
class SpriteTable : public DataAsset {
 public:
  Ref<Sprite> sprite;
  // The name bound here is the key that Table.asset.json uses under "fields", so the two have to
  // change together.
  static void Bind(Binder<SpriteTable>& b) { b.Field("sprite", &SpriteTable::sprite); }
};

// Lets a scene reach a sprite only by way of a data asset, with no renderer naming the picture
// directly.
class TableHolder : public Component {
 public:
  Ref<SpriteTable> table;
  static void Bind(Binder<TableHolder>& b) { b.Field("table", &TableHolder::table); }
};

// The sprite name is pasted into the JSON as it is, so it must not contain quotes or backslashes.
std::string SceneShowing(const std::string& sprite) {
  return R"({"objects": [{"name": "Shown", "components": [{"type": "puddle.SpriteRenderer", "fields": {"sprite": ")" + sprite +
         R"("}}]}]})";
}

}  // namespace releasetest

using releasetest::SpriteTable;

class ReleasedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types and catalog kinds are registered before any test loads a scene, because the JSON
    // files refer to them by name, such as "test.TableHolder".
    RegisterRenderTypes();
    TypeRegistry::Instance().RegisterAsset<SpriteTable>("test.SpriteTable");
    TypeRegistry::Instance().RegisterComponent<releasetest::TableHolder>("test.TableHolder");
    RegisterRenderCatalogKinds(catalog);
    // Two atlases of one sprite each and a lone picture.
    for (const char* name : {"Red", "Blue"}) {
      // The 8 texels differ in green (0 to 210) and alpha (100 to 240). A texel that is swapped,
      // or whose colour is altered on the way back, therefore shows in an exact comparison.
      Bitmap picture(4, 2);
      for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] =
            PackRgba(name[0] == 'R' ? 250 : 10, static_cast<uint8_t>(i * 30), 60, static_cast<uint8_t>(100 + i * 20));
      WritePngFile((dir.Path() / (std::string(name) + ".png")).string(), picture);
      dir.Write(std::string(name) + ".atlas.json", std::string(R"({"texture": ")") + name + R"(.png", "sprites": [{"name": ")" +
                                                       name + R"(/Dot", "x": 0, "y": 0, "w": 4, "h": 2}]})");
    }
    Bitmap lone(2, 2, PackRgba(1, 2, 3, 255));
    WritePngFile((dir.Path() / "Lone.png").string(), lone);
    dir.Write("Table.asset.json", R"({"class": "test.SpriteTable", "fields": {"sprite": "Blue/Dot"}})");
    dir.Write("ShowsRed.scene.json", releasetest::SceneShowing("Red/Dot"));
    dir.Write("ShowsBlue.scene.json", releasetest::SceneShowing("Blue/Dot"));
    // Lone.png has no atlas, so its sprite goes by the picture's own name and not by a name like
    // "Red/Dot".
    dir.Write("ShowsLone.scene.json", releasetest::SceneShowing("Lone"));
    dir.Write("Empty.scene.json", R"({"objects": []})");
    dir.Write("UsesTable.scene.json",
              R"({"objects": [{"name": "T", "components": [{"type": "test.TableHolder", "fields": {"table": "Table"}}]}]})");
    // The root is added once its files are written. Files that a test writes later are announced
    // one by one with AddFile.
    catalog.AddRoot(dir.Path());
  }

  // Looking up the sprite and its texture must not read the texels back, or the checks with
  // TexelsResident would change what they measure. The name has to exist, since both pointers are
  // followed unchecked.
  Texture& TextureOf(const std::string& sprite) { return *catalog.Load<Sprite>(sprite)->GetTexture(); }

  // Members are destroyed in reverse order: the catalog goes first, then the engine, and the
  // directory with the files last.
  testing::TempDir dir;
  Engine engine;
  Catalog catalog;
};

TEST_F(ReleasedPictures, OnlyWhatGoneScenesUsedIsReleasedAndComesBackTexelForTexel) {
  catalog.LoadScene("ShowsRed", LoadSceneMode::Single);
  Sprite* red = catalog.Load<Sprite>("Red/Dot");
  Ref<Sprite> redRef(red);
  // This is a copy on purpose. A reference would follow the texture's own texels, which are
  // released by the next scene load.
  const RasterTexture before = red->GetTexture()->Raster();
  ASSERT_EQ(before.texels.size(), 8u);

  // The next scene shows blue: red's texels go, the sprite and its texture stay.
  catalog.LoadScene("ShowsBlue", LoadSceneMode::Single);
  EXPECT_FALSE(TextureOf("Red/Dot").TexelsResident());
  EXPECT_TRUE(TextureOf("Blue/Dot").TexelsResident()) << "the new scene's own picture stays";
  ASSERT_TRUE(redRef) << "references to a released picture stay valid";
  EXPECT_EQ(redRef->GetTexture()->Width(), 4);

  // Shown again, it is read back exactly, under the same stamp (kept answers about it still hold).
  const RasterTexture& again = redRef->GetTexture()->Raster();
  EXPECT_EQ(again.texels, before.texels);
  EXPECT_EQ(again.stamp, before.stamp);

  // A scene added beside the shown one and unloaded takes only its own pictures with it.
  Scene& lone = catalog.LoadScene("ShowsLone", LoadSceneMode::Additive);
  EXPECT_TRUE(TextureOf("Lone").TexelsResident());
  auto unload = catalog.UnloadSceneAsync(Ref<Scene>(&lone));
  // The unloading is finished by stepping the engine. The limit of 10 steps turns one that never
  // completes into a failed assertion instead of an endless loop.
  for (int i = 0; i < 10 && !unload.IsCompleted(); ++i) engine.Step(1 / 60.f);
  ASSERT_TRUE(unload.IsCompleted());
  EXPECT_FALSE(TextureOf("Lone").TexelsResident());
  EXPECT_TRUE(TextureOf("Blue/Dot").TexelsResident());
}

TEST_F(ReleasedPictures, AnAsynchronousLoadReadsReleasedPicturesAgainBeforeItsFirstFrame) {
  catalog.LoadScene("ShowsRed", LoadSceneMode::Single);
  catalog.LoadScene("ShowsBlue", LoadSceneMode::Single);
  // Makes sure that red is really gone first; otherwise its being resident after the load would
  // show nothing.
  ASSERT_FALSE(TextureOf("Red/Dot").TexelsResident());
  auto load = catalog.LoadSceneAsync("ShowsRed", LoadSceneMode::Single);
  for (int i = 0; i < 20 && !load.IsCompleted(); ++i) engine.Step(1 / 60.f);
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_TRUE(TextureOf("Red/Dot").TexelsResident()) << "decoded beside the load, not in the first draw";
  EXPECT_FALSE(TextureOf("Blue/Dot").TexelsResident());
}

TEST_F(ReleasedPictures, PicturesOfTheSurvivingSceneAndOfDataAssetsInUseStay) {
  // Built into the scene that survives every change (what the shell's header menu does).
  dir.Write("Kept.layout.json", R"({"objects": [{"name": "Kept", "components": [{"type": "puddle.SpriteRenderer",
             "fields": {"sprite": "Red/Dot"}}]}]})");
  catalog.AddFile(dir.Path() / "Kept.layout.json");
  catalog.LoadScene("Empty", LoadSceneMode::Single);
  // The holder belongs to the persistent scene, which loads in Single mode leave in place, so what
  // is built under it goes on using red.
  auto holder = SceneObject::CreateRoot("Holder", engine.PersistentScene());
  catalog.Instantiate("Kept", holder);

  // Blue is named by a data asset that a first scene loaded; a second scene uses the same asset
  // (cached) and so blue's picture through it.
  catalog.LoadScene("UsesTable", LoadSceneMode::Single);
  catalog.LoadScene("UsesTable", LoadSceneMode::Single);
  // The scene that goes here had itself got the table from the cache, while the one replaced by
  // the load before was the first to read it.
  catalog.LoadScene("UsesTable", LoadSceneMode::Single);
  EXPECT_TRUE(TextureOf("Blue/Dot").TexelsResident());
  EXPECT_TRUE(TextureOf("Red/Dot").TexelsResident());

  catalog.LoadScene("Empty", LoadSceneMode::Single);
  EXPECT_FALSE(TextureOf("Blue/Dot").TexelsResident()) << "no scene uses the table any more";
  EXPECT_TRUE(TextureOf("Red/Dot").TexelsResident()) << "the surviving scene still shows it";
}

TEST_F(ReleasedPictures, APictureGoneFromDiskIsDrawnTransparentWithAnError) {
  catalog.LoadScene("ShowsRed", LoadSceneMode::Single);
  catalog.LoadScene("Empty", LoadSceneMode::Single);
  ASSERT_FALSE(TextureOf("Red/Dot").TexelsResident());
  // The file is removed only after the texels were released, so the next read has to go back to
  // the disk and fails there.
  std::filesystem::remove(dir.Path() / "Red.png");
  std::vector<std::string> errors;
  // The sink refers to the local errors list, so it must be reset before this test returns. For
  // that reason no ASSERT stands between here and ResetSink.
  Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  const RasterTexture& texels = TextureOf("Red/Dot").Raster();
  Log::ResetSink();
  ASSERT_EQ(texels.texels.size(), 8u) << "drawing always finds every texel";
  // All 8 texels are 0, which is transparent black: the picture keeps its 4 by 2 size and shows
  // nothing.
  EXPECT_EQ(std::count(texels.texels.begin(), texels.texels.end(), 0u), 8);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Red"), std::string::npos) << errors[0];
}

TEST_F(ReleasedPictures, AnAtlasGivesItsSpritesBordersAndRefusesBadOnes) {
  dir.Write("Panel.atlas.json", R"({"texture": "Red.png", "sprites": [
    {"name": "Panel/Plain", "x": 0, "y": 0, "w": 4, "h": 2},
    {"name": "Panel/Framed", "x": 0, "y": 0, "w": 4, "h": 2, "border": [1, 0, 2, 1], "edges": "tiled"}]})");
  catalog.AddFile(dir.Path() / "Panel.atlas.json");
  EXPECT_TRUE(catalog.Load<Sprite>("Panel/Plain")->Border().Empty());
  EXPECT_FALSE(catalog.Load<Sprite>("Panel/Plain")->TilesEdges());
  EXPECT_EQ(catalog.Load<Sprite>("Panel/Framed")->Border(), (SpriteBorder{1, 0, 2, 1}));
  EXPECT_TRUE(catalog.Load<Sprite>("Panel/Framed")->TilesEdges());

  int n = 0;
  // In turn: a border of 4 on a sprite of only 4 by 2, three numbers where four are needed, a
  // fraction, and an unknown word for the edges.
  for (const char* bad : {R"("border": [1, 0, 4, 1])", R"("border": [1, 0, 2])", R"("border": [1, 0, 0.5, 1])",
                          R"("border": [0, 0, 0, 0], "edges": "wavy")"}) {
    const std::string name = "Bad" + std::to_string(++n);
    dir.Write(name + ".atlas.json", R"({"texture": "Red.png", "sprites": [{"name": ")" + name +
                                        R"(/Panel", "x": 0, "y": 0, "w": 4, "h": 2, )" + bad + "}]}");
    // AddFile stands outside the try, so it has to accept even a bad atlas; the refusal is
    // expected when the sprite is loaded.
    catalog.AddFile(dir.Path() / (name + ".atlas.json"));
    try {
      catalog.Load<Sprite>(name + "/Panel");
      ADD_FAILURE() << "accepted " << bad;
    } catch (const CatalogException& e) {
      // The message has to name the sprite, so that whoever edits the atlas can find the entry.
      EXPECT_NE(std::string(e.what()).find(name + "/Panel"), std::string::npos) << e.what();
    }
  }
}

TEST(TextureTexels, OnlyReadOnlyTexturesWithASourceGiveTheirTexelsBack) {
  Texture made(2, 2);
  EXPECT_EQ(made.ReleaseTexels(), 0u) << "a texture made by code has nothing to come back from";
  // A texture made by code can be written to, so reading it back from a source could lose those
  // changes; setting a source is refused.
  EXPECT_THROW(made.SetTexelSource([] { return RasterTexture::Solid(2, 2, 0xffffffffu); }), InvalidOperationException);

  Texture loaded(RasterTexture::Solid(2, 2, PackRgba(9, 8, 7, 255)));
  EXPECT_EQ(loaded.ReleaseTexels(), 0u) << "without a source it keeps its texels";
  int reads = 0;
  loaded.SetTexelSource([&reads] {
    ++reads;
    return RasterTexture::Solid(2, 2, PackRgba(9, 8, 7, 255));
  });
  // Copied before the release, for the comparison after the texels have come back.
  const std::vector<uint32_t> texels = loaded.Raster().texels;
  // The result is the number of bytes given back: 2 by 2 texels of 4 bytes are 16. A second call
  // finds nothing left and returns 0.
  EXPECT_EQ(loaded.ReleaseTexels(), 16u);
  EXPECT_EQ(loaded.ReleaseTexels(), 0u);
  EXPECT_EQ(loaded.GetPixel(1, 1), Color(9 / 255.0f, 8 / 255.0f, 7 / 255.0f, 1)) << "a read brings them back";
  EXPECT_EQ(loaded.Raster().texels, texels);
  // Only GetPixel had to call the source. The Raster call before the release used the first
  // texels, and the one after GetPixel used those it had brought back.
  EXPECT_EQ(reads, 1);
  // A file that changed size since is refused rather than drawn out of bounds.
  loaded.ReleaseTexels();
  // The texture is 2 by 2, so a picture of 3 by 2 is refused even though it has more than enough
  // texels.
  EXPECT_THROW(loaded.RestoreTexels(RasterTexture::Solid(3, 2, 0)), InvalidOperationException);
}

}  // namespace puddle
