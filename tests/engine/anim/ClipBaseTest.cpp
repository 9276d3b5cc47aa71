// Clips that start from another clip ("base"): they keep the base's curves and events and change
// only what they say; a missing base or a loop of bases is an error that names the clip.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationAssets.hpp"
#include "engine/anim/AnimationContent.hpp"
#include "engine/content/Catalog.hpp"
#include "tests/engine/support/TempDir.hpp"

namespace puddle {
namespace {

// Every test gets a fresh folder and catalog. The documents are written before the folder becomes
// a root, so no test depends on when the catalog looks at the disk.
class ClipBaseTest : public ::testing::Test {
 protected:
  ClipBaseTest() {
    // Tests index Curves() by position, so the order here matters: squash is 0, Base is 1, Liquid
    // is 2.
    dir.Write("AnimSquash.clip.json", R"({"length": 0.7, "curves": [
      {"component": "Transform", "property": "localScale.x", "keys": [[0, 1], [0.2, 1.3], [0.7, 1]]},
      {"path": "Base", "component": "SceneObject", "property": "active", "interpolation": "constant", "keys": [[0, 1]]},
      {"path": "Liquid", "component": "SceneObject", "property": "active", "interpolation": "constant", "keys": [[0, 0]]}],
      "events": [{"time": 0.7, "function": "DispatchEnd"}]})");
    // Gives no length and no loop, so both must come from AnimSquash. Base and Liquid match base
    // curves by path, component and property, while Spine matches none, which makes 3 + 1 = 4
    // curves.
    dir.Write("AnimToLiquid.clip.json", R"({"base": "AnimSquash", "curves": [
      {"path": "Base", "component": "SceneObject", "property": "active", "interpolation": "constant", "keys": [[0, 1], [0.3, 0]]},
      {"path": "Liquid", "component": "SceneObject", "property": "active", "interpolation": "constant", "keys": [[0, 0], [0.3, 1]]},
      {"path": "Spine", "component": "SceneObject", "property": "active", "interpolation": "constant", "keys": [[0, 0]]}],
      "events": [{"time": 0.7, "function": "DispatchFromBaseEnd", "intParameter": 1}]})");
    // Has no curves or events of its own; they arrive through two levels, AnimToLiquid and then
    // AnimSquash.
    dir.Write("AnimToLiquidSlowly.clip.json", R"({"base": "AnimToLiquid", "length": 1.4, "loop": true})");
    // The last key at 1.5 lies beyond the inherited length of 0.7, and no length is given to
    // settle it.
    dir.Write("AnimLongerThanBase.clip.json", R"({"base": "AnimSquash", "curves": [
      {"component": "Transform", "property": "localScale.y", "keys": [[0, 1], [1.5, 0.8]]}]})");
    dir.Write("AnimNoBase.clip.json", R"({"base": "AnimNowhere"})");
    dir.Write("AnimBadBase.clip.json", R"({"base": 3})");
    // Each of these two names the other, so loading either must stop with an error instead of
    // recursing forever.
    dir.Write("AnimLoopA.clip.json", R"({"base": "AnimLoopB"})");
    dir.Write("AnimLoopB.clip.json", R"({"base": "AnimLoopA"})");
    RegisterAnimationContent(catalog);
    catalog.AddRoot(dir.Path());
  }
  // The reference does not own the clip; use it only while the fixture's catalog is alive.
  const AnimationClip& Clip(const std::string& address) { return *catalog.Load<AnimationClipAsset>(address)->Clip(); }
  // A load that succeeds gives an empty message, in which no clip name is found, so an error that
  // fails to appear fails the test too.
  std::string LoadError(const std::string& address) {
    try {
      catalog.Load<AnimationClipAsset>(address);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  // Declared before the catalog, so the folder is created first and removed last.
  testing::TempDir dir;
  Catalog catalog;
};

TEST_F(ClipBaseTest, AClipKeepsItsBasesCurvesAndReplacesThoseItNames) {
  const AnimationClip& clip = Clip("AnimToLiquid");
  // An assertion, because the lines below index up to element 3.
  ASSERT_EQ(clip.Curves().size(), 4u);  // the squash, Base and Liquid replaced in place, Spine added
  EXPECT_EQ(clip.Curves()[0].target, (CurveTarget{"", "Transform", "localScale.x"}));
  EXPECT_FLOAT_EQ(clip.Curves()[0].floats.Evaluate(0.2f), 1.3f);
  EXPECT_EQ(clip.Curves()[1].target.path, "Base");
  // At 0.5 the replacing curve is past its key at 0.3 and gives 0; the base's single key would
  // still give 1.
  EXPECT_FLOAT_EQ(clip.Curves()[1].floats.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(clip.Curves()[2].target.path, "Liquid");
  EXPECT_FLOAT_EQ(clip.Curves()[2].floats.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(clip.Curves()[3].target.path, "Spine");
  ASSERT_EQ(clip.Events().size(), 1u);  // its own events replace the base's
  EXPECT_EQ(clip.Events()[0].function, "DispatchFromBaseEnd");
  // std::get throws if the argument holds another type, so this checks the type as well as the
  // value.
  EXPECT_EQ(std::get<int>(clip.Events()[0].argument), 1);
  EXPECT_FLOAT_EQ(clip.Length(), 0.7f);
  EXPECT_FALSE(clip.Loop());
  // The base itself is unchanged.
  EXPECT_EQ(Clip("AnimSquash").Curves().size(), 3u);
  // Fails if building the derived clip wrote into the events of the base it started from.
  EXPECT_EQ(Clip("AnimSquash").Events()[0].function, "DispatchEnd");
}

TEST_F(ClipBaseTest, BasesChainAndTheirLengthLoopAndEventsCarryOverUnlessGiven) {
  const AnimationClip& slowly = Clip("AnimToLiquidSlowly");
  EXPECT_EQ(slowly.Curves().size(), 4u);
  EXPECT_EQ(slowly.Events()[0].function, "DispatchFromBaseEnd");
  EXPECT_FLOAT_EQ(slowly.Length(), 1.4f);
  EXPECT_TRUE(slowly.Loop());
  EXPECT_FLOAT_EQ(Clip("AnimLongerThanBase").Length(), 1.5f);  // grows to its own last key
  EXPECT_EQ(Clip("AnimLongerThanBase").Events()[0].function, "DispatchEnd");
}

TEST_F(ClipBaseTest, AMissingOrMalformedBaseAndALoopOfBasesFailNamingTheClip) {
  struct Case {
    const char* clip;
    const char* mentions;
  };
  for (const Case& c : {Case{"AnimNoBase", "AnimNowhere"}, Case{"AnimBadBase", "\"base\" must be a clip address"},
                        Case{"AnimLoopA", "refers to itself"}}) {
    // Adds the clip address to any failure, since all three cases share the same two expectations.
    SCOPED_TRACE(c.clip);
    const std::string error = LoadError(c.clip);
    EXPECT_NE(error.find(c.clip), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace puddle
