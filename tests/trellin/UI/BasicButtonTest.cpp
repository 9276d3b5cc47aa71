/*
 * Presses a button built from the content catalog by pointer, by direct call and by the Escape
 * key, and records what it reports. A press emits the will-tap signal at once, while the tap
 * itself follows when the animation ends or when another press cuts it short. The tests step
 * frames between these points and look at the button's canvas group, its animator and the shared
 * EventPreventer count. That count is static, so the fixture resets it before and after each test.
 * A derived fixture adds the key binder to the same button.
 */
#include "trellin/UI/BasicButton.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/trellin/UI/UiContentFixture.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Vandrel/KeyboardEventBinder.hpp"

namespace Quibblo::Trellin::UI {
namespace {

using Mode = BasicButton::EventPrevention;

class BasicButtonTest : public testing::UiContentFixture {
 protected:
  BasicButtonTest() {
    canvas = MakeCanvasScene();
    EventPreventer::ResetPrevention();
  }
  // A button in PreventGlobal mode leaves its request standing, so without this reset the count
  // would carry over into the next test.
  ~BasicButtonTest() override { EventPreventer::ResetPrevention(); }

  // A button from the layout, set up before its first enable (which reads the settings).
  puddle::Ref<BasicButton> MakeButton(Mode mode, bool highlighting = false, puddle::Vector2 at = {0, 0}) {
    auto holder = puddle::SceneObject::Create("Holder", canvas);
    // The holder is inactive while the button is created and configured, which delays the first
    // enable until SetActive(true) below. Settings written after that enable would come too late
    // for it to read them.
    holder->SetActive(false);
    holder->AddComponent<puddle::RectTransform>()->sizeDelta = {1278, 2048};
    auto root = catalog.Instantiate("TrellinUiButton", holder);
    root->GetComponent<puddle::RectTransform>()->anchoredPosition = at;
    auto* button = root->GetComponent<BasicButton>();
    button->eventPrevention = mode;
    button->highlighting = highlighting;
    holder->SetActive(true);
    puddle::Ref<BasicButton> ref(button);
    // Both subscriptions are tied to the button's lifetime, so a button destroyed in a loop no
    // longer adds to the counters of the next one.
    button->WillTapAsObservable().Subscribe([this](const puddle::Unit&) { ++willTaps; }).AddTo(*button);
    button->OnTapAsObservable()
        .Subscribe([this](const puddle::Unit&) { tapFrames.push_back(puddle::Time::FrameCount()); })
        .AddTo(*button);
    Frames(2);
    return ref;
  }
  bool Interactable(const puddle::Ref<BasicButton>& b) { return b->canvasGroup->Interactable(); }
  // Enough frames for the tap animation (0.3 s) to end.
  void WaitForTapEffect() { Frames(30); }

  puddle::Ref<puddle::SceneObject> canvas;
  int willTaps = 0;
  std::vector<long long> tapFrames;
};

// Each row gives the state right after the press and again after the animation. The two plain
// Prevent modes never let go by themselves; the UntilEffectCompleted modes return to true and 0.
// The global modes leave the button's own group interactable and raise the shared count instead.
TEST_F(BasicButtonTest, EachPreventionModeBlocksAndReleasesAsItSays) {
  struct Case {
    Mode mode;
    bool interactableAfterPress;
    int countAfterPress;
    bool interactableAfterEffect;
    int countAfterEffect;
  };
  const Case cases[] = {
      {Mode::NoPrevention, true, 0, true, 0},
      {Mode::PreventSelf, false, 0, false, 0},
      {Mode::PreventGlobal, true, 1, true, 1},
      {Mode::PreventSelfUntilEffectCompleted, false, 0, true, 0},
      {Mode::PreventGlobalUntilEffectCompleted, true, 1, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(puddle::EnumName(c.mode)));
    // Needed between rows as well: PreventGlobal ends with a count of 1, and the next row expects
    // to start from 0.
    EventPreventer::ResetPrevention();
    willTaps = 0;
    tapFrames.clear();
    auto button = MakeButton(c.mode);
    // No frame is stepped before the checks below, so the will-tap signal and the blocking must
    // happen inside this call.
    button->ForceFire();
    EXPECT_EQ(willTaps, 1);
    EXPECT_EQ(Interactable(button), c.interactableAfterPress);
    EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), c.countAfterPress);
    WaitForTapEffect();
    EXPECT_EQ(Interactable(button), c.interactableAfterEffect);
    EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), c.countAfterEffect);
    EXPECT_EQ(tapFrames.size(), 1u);  // the tap arrives once its effect is over
    puddle::Destroy(button->OwnerRef());
    Frames(1);
  }
}

TEST_F(BasicButtonTest, ThePointerDownPressesAndTheTapFollowsTheEffectOrTheNextPress) {
  auto button = MakeButton(Mode::NoPrevention);
  auto point = PointOf(button->OwnerRef());

  PressAt(point);
  EXPECT_EQ(willTaps, 1);  // on the finger touching, not on its release
  EXPECT_TRUE(tapFrames.empty());
  ReleaseAt(point);
  Frames(3);
  EXPECT_TRUE(tapFrames.empty());  // the tap effect is still running

  PressAt(point);
  // Read before any further frame is stepped, so it is the frame in which the second press was
  // handled.
  long long secondPress = puddle::Time::FrameCount();
  EXPECT_EQ(willTaps, 2);
  ASSERT_EQ(tapFrames.size(), 1u);
  EXPECT_EQ(tapFrames[0], secondPress);  // the first tap ends with the second press
  ReleaseAt(point);
  WaitForTapEffect();
  ASSERT_EQ(tapFrames.size(), 2u);
  // The second tap had no later press to end it, so it waited for its own effect and falls in a
  // later frame.
  EXPECT_GT(tapFrames[1], secondPress);
}

TEST_F(BasicButtonTest, AtMostOneTapPerFrame) {
  auto button = MakeButton(Mode::NoPrevention);
  button->ForceFire();
  button->ForceFire();  // ends the first tap now
  button->ForceFire();  // would end the second in the same frame: dropped
  // A press is announced even when the tap it ends is dropped. Three presses give three will-taps
  // but two taps: the first, ended by the second call, and the third, ended by its animation.
  EXPECT_EQ(willTaps, 3);
  EXPECT_EQ(tapFrames.size(), 1u);
  WaitForTapEffect();
  EXPECT_EQ(tapFrames.size(), 2u);
}

TEST_F(BasicButtonTest, AButtonInsideANonInteractableGroupIgnoresPressesKeysAndForceFire) {
  auto button = MakeButton(Mode::NoPrevention);
  // The group sits on the canvas above the button, whose own group is left alone, so the button
  // has to take its ancestors into account.
  auto* outer = canvas->AddComponent<puddle::CanvasGroup>();
  outer->SetInteractable(false);
  TapAt(PointOf(button->OwnerRef()));
  button->ForceFire();
  EXPECT_EQ(willTaps, 0);
  EXPECT_FALSE(button->animator->IsTriggerSet(BasicButton::AnimatorParameter::Tap));
  // A tap arrives late by design, so the absence of one can be judged only after the effect's time
  // has passed.
  WaitForTapEffect();
  EXPECT_TRUE(tapFrames.empty());

  outer->SetInteractable(true);
  button->ForceFire();
  EXPECT_EQ(willTaps, 1);
}

TEST_F(BasicButtonTest, HighlightingGoesWithTheFirstPress) {
  auto button = MakeButton(Mode::NoPrevention, /*highlighting=*/true);
  // True without a call to SetHighlighting, because the field was set before the first enable.
  EXPECT_TRUE(button->animator->GetBool(BasicButton::AnimatorParameter::Highlighting));
  button->ForceFire();
  EXPECT_FALSE(button->Highlighting());
  EXPECT_FALSE(button->animator->GetBool(BasicButton::AnimatorParameter::Highlighting));
  button->SetHighlighting(true);
  EXPECT_TRUE(button->animator->GetBool(BasicButton::AnimatorParameter::Highlighting));
}

TEST_F(BasicButtonTest, DismissMakesTheButtonUnpressableUntilPresentHasEnded) {
  auto button = MakeButton(Mode::NoPrevention);
  button->Dismiss();
  Frames(1);
  EXPECT_FALSE(Interactable(button));
  button->ForceFire();
  EXPECT_EQ(willTaps, 0);
  // Lets the hide animation run on before the show is started.
  Frames(20);
  button->Present();
  Frames(5);  // the show animation (0.3 s) is still running
  EXPECT_FALSE(Interactable(button));
  Frames(30);
  EXPECT_TRUE(Interactable(button));
  // The show must end at full scale, with nothing left over from the hide.
  EXPECT_NEAR(button->Owner().LocalScale().x, 1.0f, 1e-4);
}

class KeyboardEventBinderTest : public BasicButtonTest {
 protected:
  // Despite its name it sends a full stroke: down for one frame and up for the next, so that the
  // binder can see both changes.
  void ReleaseBackKey() {
    puddle::Input::InjectKey(puddle::Key::Escape, true);
    Frames(1);
    puddle::Input::InjectKey(puddle::Key::Escape, false);
    Frames(1);
  }
};

TEST_F(KeyboardEventBinderTest, TheKeyPressesOnlyAVisibleUncoveredButton) {
  auto button = MakeButton(Mode::NoPrevention, false, {0, -300});
  auto* binder = button->Owner().AddComponent<Vandrel::Trellin::KeyboardEventBinder>();
  // The test assigns neither field: the binder picks up the button on its own object and has
  // Escape as its key.
  EXPECT_EQ(binder->basicButton, button);  // found beside it
  EXPECT_EQ(binder->keyCode, puddle::Key::Escape);
  Frames(1);

  ReleaseBackKey();
  EXPECT_EQ(willTaps, 1);

  // A full-screen panel over the button takes the key's "pointer".
  auto cover = puddle::SceneObject::Create("Cover", canvas);
  auto* rect = cover->AddComponent<puddle::RectTransform>();
  // Anchors at opposite corners with a zero sizeDelta stretch the cover over the whole canvas,
  // whatever its size.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  cover->AddComponent<puddle::Image>();
  Frames(1);
  ReleaseBackKey();
  EXPECT_EQ(willTaps, 1);

  // Uncovered again but its group not interactable: still nothing.
  cover->SetActive(false);
  button->canvasGroup->SetInteractable(false);
  ReleaseBackKey();
  EXPECT_EQ(willTaps, 1);
  button->canvasGroup->SetInteractable(true);
  ReleaseBackKey();
  EXPECT_EQ(willTaps, 2);

  // Another key does nothing; a button moved off the screen is not hit.
  puddle::Input::InjectKey(puddle::Key::Space, true);
  Frames(1);
  puddle::Input::InjectKey(puddle::Key::Space, false);
  Frames(1);
  button->Owner().GetComponent<puddle::RectTransform>()->anchoredPosition = {5000, 0};
  ReleaseBackKey();
  EXPECT_EQ(willTaps, 2);
}

}  // namespace
}  // namespace Quibblo::Trellin::UI
