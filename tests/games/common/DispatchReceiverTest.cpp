/*
 * Checks how named dispatches travel from timeline markers, animation events and direct calls to
 * subscribers of a receiver. The receiver answers only the names given to SetDispatches, and each
 * name has a stream that carries nothing or one typed argument. The same list decides what the
 * content lint accepts, what an error message tells the caller and which streams survive a
 * renaming. The last test leaves the fixture and loads the list from scene files, where a bad name
 * must fail the load.
 */
#include "games/common/DispatchReceiver.hpp"

#include <gtest/gtest.h>

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationLint.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/timeline/TimelineLint.hpp"
#include "games/common/CommonTypes.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"
#include "tests/engine/support/TempDir.hpp"

namespace Quibblo::Common {
namespace {

using puddle::Ref;
using puddle::SceneObject;

// The order matters: values count from 0, so the integer 3 in the animation event below arrives as
// Square.
enum class Shape { Base, Liquid, Spine, Square };

class DispatchReceiverTest : public puddle::animtest::SceneTest {
 protected:
  DispatchReceiverTest() {
    RegisterCommonTypes();
    receiverObject = SceneObject::Create("Slime");
    receiver = receiverObject->AddComponent<DispatchReceiver>();
    receiver->SetDispatches({"DispatchFindOutAll", "DispatchShapeEnd", "DispatchWord"});
  }

  Ref<SceneObject> receiverObject;
  Ref<DispatchReceiver> receiver;
};

TEST_F(DispatchReceiverTest, TimelineSignalsAndAnimationEventsArriveByNameWithTheirArguments) {
  int foundAll = 0;
  std::vector<Shape> shapes;
  std::vector<std::string> words;
  // Subscribing needs only the const interface; sending and renaming go through the component
  // itself.
  const IDispatchReceiver& view = *receiver;
  puddle::CompositeDisposable subscriptions;
  subscriptions.Add(view.DidReceiveAsObservable("DispatchFindOutAll").Subscribe([&](puddle::Unit) { ++foundAll; }));
  subscriptions.Add(view.DidReceiveAsObservable<Shape>("DispatchShapeEnd").Subscribe([&](Shape s) { shapes.push_back(s); }));
  subscriptions.Add(
      view.DidReceiveAsObservable<std::string>("DispatchWord").Subscribe([&](const std::string& w) { words.push_back(w); }));

  // The first marker has no argument and reaches the Unit stream; the second carries a string and
  // reaches the string stream.
  auto timeline = assets.Timeline("Clear", R"({"duration": 1, "tracks": [
    {"type": "signal", "name": "Receiver", "markers": [
      {"time": 0.25, "method": "DispatchFindOutAll"}, {"time": 0.5, "method": "DispatchWord", "stringParameter": "あ"}]}]})");
  auto stage = SceneObject::Create("Stage");
  auto* director = stage->AddComponent<puddle::PlayableDirector>();
  // The key must equal the track's name, since that is how the signal track finds the object it
  // calls.
  director->SetGenericBinding("Receiver", receiverObject);
  director->Play(timeline, puddle::DirectorWrapMode::None);
  // The event sits exactly at the clip's end, so this also checks that the last moment of a clip
  // is not skipped.
  auto clip = assets.Clip("ToSquare", R"({"length": 0.5, "curves": [],
    "events": [{"time": 0.5, "function": "DispatchShapeEnd", "intParameter": 3}]})");
  auto* player = receiverObject->AddComponent<puddle::Animation>();
  player->SetClip(clip);
  player->Play();
  // Six quarter-second frames are 1.5 seconds, past both the one-second timeline and the
  // half-second clip.
  Frames(6);
  EXPECT_EQ(foundAll, 1);
  EXPECT_EQ(shapes, std::vector<Shape>{Shape::Square});
  EXPECT_EQ(words, std::vector<std::string>{"あ"});
  EXPECT_EQ(WarningsMentioning("reaches no bound method"), 0);
  // The callbacks hold references to locals of this test while the receiver belongs to the
  // fixture, so they are detached before the locals go.
  subscriptions.Dispose();
}

TEST_F(DispatchReceiverTest, ListedNamesCountAsBoundForTheContentLint) {
  EXPECT_TRUE(puddle::SomeComponentBinds(*receiverObject, "DispatchFindOutAll"));
  EXPECT_FALSE(puddle::SomeComponentBinds(*receiverObject, "DispatchFindOutSome"));
  auto timeline = assets.Timeline("Typo", R"({"duration": 1, "tracks": [
    {"type": "signal", "name": "Receiver", "markers": [
      {"time": 0.5, "method": "DispatchFindOutAll"}, {"time": 0.75, "method": "DispatchFindOutSome"}]}]})");
  // The track name is mapped to an object for the lint. One of the two markers is listed on it, so
  // exactly one problem must remain.
  auto problems = puddle::LintTimeline(*timeline->Definition(), {{"Receiver", receiverObject.Get()}});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("DispatchFindOutSome"), std::string::npos) << problems[0];
}

TEST_F(DispatchReceiverTest, CodeAskingForAnUnlistedNameIsToldWhatTheSceneLists) {
  // Both directions are tried, subscribing and sending, as each has to refuse an unlisted name by
  // itself.
  for (const std::function<void()>& ask :
       std::vector<std::function<void()>>{[&] { (void)receiver->DidReceiveAsObservable("DispatchFindOutSome"); },
                                          [&] { receiver->Dispatch("DispatchFindOutSome"); }}) {
    try {
      ask();
      ADD_FAILURE() << "an unlisted name was accepted";
    } catch (const puddle::InvalidOperationException& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("DispatchFindOutSome"), std::string::npos) << message;
      // The message gives the listed names in the order they were set, joined by a comma and a
      // space.
      EXPECT_NE(message.find("DispatchFindOutAll, DispatchShapeEnd, DispatchWord"), std::string::npos) << message;
    }
  }
}

TEST_F(DispatchReceiverTest, RenamingKeepsTheSubscribersOfNamesThatStayAndDestructionEndsTheStreams) {
  int heard = 0;
  bool completed = false;
  auto subscription = receiver->DidReceiveAsObservable("DispatchFindOutAll")
                          .Subscribe([&](puddle::Unit) { ++heard; }, [](std::exception_ptr) {}, [&] { completed = true; });
  // The new list replaces the old one: the first name stays and keeps its subscriber, while
  // DispatchWord is no longer answered.
  receiver->SetDispatches({"DispatchFindOutAll", "DispatchPresent"});
  receiver->Dispatch("DispatchFindOutAll");
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(receiver->AnswersMethod("DispatchWord"));
  puddle::Destroy(receiverObject);
  // The destruction gets one frame to run before the completion callback is checked.
  Frames(1);
  EXPECT_TRUE(completed);
}

TEST(DispatchReceiverDocument, ScenesListTheNamesAndBadNamesAreErrorsOfTheField) {
  puddle::Engine engine;
  RegisterCommonTypes();
  puddle::testing::TempDir dir;
  struct Case {
    const char* name;
    // Raw JSON text, pasted into the scene file as the value of the field.
    const char* dispatches;
    const char* error;  // a part of the load error, or null when the scene loads
  };
  const Case cases[] = {
      {"good names", R"(["DispatchFindOutAll", "DispatchPresent"])", nullptr},
      {"no prefix", R"(["FindOutAll"])", "\"FindOutAll\" is no Dispatch"},
      {"the prefix alone", R"(["Dispatch"])", "\"Dispatch\" is no Dispatch"},
      {"listed twice", R"(["DispatchPresent", "DispatchPresent"])", "listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    puddle::Catalog scenes;
    // The pointer difference is the case's index, so the files are Receiver0 to Receiver3 and do
    // not overwrite each other in the shared folder.
    const std::string name = std::string("Receiver") + std::to_string(&c - cases);
    dir.Write(name + ".scene.json", std::string(R"({"objects": [{"name": "Light", "components": [
        {"type": "Quibblo.Common.DispatchReceiver", "fields": {"dispatches": )") +
                                        c.dispatches + "}}]}]}");
    scenes.AddRoot(dir.Path());
    std::string error;
    try {
      puddle::Scene& scene = scenes.LoadScene(name, puddle::LoadSceneMode::Single);
      // Both the good list and the doubled one hold this name; for a bad case the load should
      // throw before this line.
      EXPECT_TRUE(scene.Find("Light")->GetComponent<DispatchReceiver>()->AnswersMethod("DispatchPresent"));
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (c.error == nullptr) {
      EXPECT_EQ(error, "");
    } else {
      // A bad list that loaded would leave the error empty, so this search fails then too. The
      // message must also name the field, so that the entry can be found in the scene.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find("dispatches"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace Quibblo::Common
