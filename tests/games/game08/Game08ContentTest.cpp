// What game 8's code expects of its content: arrangements and slimes numbered from zero, a name for
// every slime, the states and triggers the views set, one clear timeline per arrangement that
// sends the jingle's signal, and the light that finds (a kinematic trigger) and cuts the dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/anim/AnimationLint.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/timeline/TimelineLint.hpp"
#include "games/game08/interactor/GameInteractor.hpp"
#include "games/game08/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game08 {
namespace {

// Each test loads the scene afresh and reads its content as placed. The constructor steps no
// frames itself, so no test here depends on play having gone on for some time.
class Game08ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game08ContentTest() {
    LoadScene("Game08");
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
  puddle::Ref<Interactor::GameInteractor> interactor;
};

TEST_F(Game08ContentTest, ArrangementsAndTheirSlimesAreNumberedFromZeroAndNamed) {
  // The next arrangement is the current index plus one, modulo the count, so with a single entry
  // the round would come back to the same one.
  ASSERT_GE(presenter->arrangementPatternList.size(), 2u);
  auto names = presenter->slimeNameRenderer->nameSetData;
  ASSERT_TRUE(names);
  for (size_t i = 0; i < presenter->arrangementPatternList.size(); ++i) {
    auto& pattern = presenter->arrangementPatternList[i];
    ASSERT_TRUE(pattern);
    // Other code looks up the current arrangement by using its index as a position in this list,
    // so a reordered list with old indices would pick the wrong slimes.
    EXPECT_EQ(pattern->Index(), static_cast<int>(i)) << "an arrangement's index is its place in the list";
    std::vector<int> indices;
    for (const auto& slime : pattern->SlimeList()) {
      indices.push_back(slime->Index());
      EXPECT_NO_THROW(names->GetSlimeName(slime->Type(), slime->Color())) << slime->Owner().Path();
      EXPECT_TRUE(names->GetSlimeNameAudioClip(slime->Type(), slime->Color())) << slime->Owner().Path();
      EXPECT_TRUE(slime->collider2D) << slime->Owner().Path();
      // Fatal, unlike the checks above it, because the animator is dereferenced next.
      ASSERT_TRUE(slime->animator);
      const auto& def = *slime->animator->Controller()->Definition();
      for (const auto& problem : puddle::LintController(def, slime->animator->Owner())) ADD_FAILURE() << problem;
      // The lookups give a position, negative when the name is absent, so zero is a valid answer.
      EXPECT_GE(def.FindParameter(View::Game::Slime::AnimatorParameter::Found), 0);
      EXPECT_GE(def.FindState(0, "Found"), 0);
    }
    // Without this an arrangement with no slimes would pass, as the numbering loop below would
    // have nothing to compare.
    ASSERT_GE(indices.size(), 1u);
    // Sorting lets slimes stand in any order in the scene while gaps and duplicates still show: 2,
    // 0, 1 passes, but 0, 1, 1 fails at k = 2 and 1, 2 fails at k = 0.
    std::sort(indices.begin(), indices.end());
    for (int k = 0; k < static_cast<int>(indices.size()); ++k)
      EXPECT_EQ(indices[static_cast<size_t>(k)], k) << "arrangement " << i;
  }
}

TEST_F(Game08ContentTest, TheNameLabelHasItsTriggersAndText) {
  auto& label = *presenter->slimeNameRenderer;
  ASSERT_TRUE(label.textName);
  ASSERT_TRUE(label.animator);
  const auto& def = *label.animator->Controller()->Definition();
  for (const auto& problem : puddle::LintController(def, label.animator->Owner())) ADD_FAILURE() << problem;
  for (const char* name : {"Present", "Dismiss"}) {
    EXPECT_GE(def.FindParameter(name), 0) << name;
    EXPECT_GE(def.FindState(0, name), 0) << name;
  }
}

// The rules wait for the end of every timeline and, after a clear, for the jingle its signal starts.
TEST_F(Game08ContentTest, EveryArrangementHasAClearTimelineThatSignalsTheJingle) {
  // Only the counts are compared here; which timeline belongs to which arrangement is not checked.
  ASSERT_EQ(presenter->timelineClearList.size(), presenter->arrangementPatternList.size());
  ASSERT_TRUE(presenter->findOutAllSignalReceiver);
  EXPECT_NO_THROW(presenter->FindOutAllSignalDidReceiveAsObservable());
  EXPECT_TRUE(interactor->audioClipFindOutAll);
  // A copy, so that adding the presenting timeline leaves the presenter's own list of clears
  // untouched.
  std::vector<puddle::Ref<puddle::PlayableDirector>> players = presenter->timelineClearList;
  players.push_back(presenter->timelinePresent);
  for (const auto& player : players) {
    ASSERT_TRUE(player);
    // With this mode playback ends at the timeline's duration; a looping one would never give the
    // end that is waited for.
    EXPECT_EQ(player->ExtrapolationMode(), puddle::DirectorWrapMode::None);
    auto asset = player->PlayableAsset();
    ASSERT_TRUE(asset);
    const auto& timeline = *asset->Definition();
    // Keyed by track name, so tracks must have distinct names to keep separate bindings. The lint
    // and the signal count both read this map.
    std::map<std::string, puddle::SceneObject*> bindings;
    for (const auto& track : timeline.tracks) bindings[track.name] = player->GetGenericBinding(track.name).Get();
    for (const auto& problem : puddle::LintTimeline(timeline, bindings)) ADD_FAILURE() << problem;
    // The presenting timeline shares the checks above but owes no jingle signal.
    if (player == presenter->timelinePresent) continue;
    // A marker counts only if it calls the jingle's method, lies strictly before the end and sits
    // on a track bound to the receiver's object. In a timeline of 4 seconds, a marker at 4.0 is
    // not counted.
    int signals = 0;
    for (const auto& track : timeline.tracks)
      for (const auto& marker : track.markers)
        if (marker.method == Presenter::GamePresenter::kFindOutAll && marker.time < timeline.duration &&
            bindings[track.name] == &presenter->findOutAllSignalReceiver->Owner())
          ++signals;
    EXPECT_EQ(signals, 1) << player->Owner().Path() << ": one jingle signal, sent to the receiver, before the end";
  }
}

TEST_F(Game08ContentTest, TheLightFindsWithAKinematicTriggerAndCutsTheDark) {
  auto& light = *presenter->lightMask;
  ASSERT_TRUE(light.findCollider && light.dragCollider);
  EXPECT_TRUE(light.findCollider->IsTrigger());
  auto body = light.findCollider->AttachedRigidbody();
  ASSERT_TRUE(body) << "a trigger meets the slimes' plain colliders only on a body";
  EXPECT_EQ(body->BodyType(), puddle::RigidbodyType2D::Kinematic);
  EXPECT_EQ(light.dragCollider->AttachedRigidbody(), body) << "the drag collider must not count itself";
  EXPECT_TRUE(light.Owner().GetComponent<puddle::SpriteMask>());
  // A renderer with this mask setting is drawn only where no mask covers it, so the mask on the
  // light's object opens the hole.
  int darkness = 0;
  for (auto* r : Engine().FindObjectsOfType<puddle::SpriteRenderer>())
    if (r->maskInteraction == puddle::SpriteMaskInteraction::VisibleOutsideMask) ++darkness;
  EXPECT_EQ(darkness, 1) << "one darkness, drawn outside the light";
}

}  // namespace
}  // namespace Quibblo::Game08
