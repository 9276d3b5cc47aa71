/*
 * Checks how hand-made SDL mouse, finger, key, focus and quit events turn into the engine's Input
 * state, and which addresses IsOpenableUrl accepts. The fixture tests pass events to one
 * translator through Send; the touch tests then call Frame, which runs Input::ProcessFrame and
 * returns the touches as pairs of id and phase. Events sent between two frames show up together in
 * the next one. Input is shared by the whole program, so the fixture resets it before and after
 * each test.
 */
#include "engine/platform/sdl/SdlEventTranslator.hpp"

#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlPlatform.hpp"

namespace puddle {
namespace sdl_event_translator_test {

// Window of 500 × 1000 points shown at 1000 × 2000 pixels (a high-DPI display).
struct Translated : ::testing::Test {
  Translated() {
    Input::Reset();
    translator.SetGeometry({500, 1000}, {1000, 2000});
  }
  ~Translated() override {
    // One test turns this shared switch off; turning it on again here keeps later tests from
    // losing their second finger.
    Input::SetMultiTouchEnabled(true);
    Input::Reset();
  }
  void Send(SDL_Event e) { translator.Handle(e); }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the position must go into the member that matches the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y measured from the
  // top.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  std::vector<std::pair<int, TouchPhase>> Frame() {
    Input::ProcessFrame();
    std::vector<std::pair<int, TouchPhase>> out;
    for (const Touch& t : Input::Touches()) out.emplace_back(t.fingerId, t.phase);
    return out;
  }
  SdlEventTranslator translator;
};

using Phases = std::vector<std::pair<int, TouchPhase>>;

TEST_F(Translated, MouseIsOneFingerInScreenPixelsFromTheBottom) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 250));
  EXPECT_EQ(Frame(), (Phases{{0, TouchPhase::Began}}));
  // Two pixels a point make (100, 250) into (200, 500) from the top, and 2000 - 500 = 1500 from
  // the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, 1500}));
  EXPECT_EQ(Frame(), (Phases{{0, TouchPhase::Stationary}}));
  Send(Mouse(SDL_MOUSEMOTION, 110, 250));
  EXPECT_EQ(Frame(), (Phases{{0, TouchPhase::Moved}}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 0}));
  Send(Mouse(SDL_MOUSEBUTTONUP, 110, 260));
  EXPECT_EQ(Frame(), (Phases{{0, TouchPhase::Ended}}));
  // An ended touch is reported for one frame and is gone in the next.
  EXPECT_EQ(Frame(), Phases{});
  // Moving without a button pressed is no touch.
  Send(Mouse(SDL_MOUSEMOTION, 10, 10));
  EXPECT_EQ(Frame(), Phases{});
}

TEST_F(Translated, FingersGetSmallIdsAndLosingFocusCancelsThem) {
  Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 4242, 0.75f, 0.5f));
  EXPECT_EQ(Frame(), (Phases{{1, TouchPhase::Began}, {2, TouchPhase::Began}}));
  // GetTouch takes a place in the list, not a finger id: place 0 holds id 1 here, since id 0 is
  // the mouse's. The position is 0.25 × 1000 and (1 - 0.5) × 2000.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{250, 1000}));
  Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERMOTION, 4242, 0.7f, 0.5f));
  EXPECT_EQ(Frame(), (Phases{{1, TouchPhase::Ended}, {2, TouchPhase::Moved}}));
  Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.1f));  // reuses the free id 1
  // The reused id comes last, so the list is not sorted by id.
  EXPECT_EQ(Frame(), (Phases{{2, TouchPhase::Stationary}, {1, TouchPhase::Began}}));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  EXPECT_EQ(Frame(), (Phases{{2, TouchPhase::Canceled}, {1, TouchPhase::Canceled}}));
  EXPECT_EQ(translator.ActiveTouchCount(), 0);
}

TEST_F(Translated, MultiTouchOffKeepsOnlyTheFirstFinger) {
  Input::SetMultiTouchEnabled(false);
  Send(Finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f));
  EXPECT_EQ(Frame(), (Phases{{1, TouchPhase::Began}}));
  Send(Finger(SDL_FINGERDOWN, 6, 0.8f, 0.8f));
  EXPECT_EQ(Frame(), (Phases{{1, TouchPhase::Stationary}}));
  Send(Finger(SDL_FINGERUP, 5, 0.2f, 0.2f));
  EXPECT_EQ(Frame(), (Phases{{1, TouchPhase::Ended}}));
  // The second finger went down while the first was held; it never becomes the counted one.
  EXPECT_EQ(Frame(), Phases{});
}

TEST_F(Translated, KeysAndTheBackKeyAndQuit) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_AC_BACK;
  Send(key);
  Input::ProcessFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  key.type = SDL_KEYUP;
  Send(key);
  Input::ProcessFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_EQ(SdlEventTranslator::KeyFromSdl(SDLK_q), Key::Q);
  EXPECT_EQ(SdlEventTranslator::KeyFromSdl(SDLK_F5), Key::F5);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(translator.Handle(quit));
}

TEST(SdlPlatform, OnlyWebAndMailAddressesGoToTheBrowser) {
  for (const char* ok : {"https://example.com/faq", "HTTP://example.com", "mailto:help@example.com"})
    EXPECT_TRUE(IsOpenableUrl(ok)) << ok;
  // The address with a line break is refused although it begins with https.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "https://a.example/\nrm -rf", ""})
    EXPECT_FALSE(IsOpenableUrl(bad)) << bad;
}

}  // namespace sdl_event_translator_test
}  // namespace puddle
