/*
 * Plays the parental gate as a user would: present it, read which star colour is asked for, tap
 * stars and step frames until the result is reported. Three correct taps pass, a wrong one fails
 * after a shake, and closing reports neither. The fixture counts passes, failures and dismissals,
 * and its helpers look up stars by colour because their order is drawn anew with each
 * presentation. A derived fixture puts an external link button in front of the same gate and
 * watches which addresses reach the platform.
 */
#include "trellin/UI/ParentalGatePanel.hpp"

#include <set>

#include "engine/core/Log.hpp"
#include "tests/trellin/UI/UiContentFixture.hpp"
#include "trellin/UI/ExternalLinkButton.hpp"

namespace Quibblo::Trellin::UI {
namespace {

using Internal::ParentalGate::StarColor;

class ParentalGateTest : public testing::UiContentFixture {
 protected:
  ParentalGateTest() {
    MakeCanvasScene();
    auto root = catalog.Instantiate("TrellinUiParentalGate");
    gate = root->GetComponent<ParentalGatePanel>();
    gate->OnPassThroughAsObservable().Subscribe([this](const puddle::Unit&) { ++passes; }).AddTo(*gate);
    gate->OnFailAsObservable().Subscribe([this](const puddle::Unit&) { ++fails; }).AddTo(*gate);
    gate->fullScreenPanel->OnDismissedAsObservable().Subscribe([this](const puddle::Unit&) { ++dismissals; }).AddTo(*gate);
    Frames(1);
  }

  void PresentAndShow() {
    gate->Present();
    Frames(30);  // the show (0.35 s) is over: the stars take taps
  }
  // StarOrder and StarIconButtons run in parallel, so the index of a colour is the index of its
  // button. The result belongs to the current presentation; the next one replaces the stars, which
  // is why tests ask again each time.
  puddle::Ref<BasicButton> Star(StarColor colour) {
    const auto& order = gate->starIcons->StarOrder();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == colour) return gate->starIcons->StarIconButtons()[i];
    ADD_FAILURE() << "no star of that colour";
    return {};
  }
  // Needs a gate that has been presented: with no colour chosen, value() throws.
  StarColor Correct() { return gate->CorrectStarColor().value(); }
  // Blue serves as the wrong answer unless it is the correct one, in which case Pink does.
  StarColor Wrong() { return Correct() == StarColor::Blue ? StarColor::Pink : StarColor::Blue; }
  // A finger on the star; the tap counts once the star's tap effect (0.3 s) is over.
  void TapStar(StarColor colour, int settleFrames = 25) {
    Tap(Star(colour)->OwnerRef());
    Frames(settleFrames);
  }

  puddle::Ref<ParentalGatePanel> gate;
  int passes = 0;
  int fails = 0;
  int dismissals = 0;
};

TEST_F(ParentalGateTest, ThreeTapsOnTheNamedStarPassBeforeThePanelHasHidden) {
  PresentAndShow();
  EXPECT_TRUE(ParentalGatePanel::OnVisible());
  EXPECT_TRUE(gate->OnVisibleSelf());
  ASSERT_EQ(gate->starIcons->StarIconButtons().size(), 3u);
  EXPECT_EQ(gate->correctStarLabel->Sprite()->Address(), std::string("UI/Gate/Text/") + std::string(puddle::EnumName(Correct())));

  TapStar(Correct());
  TapStar(Correct());
  EXPECT_EQ(gate->GetSelectionState().Count(), 2);
  EXPECT_EQ(passes, 0);
  Tap(Star(Correct())->OwnerRef());
  // Stops in the very frame the pass is reported. Stepping a fixed number could run past the
  // dismissal and hide the order checked below.
  for (int i = 0; i < 25 && passes == 0; ++i) Frames(1);
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(dismissals, 0);  // reported first, then the panel hides
  EXPECT_FALSE(ParentalGatePanel::OnVisible());
  EXPECT_FALSE(gate->OnVisibleSelf());
  Frames(30);
  EXPECT_EQ(dismissals, 1);
  EXPECT_EQ(fails, 0);
}

TEST_F(ParentalGateTest, AWrongTapFailsAfterTheShakeAndTheDismissalWhateverCameBefore) {
  struct Case {
    const char* name;
    int correctFirst;
  };
  for (const Case c : {Case{"fail on the first tap", 0}, Case{"fail after two correct taps", 2}}) {
    SCOPED_TRACE(c.name);
    // Both rows use the same gate, so these counters start over. passes is left alone, since it
    // must stay 0 throughout.
    fails = dismissals = 0;
    PresentAndShow();
    for (int i = 0; i < c.correctFirst; ++i) TapStar(Correct());
    Tap(Star(Wrong())->OwnerRef());
    Frames(20);  // the wrong tap has counted; the shake (0.5 s) runs
    EXPECT_TRUE(gate->GetSelectionState().IsClosed());
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(ParentalGatePanel::OnVisible());
    // Taps during the shake change nothing.
    gate->starIcons->StarIconButtons()[0]->ForceFire();
    Star(Correct())->ForceFire();
    Frames(60);
    // Exactly one of each: the taps during the shake must not start a second dismissal or failure.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(ParentalGatePanel::OnVisible());
  }
}

TEST_F(ParentalGateTest, ClosingReportsNothingAndEveryPresentationDrawsAnew) {
  PresentAndShow();
  TapStar(Correct());
  Tap(gate->closeButton->OwnerRef());
  Frames(40);
  EXPECT_FALSE(ParentalGatePanel::OnVisible());
  EXPECT_EQ(passes + fails, 0);
  EXPECT_EQ(dismissals, 1);

  std::set<StarColor> colours;
  std::set<std::vector<StarColor>> orders;
  // The gate is presented again without being dismissed in between, so each round must clear the
  // tap count and replace the stars by itself.
  for (int i = 0; i < 12; ++i) {
    gate->Present();
    Frames(1);
    colours.insert(Correct());
    orders.insert(gate->starIcons->StarOrder());
    EXPECT_EQ(gate->GetSelectionState().Count(), 0);
    EXPECT_EQ(gate->starIcons->StarIconButtons().size(), 3u);
    std::set<StarColor> row(gate->starIcons->StarOrder().begin(), gate->starIcons->StarOrder().end());
    EXPECT_EQ(row.size(), 3u);  // each colour once
  }
  // The draws are random and may repeat, so the test asks for just two different results out of
  // twelve.
  EXPECT_GE(colours.size(), 2u);
  EXPECT_GE(orders.size(), 2u);
  // Old stars are gone; only the three of the last presentation remain under the row.
  EXPECT_EQ(gate->starIcons->Owner().ChildCount(), 3);
}

TEST_F(ParentalGateTest, AGateDestroyedWhileShownNoLongerCountsAsVisible) {
  PresentAndShow();
  ASSERT_TRUE(ParentalGatePanel::OnVisible());
  // There is no dismissal here, so the destruction itself has to clear the static visible state.
  puddle::Destroy(gate->OwnerRef());
  Frames(1);
  EXPECT_FALSE(ParentalGatePanel::OnVisible());
}

class ExternalLinkButtonTest : public ParentalGateTest {
 protected:
  // The link is set up under an inactive holder so that the gate and the address are in place at
  // its first enable. NoPrevention keeps the button usable for the repeated presses in these
  // tests.
  puddle::Ref<ExternalLinkButton> MakeLink(const std::string& url) {
    auto holder = puddle::SceneObject::Create("LinkHolder");
    holder->SetActive(false);
    auto button = catalog.Instantiate("TrellinUiButton", holder);
    auto* link = button->AddComponent<ExternalLinkButton>();
    link->parentalGatePanel = gate;
    link->url = url;
    button->GetComponent<BasicButton>()->eventPrevention = BasicButton::EventPrevention::NoPrevention;
    holder->SetActive(true);
    Frames(2);
    return puddle::Ref<ExternalLinkButton>(link);
  }
  void Press(const puddle::Ref<ExternalLinkButton>& link) {
    link->basicButton->ForceFire();
    Frames(25);  // the tap counts when its effect is over; the gate shows
  }
  // Fires the named star directly, without a pointer, with 25 frames between taps so that each
  // effect ends and counts before the next. The last frames let the gate start to hide.
  void Pass() {
    Frames(10);
    for (int i = 0; i < 3; ++i) {
      Star(Correct())->ForceFire();
      Frames(25);
    }
    Frames(20);
  }
  size_t Opened() const { return platform_.OpenedUrls().size(); }
};

// A press of the link asks for one pass, and that request ends with its own presentation. Closing
// or failing uses it up, so a later pass that someone else started opens nothing; a new press is
// needed.
TEST_F(ExternalLinkButtonTest, OpensThePageOncePerPassOfItsOwnPresentation) {
  const std::string url = "https://www.example.org/parents";
  auto link = MakeLink(url);

  Press(link);
  EXPECT_TRUE(ParentalGatePanel::OnVisible());
  EXPECT_EQ(Opened(), 0u);
  Pass();
  ASSERT_EQ(Opened(), 1u);
  EXPECT_EQ(platform_.OpenedUrls()[0], url);

  // A pass of a presentation someone else started opens nothing.
  gate->Present();
  Pass();
  EXPECT_EQ(Opened(), 1u);

  // Closed once, then failed once, then passed: one more page.
  Press(link);
  Tap(gate->closeButton->OwnerRef());
  Frames(40);
  gate->Present();
  Pass();
  EXPECT_EQ(Opened(), 1u);
  Press(link);
  Frames(10);
  Star(Wrong())->ForceFire();
  // Has to cover the tap effect, the shake and the dismissal: 0.3 + 0.5 + 0.25 = 1.05 s.
  Frames(90);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(Opened(), 1u);
  Press(link);
  Pass();
  EXPECT_EQ(Opened(), 2u);
}

TEST_F(ExternalLinkButtonTest, TapsWithinASecondPresentTheGateOnce) {
  auto link = MakeLink("https://www.example.org/");
  link->basicButton->ForceFire();
  Frames(25);
  int presentations = gate->PresentationCount();
  link->basicButton->ForceFire();
  Frames(25);
  EXPECT_EQ(gate->PresentationCount(), presentations);
  // Puts the third press 25 + 25 + 30 = 80 frames after the first, long enough for the throttle to
  // have ended.
  Frames(30);
  link->basicButton->ForceFire();
  Frames(25);
  EXPECT_EQ(gate->PresentationCount(), presentations + 1);
}

TEST_F(ExternalLinkButtonTest, OnlyWebAddressesAreEverHandedToThePlatform) {
  int warnings = 0;
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view) { warnings += level == puddle::LogLevel::Warning; });
  // The list mixes other schemes, an https address without a host, a space inside the host and
  // shell text with no scheme at all.
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "https://", "http://a b/", "; rm -rf ~", "$(reboot)"}) {
    SCOPED_TRACE(url);
    auto link = MakeLink(url);
    Press(link);
    Pass();
    // All links share one gate, so the old link is removed before the next address is tried.
    puddle::Destroy(link->OwnerRef());
    Frames(70);  // the next tap is not throttled
  }
  puddle::Log::ResetSink();
  EXPECT_EQ(Opened(), 0u);
  // A lower bound, one warning per address, since other warnings may reach the sink as well.
  EXPECT_GE(warnings, 7);
  // The scheme is compared without regard to case, and a path with a query is accepted.
  EXPECT_TRUE(ExternalLinkButton::IsOpenableAddress("HTTPS://www.example.org/a?b=c"));
}

}  // namespace
}  // namespace Quibblo::Trellin::UI
