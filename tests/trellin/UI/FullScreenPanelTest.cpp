/*
 * Checks how a full-screen panel moves its two canvas groups, the blocker and the content, through
 * showing and hiding. Presenting raises the blocker at once and the content at the end; dismissing
 * drops the content at once and the blocker at the end. The tests call the async, stream and plain
 * forms, step frames and compare both flags together with counts of the finished signals. Overlap,
 * cancellation and destruction are covered too, and the last test runs a signal belt that drives a
 * panel through its whole sequence.
 */
#include "trellin/UI/FullScreenPanel.hpp"

#include "engine/ui/CanvasGroup.hpp"
#include "tests/trellin/UI/UiContentFixture.hpp"
#include "trellin/UI/SignalBeltPanel.hpp"

namespace Quibblo::Trellin::UI {
namespace {

class FullScreenPanelTest : public testing::UiContentFixture {
 protected:
  FullScreenPanelTest() { canvas = MakeCanvasScene(); }

  // The parental gate's panel: present 0.35 s, dismiss 0.25 s.
  puddle::Ref<FullScreenPanel> GatePanel() {
    // Supplies a panel with real timelines, so its tasks need frames to finish. The single frame
    // lets the new objects start before a test uses them.
    auto root = catalog.Instantiate("TrellinUiParentalGate");
    Frames(1);
    return puddle::Ref<FullScreenPanel>(root->GetComponent<FullScreenPanel>());
  }
  // Pairs the two raycast flags so one comparison covers both. In the expectations the braces
  // stand in parentheses, since the macro would otherwise split them at the comma.
  struct Flags {
    bool blocker;
    bool content;
    bool operator==(const Flags&) const = default;
  };
  static Flags FlagsOf(const puddle::Ref<FullScreenPanel>& p) {
    return {p->canvasGroupBlocking->BlocksRaycasts(), p->canvasGroupPanel->BlocksRaycasts()};
  }
  // Counts signals from the panel itself, which lets a test tell a finished show from a cancelled
  // one.
  void Count(const puddle::Ref<FullScreenPanel>& p) {
    p->OnPresentedAsObservable().Subscribe([this](const puddle::Unit&) { ++presented; }).AddTo(*p);
    p->OnDismissedAsObservable().Subscribe([this](const puddle::Unit&) { ++dismissed; }).AddTo(*p);
  }

  puddle::Ref<puddle::SceneObject> canvas;
  int presented = 0;
  int dismissed = 0;
};

TEST_F(FullScreenPanelTest, WithoutTimelinesBlockerAndContentChangeInTheSameFrame) {
  auto object = puddle::SceneObject::Create("Panel", canvas);
  auto* panel = object->AddComponent<FullScreenPanel>();
  auto blocker = puddle::SceneObject::Create("Blocker", object);
  auto content = puddle::SceneObject::Create("Content", object);
  panel->canvasGroupBlocking = blocker->AddComponent<puddle::CanvasGroup>();
  panel->canvasGroupPanel = content->AddComponent<puddle::CanvasGroup>();
  // Both groups start open to touches off, so that the change made by PresentAsync is visible.
  panel->canvasGroupBlocking->SetBlocksRaycasts(false);
  panel->canvasGroupPanel->SetBlocksRaycasts(false);
  puddle::Ref<FullScreenPanel> ref(panel);
  Count(ref);

  auto present = panel->PresentAsync({});
  // Without a timeline there is nothing to wait for: the task is complete on return and no frame
  // is stepped in this test.
  EXPECT_TRUE(present.IsCompletedSuccessfully());
  EXPECT_EQ(FlagsOf(ref), (Flags{true, true}));
  EXPECT_EQ(presented, 1);
  auto dismiss = panel->DismissAsync({});
  EXPECT_TRUE(dismiss.IsCompletedSuccessfully());
  EXPECT_EQ(FlagsOf(ref), (Flags{false, false}));
  EXPECT_EQ(dismissed, 1);
}

TEST_F(FullScreenPanelTest, TheBlockerComesFirstAndTheContentWhenTheShowHasEnded) {
  auto panel = GatePanel();
  Count(panel);
  ASSERT_EQ(FlagsOf(panel), (Flags{false, false}));
  auto present = panel->PresentAsync({});
  // Touches on what lies behind are blocked from the first moment, while the panel's own content
  // can't be touched until it has fully appeared.
  EXPECT_EQ(FlagsOf(panel), (Flags{true, false}));
  Frames(10);
  EXPECT_FALSE(present.IsCompleted());
  EXPECT_EQ(FlagsOf(panel), (Flags{true, false}));
  Frames(20);
  ASSERT_TRUE(present.IsCompletedSuccessfully());
  EXPECT_EQ(FlagsOf(panel), (Flags{true, true}));
  EXPECT_EQ(presented, 1);

  auto dismiss = panel->DismissAsync({});
  EXPECT_EQ(FlagsOf(panel), (Flags{true, false}));  // content first, the blocker holds till the end
  Frames(25);
  ASSERT_TRUE(dismiss.IsCompletedSuccessfully());
  EXPECT_EQ(FlagsOf(panel), (Flags{false, false}));
  EXPECT_EQ(dismissed, 1);
}

// Neither call cancels the other. The outcome rests on the durations: the show lasts 0.1 s longer
// than the dismissal, and the three frames of head start must stay shorter than that for the
// dismissal to end first.
TEST_F(FullScreenPanelTest, OverlappingCallsBothRunAndTheLastToFinishDecides) {
  auto panel = GatePanel();
  Count(panel);
  auto present = panel->PresentAsync({});  // 0.35 s
  Frames(3);
  auto dismiss = panel->DismissAsync({});  // 0.25 s: ends first
  Frames(40);
  ASSERT_TRUE(present.IsCompletedSuccessfully());
  ASSERT_TRUE(dismiss.IsCompletedSuccessfully());
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(dismissed, 1);
  // The dismissal cleared the blocker; the later end of the show made the content touchable.
  EXPECT_EQ(FlagsOf(panel), (Flags{false, true}));
}

TEST_F(FullScreenPanelTest, CancellationOrDestructionEndsTheTaskAndLeavesTheFlagsAsTheyWere) {
  auto panel = GatePanel();
  Count(panel);
  puddle::CancellationTokenSource cancel;
  auto present = panel->PresentAsync(cancel.Token());
  Frames(5);
  cancel.Cancel();
  // The cancellation is given one frame to reach the running task.
  Frames(1);
  EXPECT_TRUE(present.IsCanceled());
  // Cancelling doesn't roll back: the blocker raised at the start stays, and a caller that wants
  // it gone has to dismiss the panel.
  EXPECT_EQ(FlagsOf(panel), (Flags{true, false}));
  EXPECT_EQ(presented, 0);

  auto again = panel->PresentAsync({});
  Frames(3);
  // Kept apart from the panel so that it can be tested after the destruction; the reference turns
  // false once its object is gone.
  auto blocker = panel->canvasGroupBlocking;
  puddle::Destroy(panel->OwnerRef());
  Frames(2);
  EXPECT_TRUE(again.IsCanceled());
  EXPECT_FALSE(blocker);  // gone with the panel; nothing touched it afterwards
}

TEST_F(FullScreenPanelTest, TheStreamFormsStartTheTaskAndEmitOnceDone) {
  auto panel = GatePanel();
  int done = 0;
  panel->PresentAsObservable().Subscribe([&](const puddle::Unit&) { ++done; });
  EXPECT_EQ(done, 0);
  Frames(30);
  EXPECT_EQ(done, 1);
  // Returns no task, so the flags after enough frames are the evidence that it ran to its end.
  panel->Dismiss();
  Frames(30);
  EXPECT_EQ(FlagsOf(panel), (Flags{false, false}));
}

}  // namespace
}  // namespace Quibblo::Trellin::UI

namespace Quibblo::Trellin::UI {
namespace {

TEST_F(FullScreenPanelTest, ASignalBeltShowsPlaysHidesAndThenRemovesItsPanel) {
  auto panel = GatePanel();
  Count(panel);
  auto holder = puddle::SceneObject::Create("Belt");
  // Inactive until both references are assigned, so the belt doesn't wake up without its panel and
  // timeline.
  holder->SetActive(false);
  auto* belt = holder->AddComponent<SignalBeltPanel>();
  belt->fullScreenPanel = panel;
  belt->timelinePlayer = panel->Owner().Find("Timelines/Shake")->GetComponent<puddle::PlayableDirector>();
  holder->SetActive(true);
  int completed = 0;
  belt->OnCompleteAsObservable().Subscribe([&](const puddle::Unit&) { ++completed; });

  auto run = belt->RunSequenceAsync({});
  Frames(30);
  // By now the show has ended, but the belt's own timeline or the hiding is still to come, so
  // completion must not have been reported.
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(completed, 0);
  // The limit of 120 frames keeps a stuck sequence from hanging the test; the assertion after it
  // then fails instead.
  for (int i = 0; i < 120 && !run.IsCompleted(); ++i) Frames(1);
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(completed, 1);
  Frames(1);
  EXPECT_FALSE(panel);  // destroyOnComplete: the panel went with its sequence
  // A subscriber that comes after the end still gets the signal, so callers needn't subscribe
  // before the sequence is over.
  int late = 0;
  belt->OnCompleteAsObservable().Subscribe([&](const puddle::Unit&) { ++late; });
  EXPECT_EQ(late, 1);  // the completion is replayed
}

}  // namespace
}  // namespace Quibblo::Trellin::UI
