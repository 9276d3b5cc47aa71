#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "trellin/Extension/InteractionGroupExtensions.hpp"
#include "trellin/Extension/SceneObjectExtensions.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace trellin_test {
namespace {

using puddle::Ref;
using puddle::SceneObject;
using namespace Quibblo::Trellin;

// Stands in for the UI's canvas group: what the walk reads of one.
class TestGroup : public puddle::Component {
 public:
  // Public fields let a test flip a state directly, while the walk goes through the getters of the
  // same meaning.
  bool interactable = true;
  bool ignoreParentGroups = false;
  bool Interactable() const { return interactable; }
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
};

class ComponentHelpersTest : public FrameworkTest {
 protected:
  ComponentHelpersTest() { engine.CreateScene("T"); }
};

TEST_F(ComponentHelpersTest, GetOrAddComponentAddsOnlyWhenThereIsNone) {
  auto object = SceneObject::Create("Thing");
  TestGroup& first = SceneObjectExtensions::GetOrAddComponent<TestGroup>(*object);
  TestGroup& again = SceneObjectExtensions::GetOrAddComponent<TestGroup>(*object);
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(object->GetComponents<TestGroup>().size(), 1u);
  // A destroyed component no longer counts as present, so the next call adds another.
  puddle::Destroy(&first);
  TestGroup& fresh = SceneObjectExtensions::GetOrAddComponent<TestGroup>(*object);
  EXPECT_NE(&fresh, &first);
}

TEST_F(ComponentHelpersTest, InteractableRecursiveFollowsEnclosingGroupsUpToOneThatIgnoresThem) {
  auto outer = SceneObject::Create("Outer");
  // The walk must pass through this object and still reach the outer group.
  auto middle = SceneObject::Create("Middle", outer);  // no group of its own
  auto inner = SceneObject::Create("Inner", middle);
  auto* outerGroup = outer->AddComponent<TestGroup>();
  auto* innerGroup = inner->AddComponent<TestGroup>();
  struct Case {
    bool outerOn, innerOn, innerIgnores, expected;
  };
  // In the third row the outer group is off, but the inner one ignores its parents, so the result
  // is true. In the fifth the inner group is off itself, and ignoring its parents does not help
  // it.
  for (const Case& c : std::vector<Case>{{true, true, false, true},
                                         {false, true, false, false},
                                         {false, true, true, true},
                                         {true, false, false, false},
                                         {true, false, true, false}}) {
    outerGroup->interactable = c.outerOn;
    innerGroup->interactable = c.innerOn;
    innerGroup->ignoreParentGroups = c.innerIgnores;
    // On a failure the three flags identify the row, for example 011 for the third.
    EXPECT_EQ(InteractionGroupExtensions::IsInteractableRecursive(*innerGroup), c.expected)
        << c.outerOn << c.innerOn << c.innerIgnores;
  }
}

TEST_F(ComponentHelpersTest, InteractableRecursiveServesTheUisCanvasGroups) {
  auto outer = SceneObject::Create("Outer");
  auto inner = SceneObject::Create("Inner", outer);
  outer->AddComponent<puddle::CanvasGroup>()->SetInteractable(false);
  auto* innerGroup = inner->AddComponent<puddle::CanvasGroup>();
  // The inner group keeps its defaults, so this false comes from the outer group alone; once
  // parents are ignored, the result turns true.
  EXPECT_FALSE(InteractionGroupExtensions::IsInteractableRecursive(*innerGroup));
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_TRUE(InteractionGroupExtensions::IsInteractableRecursive(*innerGroup));
}

}  // namespace
}  // namespace trellin_test
