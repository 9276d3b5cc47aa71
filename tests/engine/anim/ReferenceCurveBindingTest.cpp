// Sprite swaps and colour channels: a reference curve loads its addresses through the catalog and
// steps through them; a colour channel writes one component of a colour field.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/anim/Animation.hpp"
#include "engine/content/Catalog.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace puddle::animtest {
namespace {

class ReferenceCurveBindingTest : public SceneTest {
 protected:
  ReferenceCurveBindingTest() {
    dir = std::filesystem::temp_directory_path() / ("anim-ref-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Any asset works as a picture here; two tiny clips play the part of two sprites.
    for (const char* name : {"AnimPicA", "AnimPicB"}) std::ofstream(dir / (std::string(name) + ".clip.json")) << "{}";
    std::ofstream(dir / "AnimSwap.clip.json") << R"({"length": 1, "curves": [
      {"component": "test.Receiver", "property": "picture", "keys": [[0, "AnimPicA"], [0.5, "AnimPicB"], [0.75, null]]},
      {"component": "test.Receiver", "property": "tint.a", "keys": [[0, 1], [1, 0]]}]})";
    std::ofstream(dir / "AnimBadSwap.clip.json") << R"({"length": 1, "curves": [
      {"component": "test.Receiver", "property": "picture", "keys": [[0, "AnimNoSuchPicture"]]}]})";
    RegisterAnimationContent(catalog);
    catalog.AddRoot(dir);
    object = SceneObject::Create("Picture");
    receiver = object->AddComponent<Receiver>();
    player = object->AddComponent<Animation>();
    player->SetClip(catalog.LoadRef<AnimationClipAsset>("AnimSwap"));
  }
  ~ReferenceCurveBindingTest() override { std::filesystem::remove_all(dir); }
  std::string Picture() const {
    auto* a = dynamic_cast<Asset*>(receiver->picture.Get());
    return a ? a->Address() : "(none)";
  }

  std::filesystem::path dir;
  Catalog catalog;
  Ref<SceneObject> object;
  Ref<Receiver> receiver;
  Ref<Animation> player;
};

TEST_F(ReferenceCurveBindingTest, SwapsPicturesAndFadesOneColourChannel) {
  player->Play();
  EXPECT_EQ(Picture(), "AnimPicA");
  EXPECT_FLOAT_EQ(receiver->tint.a, 1.0f);
  EXPECT_FLOAT_EQ(receiver->tint.r, 1.0f);
  Frames(2);  // 0.5
  EXPECT_EQ(Picture(), "AnimPicB");
  EXPECT_FLOAT_EQ(receiver->tint.a, 0.5f);
  EXPECT_FLOAT_EQ(receiver->tint.g, 1.0f);  // the other channels stay
  Frames(1);                                // 0.75: no picture
  EXPECT_EQ(Picture(), "(none)");
}

TEST_F(ReferenceCurveBindingTest, AMissingPictureIsOneWarningAndShowsNone) {
  receiver->picture = catalog.LoadRef<AnimationClipAsset>("AnimPicA");
  player->SetClip(catalog.LoadRef<AnimationClipAsset>("AnimBadSwap"));
  player->Play();
  Frames(3);
  EXPECT_EQ(Picture(), "(none)");
  EXPECT_EQ(WarningsMentioning("cannot load \"AnimNoSuchPicture\""), 1) << ::testing::PrintToString(warnings);
}

}  // namespace
}  // namespace puddle::animtest
