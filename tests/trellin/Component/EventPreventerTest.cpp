/*
 * Exercises a shared count of requests to block input, and the components that switch their
 * registered parts off while it is above zero. Requests are added and released through static
 * calls, handles, streams or an object's destruction, and each path must leave the count right.
 * Each test expects the count to be zero when it starts.
 */
#include "trellin/Component/EventPreventer.hpp"

#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/ui/Raycasters.hpp"

namespace trellin_test {
namespace {

using puddle::Ref;
using puddle::SceneObject;
using Quibblo::Trellin::EventPreventer;

class EventPreventerTest : public FrameworkTest {
 protected:
  EventPreventerTest() { engine.CreateScene("T"); }
  int Count() const { return EventPreventer::PreventRequestCount().Value(); }
  Ref<puddle::Collider2D> NewCollider(const std::string& name) {
    auto object = SceneObject::Create(name);
    return Ref<puddle::Collider2D>(object->AddComponent<puddle::CircleCollider2D>());
  }
};

TEST_F(EventPreventerTest, RequestsCountAndNeverGoBelowZero) {
  auto a = EventPreventer::Prevent();
  // The returned handle is dropped, yet the request stays counted: after the Release below, one is
  // still left.
  EventPreventer::Prevent();
  EventPreventer::Release();
  EXPECT_TRUE(EventPreventer::IsPrevented());
  a.Dispose();
  a.Dispose();  // a second disposal releases nothing
  EXPECT_EQ(Count(), 0);
  // A release at zero is ignored. Were it to reach -1, the next Prevent would give 0 and block
  // nothing.
  EventPreventer::Release();
  EXPECT_EQ(Count(), 0);
  EventPreventer::Prevent();
  EXPECT_EQ(Count(), 1);
}

TEST_F(EventPreventerTest, PreventUntilReleasesOncePerItem) {
  EventPreventer::Prevent();
  puddle::Subject<int> done;
  // This adds one request to the manual one, making 2. The three items then take it to 1, 0 and 0.
  EventPreventer::PreventUntil(done.AsObservable());
  EXPECT_EQ(Count(), 2);
  done.OnNext(1);
  done.OnNext(2);
  done.OnNext(3);  // also takes other callers' requests, never below 0
  EXPECT_EQ(Count(), 0);

  auto holder = SceneObject::Create("Holder");
  EventPreventer::PreventUntilDestroy(holder);
  EXPECT_EQ(Count(), 1);
  puddle::Destroy(holder);
  // Destruction is completed by the engine step, so the count is read only after it.
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(Count(), 0);
}

TEST_F(EventPreventerTest, HeldCollidersFollowTheCount) {
  auto first = NewCollider("First");
  // Created inactive so that the list is filled before the component first applies the state.
  auto object = SceneObject::CreateInactive("Preventer");
  auto* preventer = object->AddComponent<EventPreventer>();
  // The null entry must be tolerated when the state is applied.
  preventer->collider2Ds = {first, nullptr};
  EventPreventer::Prevent();
  EventPreventer::Prevent();
  object->SetActive(true);  // the current state is applied at once
  EXPECT_FALSE(first->Enabled());

  auto late = NewCollider("Late");
  preventer->Register(late);  // registered while blocked: off at once
  EXPECT_FALSE(late->Enabled());
  EventPreventer::Release();
  // Two requests were made, so one release leaves the colliders off.
  EXPECT_FALSE(first->Enabled());
  EventPreventer::Release();
  EXPECT_TRUE(first->Enabled());
  EXPECT_TRUE(late->Enabled());

  auto switchedOff = NewCollider("Off");
  switchedOff->SetEnabled(false);
  preventer->Register(switchedOff);  // registered while free: on at once
  EXPECT_TRUE(switchedOff->Enabled());

  puddle::Destroy(Ref<SceneObject>(&late->Owner()));
  engine.Step(1.0f / 60.0f);
  // Four entries were held: First, the null, Late and Off. Only Late goes, so the null entry still
  // counts.
  EXPECT_EQ(preventer->Collider2Ds().size(), 3u);  // the destroyed one left its list
  EventPreventer::Prevent();
  EXPECT_FALSE(switchedOff->Enabled());
  // Clears the outstanding request without its handle and switches the parts on again.
  EventPreventer::ResetPrevention();
  EXPECT_TRUE(switchedOff->Enabled());
}

TEST_F(EventPreventerTest, UiPartsAreSwitchedByKind) {
  auto canvas = SceneObject::Create("Canvas");
  auto* raycaster = canvas->AddComponent<puddle::GraphicRaycaster>();
  auto* group = canvas->AddComponent<puddle::CanvasGroup>();
  auto* image = SceneObject::Create("Image", canvas)->AddComponent<puddle::Image>();
  auto* preventer = SceneObject::Create("Preventer")->AddComponent<EventPreventer>();
  // The explicit Ref type tells Register which kind of part it gets, and so how to block it.
  preventer->Register(Ref<puddle::BaseRaycaster>(raycaster));
  preventer->Register(Ref<puddle::CanvasGroup>(group));
  preventer->Register(Ref<puddle::Graphic>(image));
  auto handle = EventPreventer::Prevent();
  EXPECT_FALSE(raycaster->Enabled());
  EXPECT_FALSE(group->Interactable());
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_TRUE(group->Enabled());  // a group is made not interactable, not switched off
  handle.Dispose();
  EXPECT_TRUE(raycaster->Enabled());
  EXPECT_TRUE(group->Interactable());
  EXPECT_TRUE(image->RaycastTarget());
}

}  // namespace
}  // namespace trellin_test
