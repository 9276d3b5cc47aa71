/*
 * Plays finger gestures against small UI scenes and checks which handlers hear what, and in what
 * order. Injected input only reaches the handlers when a frame is stepped, so the tests inject,
 * step, and then compare the shared log or a click count. The order of log lines is part of what
 * is tested: within one gesture it fixes how enter, down, drag, up, click and exit follow each
 * other. Later tests cover two fingers at once, an object destroyed by its own handler, and a
 * button under a group.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace puddle {
namespace event_system_test {

using uitest::UiScene;
using Log = std::vector<std::string>;

// Two side-by-side targets with recorders; "Left" has a child "Face" without any handler.
struct TwoTargets : UiScene {
  // "Left" covers x from -350 to -50 and "Right" from 50 to 350, both y from -150 to 150, so a
  // point such as (0, 600) touches neither.
  TwoTargets() {
    left = Element("Left", {-200, 0}, {300, 300});
    right = Element("Right", {200, 0}, {300, 300});
    Element("Face", {0, 0}, {100, 100}, left);
    Record(left);
    Record(right);
    Frames(1);
  }
  // Each helper steps one frame after its injection, so consecutive calls in a gesture are handled
  // in separate frames.
  void Down(Vector2 p, int finger = 1) {
    Input::InjectFingerDown(finger, Screen(p));
    Frames(1);
  }
  void Move(Vector2 p, int finger = 1) {
    Input::InjectFingerMove(finger, Screen(p));
    Frames(1);
  }
  void Up(Vector2 p, int finger = 1) {
    Input::InjectFingerUp(finger, Screen(p));
    Frames(1);
  }
  Ref<SceneObject> left, right;
};

TEST(EventSystem, PointerEventsFollowPressAndRelease) {
  struct Case {
    const char* name;
    std::function<void(TwoTargets&)> gesture;
    Log expected;
  };
  const Case cases[] = {
      {"tap on a child reaches the nearest handler above it",
       [](TwoTargets& t) {
         // (-200, 0) is the middle of "Face", which has an image but no recorder, so the log names
         // its parent.
         t.Down({-200, 0});
         t.Up({-200, 0});
       },
       {"enter Left", "down Left", "up Left", "click Left", "exit Left"}},
      {"sliding onto another target drags the pressed one; up goes to it, no click",
       [](TwoTargets& t) {
         t.Down({-250, 0});
         t.Move({-258, 0});  // within the drag threshold: no drag
         // Now 450 pixels from the press. Hover follows the finger, hence exit and enter, while
         // begindrag and drag still go to the pressed "Left".
         t.Move({200, 0});
         t.Up({200, 0});
       },
       {"enter Left", "down Left", "exit Left", "enter Right", "begindrag Left", "drag Left", "up Left", "enddrag Left",
        "exit Right"}},
      {"a cancelled touch releases without a click",
       [](TwoTargets& t) {
         t.Down({200, 0});
         // The finger never moves off "Right", so the missing click comes from the cancel and not
         // from where the touch ended.
         Input::InjectFingerCancel(1);
         t.Frames(1);
       },
       {"enter Right", "down Right", "up Right", "exit Right"}},
      {"pressing empty space and releasing on a target clicks nothing",
       [](TwoTargets& t) {
         t.Down({0, 600});
         // "Right" hears only enter and exit, because the press began on nothing and there is no
         // handler to release or click.
         t.Move({200, 0});
         t.Up({200, 0});
       },
       {"enter Right", "exit Right"}},
      {"dragging past the threshold begins a drag; released over it, it still clicks",
       [](TwoTargets& t) {
         t.Down({-250, 0});
         t.Move({-235, 0});  // 15 pixels: past the 10-pixel threshold
         // A second move gives another drag but no second begindrag. The finger is still inside
         // "Left", so the release also clicks, between up and enddrag.
         t.Move({-220, 0});
         t.Up({-220, 0});
       },
       {"enter Left", "down Left", "begindrag Left", "drag Left", "drag Left", "up Left", "click Left", "enddrag Left",
        "exit Left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case starts with an empty log and reset input, so no finger carries
    // over.
    TwoTargets t;
    c.gesture(t);
    EXPECT_EQ(t.log, c.expected);
  }
}

TEST(EventSystem, DragOffAHandlerWithoutDragEndsThePress) {
  // "Right" presses but only a separate parent handles drags.
  UiScene s;
  // Without an image the board cannot be hit itself; it is reached only through the tile below it
  // in the hierarchy.
  Ref<SceneObject> board = s.Element("Board", {0, 0}, {800, 800}, {}, false);
  s.Record(board);
  Ref<SceneObject> tile = s.Element("Tile", {0, 0}, {200, 200}, board);
  // Handles press and release but no drag, so the search for a drag handler has to go on up to the
  // board. It writes to the scene's own log, which keeps its lines in order with the board's.
  struct PressOnly : Component, IPointerDownHandler, IPointerUpHandler {
    explicit PressOnly(Log* l) : log(l) {}
    void OnPointerDown(PointerEventData&) override { log->push_back("down Tile"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up Tile"); }
    Log* log;
  };
  tile->AddComponent<PressOnly>(&s.log);
  s.Frames(1);
  Input::InjectFingerDown(1, UiScene::Screen({0, 0}));
  s.Frames(1);
  // 40 pixels passes the 10-pixel threshold yet stays on the tile, which reaches x = 100, so the
  // early "up Tile" is due to the drag and not to leaving the tile.
  Input::InjectFingerMove(1, UiScene::Screen({40, 0}));
  s.Frames(1);
  Input::InjectFingerUp(1, UiScene::Screen({40, 0}));
  s.Frames(1);
  // The board hears enter (it is above the tile), the drag, and the tile is released when the drag begins.
  EXPECT_EQ(s.log, (Log{"enter Board", "down Tile", "begindrag Board", "up Tile", "drag Board", "enddrag Board", "exit Board"}));
}

TEST(EventSystem, EachFingerIsItsOwnPointer) {
  TwoTargets t;
  Input::InjectFingerDown(1, UiScene::Screen({-200, 0}));
  Input::InjectFingerDown(2, UiScene::Screen({200, 0}));
  t.Frames(1);
  // Finger 2 lifts first, and its up, click and exit must leave finger 1's press intact, so that
  // "Left" still gets its click a frame later.
  Input::InjectFingerUp(2, UiScene::Screen({200, 0}));
  t.Frames(1);
  Input::InjectFingerUp(1, UiScene::Screen({-200, 0}));
  t.Frames(1);
  EXPECT_EQ(t.log, (Log{"enter Left", "down Left", "enter Right", "down Right", "up Right", "click Right", "exit Right",
                        "up Left", "click Left", "exit Left"}));
}

TEST(EventSystem, HandlerThatDestroysItsObjectEndsTheGestureSafely) {
  UiScene s;
  Ref<SceneObject> popper = s.Element("Popper", {0, 0}, {200, 200});
  struct Pop : Component, IPointerDownHandler {
    // Destroys the pressed object from inside the event system's own call to it.
    void OnPointerDown(PointerEventData&) override { Destroy(&Owner()); }
  };
  popper->AddComponent<Pop>();
  s.Frames(1);
  Input::InjectFingerDown(1, UiScene::Screen({0, 0}));
  // The finger stays down through the second frame, when the pressed object is already gone.
  s.Frames(2);
  EXPECT_FALSE(popper);
  Input::InjectFingerUp(1, UiScene::Screen({0, 0}));
  s.Frames(1);
  EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());
}

TEST(Button, ClicksOnlyWhileItAndItsGroupsAreInteractable) {
  UiScene s;
  Ref<SceneObject> panel = s.Element("Panel", {0, 0}, {600, 600}, {}, false);
  Ref<SceneObject> button = s.Element("Button", {0, 0}, {200, 100}, panel);
  auto* b = button->AddComponent<Button>();
  int clicks = 0;
  b->OnClickAsObservable().Subscribe([&](const Unit&) { ++clicks; });
  // Press and release take a frame each, at the button's centre.
  auto tap = [&] {
    Input::InjectFingerDown(1, UiScene::Screen({0, 0}));
    s.Frames(1);
    Input::InjectFingerUp(1, UiScene::Screen({0, 0}));
    s.Frames(1);
  };
  tap();
  EXPECT_EQ(clicks, 1);
  auto* group = panel->AddComponent<CanvasGroup>();
  group->interactable = false;
  tap();
  EXPECT_EQ(clicks, 1);
  // The disabled look must show although the button's own flag is still true: the group above it
  // alone is enough.
  EXPECT_EQ(button->GetComponent<Image>()->StateTint(), b->disabledColor);
  group->interactable = true;
  // The two conditions swap, so this tap tests the button's own flag with the group allowing
  // clicks.
  b->interactable = false;
  tap();
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  tap();
  EXPECT_EQ(clicks, 2);
}

}  // namespace event_system_test
}  // namespace puddle
