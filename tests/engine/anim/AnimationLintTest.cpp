/*
 * Checks the lint that compares names used in clips, controllers and timelines with a real object
 * tree and returns the mismatches as text. The fixture supplies the tree, and the tests load
 * documents that mix good and bad entries. They look for text fragments and then compare the
 * number of problems, so a false alarm on a good entry fails as surely as a missed mistake.
 */
#include "engine/anim/AnimationLint.hpp"

#include "engine/timeline/TimelineLint.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace puddle::animtest {
namespace {

class AnimationLintTest : public SceneTest {
 protected:
  // The Receiver sits on the root and not on Body. The clip test relies on that: a curve for
  // test.Receiver at path "Body" has to be reported.
  AnimationLintTest() {
    root = SceneObject::Create("Slime");
    SceneObject::Create("Body", root);
    root->AddComponent<Receiver>();
  }
  // Both fragments must occur in the same message. Finding the clip's name in one problem and the
  // wrong name in another does not count.
  static bool Has(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
    for (const auto& p : problems)
      if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
  }
  Ref<SceneObject> root;
};

TEST_F(AnimationLintTest, ClipProblemsNameTheClipAndTheWrongName) {
  // Eight curves and two events give seven problems. The first curve, DispatchEnd and one of the
  // two tint curves must pass. The alpha curve names a real field but has a text key, so the
  // complaint is about the kind of value.
  auto clip = assets.Clip("AnimLinted", R"({"length": 1, "curves": [
    {"path": "Body", "component": "Transform", "property": "localScale.y", "keys": [[0, 1]]},
    {"path": "Bdy", "component": "Transform", "property": "localScale.y", "keys": [[0, 1]]},
    {"path": "Body", "component": "Transform", "property": "size", "keys": [[0, 1]]},
    {"path": "Body", "component": "test.Receiver", "property": "alpha", "keys": [[0, 1]]},
    {"component": "test.Receiver", "property": "tint", "keys": [[0, 1]]},
    {"component": "test.Receiver", "property": "tint.a", "keys": [[0, 1]]},
    {"component": "test.Receiver", "property": "alpha", "keys": [[0, "some/sprite"]]},
    {"component": "SceneObject", "property": "visible", "keys": [[0, 1]]}],
    "events": [{"time": 1, "function": "DispatchEnd"}, {"time": 1, "function": "DispatchTypo"}]})");
  const auto problems = LintClip(*clip->Clip(), *root);
  const std::pair<const char*, const char*> expected[] = {
      {"AnimLinted", "\"Bdy\""},      {"AnimLinted", "\"size\""},        {"\"Body\" has no test.Receiver", "alpha"},
      {"AnimLinted", "tint"},         {"AnimLinted", "asset addresses"}, {"AnimLinted", "\"visible\""},
      {"AnimLinted", "DispatchTypo"},
  };
  for (const auto& [a, b] : expected) EXPECT_TRUE(Has(problems, a, b)) << a << " / " << b;
  EXPECT_EQ(problems.size(), std::size(expected)) << ::testing::PrintToString(problems);
}

TEST_F(AnimationLintTest, ControllerProblemsIncludeMissingClipsAndBehaviours) {
  // Well formed in itself; its event is wrong just for this root, which has no method of that
  // name. The lint must therefore follow a state to its clip and check that against the object.
  assets.Clip("AnimOk", R"({"length": 1, "events": [{"time": 1, "function": "DispatchNothing"}]})");
  // AnimMissing is left unregistered on purpose. State C has no clip at all, which is allowed and
  // adds nothing to the three problems.
  auto controller = assets.Controller("AnimLintController", R"({"layers": [{"behaviours": ["puddle.NoSuchReporter"],
    "states": [{"name": "A", "clip": "AnimOk"}, {"name": "B", "clip": "AnimMissing"}, {"name": "C"}]}]})");
  const auto problems = LintController(*controller->Definition(), *root);
  EXPECT_TRUE(Has(problems, "AnimLintController", "puddle.NoSuchReporter"));
  EXPECT_TRUE(Has(problems, "state \"B\"", "\"AnimMissing\" does not exist"));
  EXPECT_TRUE(Has(problems, "state \"A\"", "DispatchNothing"));
  EXPECT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
}

TEST_F(AnimationLintTest, TimelineProblemsNameTheTrack) {
  assets.Clip(
      "AnimFine",
      R"({"length": 1, "curves": [{"path": "Body", "component": "Transform", "property": "localScale.x", "keys": [[0, 1]]}]})");
  auto timeline = assets.Timeline("TimelineLinted", R"({"tracks": [
    {"type": "animation", "name": "Good", "clips": [{"start": 0, "duration": 1, "asset": {"clip": "AnimFine"}}]},
    {"type": "animation", "name": "Gone", "clips": [{"start": 0, "duration": 1, "displayName": "Lost", "asset": {"clip": "AnimNone"}}]},
    {"type": "signal", "name": "Signals", "markers": [{"time": 0, "method": "DispatchEnd"}, {"time": 1, "method": "DispatchMissing"}]},
    {"type": "audio", "name": "Sound", "clips": [{"start": 0, "duration": 1, "asset": {"clip": "se"}}]},
    {"type": "activation", "name": "Unbound"}]})");
  // Keyed by track name. "Unbound" is left out to provoke its problem, and "Sound" is bound to an
  // object without an audio source. The map holds plain pointers, while the fixture's root
  // reference keeps the object alive during the lint.
  const std::map<std::string, SceneObject*> bindings = {
      {"Good", root.Get()}, {"Gone", root.Get()}, {"Signals", root.Get()}, {"Sound", root.Get()}};
  const auto problems = LintTimeline(*timeline->Definition(), bindings);
  EXPECT_TRUE(Has(problems, "track \"Gone\"", "\"AnimNone\" does not exist"));
  EXPECT_TRUE(Has(problems, "track \"Signals\"", "DispatchMissing"));
  EXPECT_TRUE(Has(problems, "track \"Sound\"", "no audio source"));
  EXPECT_TRUE(Has(problems, "track \"Unbound\"", "no object is bound"));
  EXPECT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace puddle::animtest
