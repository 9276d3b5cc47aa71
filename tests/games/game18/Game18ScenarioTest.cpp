// Game 18 as the child plays it: the real scene, headless, with taps on the slimes.
#include <gtest/gtest.h>

#include "engine/content/Document.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/FrameStreams.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game18/interactor/GameInteractor.hpp"
#include "games/game18/presenter/GamePresenter.hpp"
#include "games/game18/view/game/SlimeArea.hpp"
#include "games/game18/view/game/SlimeNormal.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game18 {
namespace {

using Common::Slime::SlimeColor;
using Model::SlimeAreaType;
using Model::SlimeStatus;
using puddle::Ref;
using View::Game::SlimeArea;
using View::Game::SlimeNormal;

class Game18ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  // Loads the real scene; `colours` replaces the scene's colour list when given.
  void Open(std::vector<SlimeColor> colours = {}) {
    puddle::Input::SetMultiTouchEnabled(true);
    if (!colours.empty()) {
      puddle::Json doc = Catalog().DocumentOf("Game18");
      for (auto& object : doc["objects"])
        if (object["name"] == "Interactor") {
          puddle::Json list = puddle::Json::array();
          for (SlimeColor c : colours) list.push_back(std::string(puddle::EnumName(c)));
          object["components"][0]["fields"]["enabledSlimeColorList"] = list;
        }
      LoadSceneFrom("Game18", doc);
    } else {
      LoadScene("Game18");
    }
    Frames(2);
    interactor = &The<Interactor::GameInteractor>();
    presenter = &The<Presenter::GamePresenter>();
    for (const auto& area : presenter->slimeAreaList)
      if (area->AreaType() == SlimeAreaType::Play) play = area;
  }
  Ref<SlimeNormal> Slime(int index) const {
    for (const auto& s : play->slimeNormalList)
      if (s->Index() == index) return s;
    return {};
  }
  SlimeStatus StatusOf(int index) const { return interactor->SlimeStatusList()[index]; }
  std::string StateOf(int index) const { return Slime(index)->animator->GetCurrentAnimatorStateInfo(0).name; }
  int Count() const { return static_cast<int>(play->slimeNormalList.size()); }
  SlimeColor PlayColour() const { return play->slimeColorRendererList.front()->Color(); }
  // Taps every slime in index order, each after the previous one has landed, then waits for the
  // next group to be ready (`CurrentPatternIndex` moves on).
  void PlayOneGroup() {
    const int before = interactor->CurrentPatternIndex();
    for (int i = 0; i < Count(); ++i) {
      Tap(Slime(i)->OwnerRef());
      for (int f = 0; f < 300 && StatusOf(i) != SlimeStatus::fallen; ++f) Frames(1);
      ASSERT_EQ(StatusOf(i), SlimeStatus::fallen) << "slime " << i;
    }
    for (int f = 0; f < 600 && interactor->CurrentPatternIndex() == before; ++f) Frames(1);
    for (int f = 0; f < 600 && StatusOf(0) != SlimeStatus::waiting; ++f) Frames(1);
    Frames(2);
  }

  // Where the slime's drawing is: the box around every sprite it shows.
  puddle::Rect DrawingOf(int index) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (puddle::SpriteRenderer* r : Slime(index)->Owner().GetComponentsInChildren<puddle::SpriteRenderer>()) {
      if (!r->IsActiveAndEnabled() || !r->sprite) continue;
      const puddle::Rect b = r->WorldBounds();
      x0 = std::min(x0, b.XMin()), y0 = std::min(y0, b.YMin()), x1 = std::max(x1, b.XMax()), y1 = std::max(y1, b.YMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  Ref<Interactor::GameInteractor> interactor;
  Ref<Presenter::GamePresenter> presenter;
  Ref<SlimeArea> play;
};

// The drop's animation says when the slime starts to fall and when it hits the ground; the slime
// plays its whistle and its thud at those moments.
TEST_F(Game18ScenarioTest, ADropWhistlesAsItStartsFallingAndThudsWhereItLands) {
  Open();
  auto slime = Slime(2);
  ASSERT_TRUE(slime->motionEventReceiver);
  EXPECT_TRUE(slime->audioClipFall);
  EXPECT_TRUE(slime->audioClipLand);
  struct Heard {
    const char* what;
    float y;  // where the drawing was
  };
  std::vector<Heard> heard;
  auto visual = slime->animator->OwnerRef();
  auto fall =
      slime->motionEventReceiver->DidReceiveAsObservable(SlimeNormal::MotionEvent::Fall).Subscribe([&](const puddle::Unit&) {
        heard.push_back({"fall", visual->Position().y});
      });
  auto land =
      slime->motionEventReceiver->DidReceiveAsObservable(SlimeNormal::MotionEvent::Land).Subscribe([&](const puddle::Unit&) {
        heard.push_back({"land", visual->Position().y});
      });
  Tap(slime->OwnerRef());
  float lowest = 1e9f;
  bool silentBeforeTheFall = true, playingAfterEach = true;
  size_t seen = 0;
  for (int f = 0; f < 200 && StatusOf(2) != SlimeStatus::fallen; ++f) {
    const bool wasPlaying = slime->audioSource->IsPlaying();
    Frames(1);
    if (heard.size() > seen) {
      if (seen == 0 && wasPlaying) silentBeforeTheFall = false;  // the tap's pop is over by then
      seen = heard.size();
      Frames(1);  // what a source plays is read back after the frame's audio submission
      playingAfterEach = playingAfterEach && slime->audioSource->IsPlaying();
    }
    lowest = std::min(lowest, visual->Position().y);
  }
  fall.Dispose();
  land.Dispose();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_STREQ(heard[0].what, "fall");
  EXPECT_STREQ(heard[1].what, "land");
  const float start = interactor->fallStartPositionList[0].y;
  EXPECT_NEAR(heard[0].y, start, 0.6f);   // the drop is just beginning at its start point
  EXPECT_NEAR(heard[1].y, lowest, 0.3f);  // and it lands at the lowest point of the drop
  EXPECT_LT(lowest, start - 10);
  EXPECT_TRUE(silentBeforeTheFall);
  EXPECT_TRUE(playingAfterEach);
}

// The landed row fits the screen, and no slime touches its neighbours while it lands (squashed
// flat for a moment) or after; on the reference screen, a tall phone and a wide tablet.
TEST_F(Game18ScenarioTest, LandedSlimesStandApartAndOnScreen) {
  for (auto [w, h] : {std::pair{1278, 2048}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    puddle::Screen::SetSize(w, h);
    Open();
    const float landingRow = interactor->fallStartPositionList[0].y - 10;
    int touching = 0;
    for (int i = 0; i < Count(); ++i) {
      Tap(Slime(i)->OwnerRef());
      for (int f = 0; f < 300 && StatusOf(i) != SlimeStatus::fallen; ++f) {
        Frames(1);
        std::vector<puddle::Rect> row;
        for (int j = 0; j <= i; ++j)
          if (DrawingOf(j).Center().y < landingRow) row.push_back(DrawingOf(j));
        std::sort(row.begin(), row.end(), [](const puddle::Rect& a, const puddle::Rect& b) { return a.x < b.x; });
        for (size_t k = 1; k < row.size(); ++k) touching += row[k - 1].XMax() >= row[k].XMin();
      }
    }
    ASSERT_EQ(StatusOf(Count() - 1), SlimeStatus::fallen);
    EXPECT_EQ(touching, 0) << "frames in which two landed slimes touched";
    const puddle::Camera& camera = *puddle::Camera::Main();
    const float left = camera.ViewportToWorldPoint({0, 0, 0}).x, right = camera.ViewportToWorldPoint({1, 1, 0}).x;
    for (int i = 0; i < Count(); ++i) {
      EXPECT_GE(DrawingOf(i).XMin(), left) << i;
      EXPECT_LE(DrawingOf(i).XMax(), right) << i;
    }
  }
}

}  // namespace
}  // namespace Quibblo::Game18
