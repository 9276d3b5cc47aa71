/*
 * Checks the reactive streams by pushing items into a source and comparing what subscribers
 * recorded. Subjects and properties are driven directly, and delivery happens within the call, so
 * results are read right after it. The operators share one table-driven test. Tests that involve
 * game time or components create an Engine first and step it by frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/rx/FrameStreams.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/rx/Subject.hpp"
#include "tests/engine/support/Recorder.hpp"

using namespace puddle;

TEST(Subject, ObserversAddedOrRemovedDuringAnEmission) {
  Subject<int> s;
  std::vector<std::string> seen;
  // Declared before the first subscription because that handler captures it by reference; it gets
  // its value below, before the first item is sent.
  Disposable second;
  Disposable first = s.Subscribe([&](int v) {
    seen.push_back("first " + std::to_string(v));
    if (v == 1) {
      second.Dispose();  // removed during the emission: hears nothing more
      // The returned handle is dropped, but that does not end the subscription: "late 2" still
      // arrives.
      s.Subscribe([&](int x) { seen.push_back("late " + std::to_string(x)); });  // hears the next item
    }
  });
  second = s.Subscribe([&](int v) { seen.push_back("second " + std::to_string(v)); });
  s.OnNext(1);
  s.OnNext(2);
  // For item 1 the first handler runs before the second, which is disposed before its turn and so
  // records nothing at all.
  EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(Subject, CompletedSubjectTellsLateSubscribers) {
  Subject<int> s;
  s.OnCompleted();
  bool completed = false;
  // The three arguments handle items, errors and completion. Completion is reported within
  // Subscribe, since the subject had already ended.
  s.AsObservable().Subscribe([](int) {}, nullptr, [&] { completed = true; });
  EXPECT_TRUE(completed);
}

TEST(ReplayAndAsync, ReplayBuffersAndSingleResults) {
  // With room for one item the buffer holds only 2 when the subscriber comes; 3 then arrives live.
  ReplaySubject<int> replay(1);
  replay.OnNext(1);
  replay.OnNext(2);
  std::vector<int> got;
  replay.Subscribe([&](int v) { got.push_back(v); });
  replay.OnNext(3);
  EXPECT_EQ(got, (std::vector<int>{2, 3}));

  // Holds back everything until completion and then gives only the last item, so 5 reaches nobody.
  // A subscriber that comes after completion gets the same 6.
  AsyncSubject<int> single;
  single.OnNext(5);
  single.OnNext(6);
  std::vector<int> early, late;
  single.Subscribe([&](int v) { early.push_back(v); });
  single.OnCompleted();
  single.Subscribe([&](int v) { late.push_back(v); });
  EXPECT_EQ(early, std::vector<int>{6});
  EXPECT_EQ(late, std::vector<int>{6});
}

TEST(ReactivePropertyTest, DeliversCurrentValueThenChangesOnly) {
  ReactiveProperty<int> p(3);
  std::vector<int> got;
  p.Subscribe([&](int v) { got.push_back(v); });
  // Equal to the current value, so nothing is sent. The forced call below sends 4 a second time
  // although it did not change.
  p.SetValue(3);
  p.SetValue(4);
  p.SetValueAndForceNotify(4);
  EXPECT_EQ(got, (std::vector<int>{3, 4, 4}));
}

TEST(ReactiveCollectionTest, AddAndReplaceEvents) {
  ReactiveCollection<std::string> c;
  std::vector<std::string> events;
  c.ObserveAdd().Subscribe(
      [&](const CollectionAddEvent<std::string>& e) { events.push_back("add " + std::to_string(e.Index) + " " + e.Value); });
  c.ObserveReplace().Subscribe(
      [&](const CollectionReplaceEvent<std::string>& e) { events.push_back("replace " + e.OldValue + ">" + e.NewValue); });
  c.Add("a");
  c.Add("b");
  c.Replace(0, "z");
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"add 0 a", "add 1 b", "replace a>z"}));
}

// One row of the table: the operator under test, the items sent and the items that must come out.
struct OperatorCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<Observable<int>(Observable<int>)> op;
  std::vector<int> input;
  std::vector<int> expected;
  // The source itself never completes in this test, so true means that the operator ended the
  // stream on its own, as Take(2) does after its second item.
  bool completes;
};
class Operators : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(Operators, TransformTheStream) {
  Subject<int> s;
  std::vector<int> got;
  bool completed = false;
  GetParam().op(s.AsObservable()).Subscribe([&](int v) { got.push_back(v); }, nullptr, [&] { completed = true; });
  // Items are sent even after the operator has completed. First gets 7 and 8, and the 8 must not
  // come through.
  for (int v : GetParam().input) s.OnNext(v);
  EXPECT_EQ(got, GetParam().expected);
  EXPECT_EQ(completed, GetParam().completes);
}

// Some rows pin down edges. TakeZero must complete without any item. SkipWhile stops testing once
// 3 has passed, so the later 1 comes through. DistinctUntilChanged compares only with the item
// before, so 1, 1, 2, 2, 1 gives 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Operators,
    ::testing::Values(
        OperatorCase{
            "Where", [](Observable<int> o) { return o.Where([](int v) { return v % 2 == 0; }); }, {1, 2, 3, 4}, {2, 4}, false},
        OperatorCase{"Select", [](Observable<int> o) { return o.Select([](int v) { return v * 10; }); }, {1, 2}, {10, 20}, false},
        OperatorCase{"FirstCompletes", [](Observable<int> o) { return o.First(); }, {7, 8}, {7}, true},
        OperatorCase{"TakeTwo", [](Observable<int> o) { return o.Take(2); }, {1, 2, 3}, {1, 2}, true},
        OperatorCase{"TakeZero", [](Observable<int> o) { return o.Take(0); }, {1}, {}, true},
        OperatorCase{"Skip", [](Observable<int> o) { return o.Skip(2); }, {1, 2, 3, 4}, {3, 4}, false},
        OperatorCase{"SkipWhileStopsSkippingOnce",
                     [](Observable<int> o) { return o.SkipWhile([](int v) { return v < 3; }); },
                     {1, 3, 1},
                     {3, 1},
                     false},
        OperatorCase{"DistinctUntilChanged",
                     [](Observable<int> o) { return o.DistinctUntilChanged(); },
                     {1, 1, 2, 2, 1},
                     {1, 2, 1},
                     false},
        OperatorCase{
            "PairwiseDifferences",
            [](Observable<int> o) { return o.Pairwise().Select([](const Pair<int>& p) { return p.Current - p.Previous; }); },
            {1, 4, 9},
            {3, 5},
            false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(OperatorsMore, TakeOfAPropertyCompletesDuringSubscribe) {
  ReactiveProperty<int> p(1);
  int calls = 0;
  // The property sends its current value during Subscribe, so First completes before the handle d
  // has even been returned. The subscription to the property must be released all the same.
  Disposable d = p.AsObservable().First().Subscribe([&](int) { ++calls; });
  p.SetValue(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(p.HasObservers());  // the upstream subscription was let go
}

TEST(OperatorsMore, MergeTakeUntilAndDisposal) {
  Subject<int> a, b, stop;
  std::vector<int> got;
  Disposable d = a.AsObservable().Merge(b).TakeUntil(stop.AsObservable()).Subscribe([&](int v) { got.push_back(v); });
  a.OnNext(1);
  b.OnNext(2);
  // Any item from stop ends the merged stream and releases both sources; the value 0 does not
  // matter.
  stop.OnNext(0);
  a.OnNext(3);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  EXPECT_FALSE(a.HasObservers());
  EXPECT_FALSE(b.HasObservers());
}

TEST(OperatorsMore, ThrottleFirstDropsItemsWithinTheWindowOfGameTime) {
  Engine engine;
  Subject<int> taps;
  std::vector<int> got;
  taps.AsObservable().ThrottleFirst(1.0).Subscribe([&](int v) { got.push_back(v); });
  taps.OnNext(1);
  engine.StepFrames(30);  // 0.5 s
  taps.OnNext(2);         // dropped
  engine.StepFrames(30);  // 1.0 s after the first
  // Sixty frames after item 1 the window of 1 s is over, and item 3 passes.
  taps.OnNext(3);
  EXPECT_EQ(got, (std::vector<int>{1, 3}));
}

TEST(FrameStreamsTest, TimersAndComponentStreams) {
  Engine engine;
  engine.CreateScene("T");
  int timer = 0, frameTimer = 0, updates = 0, destroyed = 0;
  Observables::Timer(0.5).Subscribe([&](Unit) { ++timer; });
  Observables::TimerFrame(3).Subscribe([&](Unit) { ++frameTimer; });
  auto o = SceneObject::Create("A");
  Ref<Component> c = o->AddComponent<puddle::testing::Recorder>();
  UpdateAsObservable(c).Subscribe([&](Unit) { ++updates; });
  OnDestroyAsObservable(c).Subscribe([&](Unit) { ++destroyed; });
  // Three frames are 0.05 s: enough for the frame timer, not for the one of 0.5 s. The 27 after
  // them make 30 frames, which is 0.5 s.
  engine.StepFrames(3);
  EXPECT_EQ(frameTimer, 1);
  EXPECT_EQ(timer, 0);
  engine.StepFrames(27);
  EXPECT_EQ(timer, 1);
  EXPECT_EQ(updates, 30);
  // Destruction is deferred to the end of the frame, so the component gets one more update in the
  // first of the five frames: 30 + 1 = 31.
  Destroy(o);
  engine.StepFrames(5);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(updates, 31);  // the frame of the destruction still counted
}

TEST(MessageBrokerTest, PublishAndReceiveByType) {
  struct Ping {
    int n;
  };
  MessageBroker broker;
  int sum = 0;
  // Subscribers are told apart by message type, so the int 3 adds nothing: 2 + 5 = 7.
  broker.Receive<Ping>().Subscribe([&](const Ping& p) { sum += p.n; });
  broker.Publish(Ping{2});
  broker.Publish(3);  // another type: nobody listens
  broker.Publish(Ping{5});
  EXPECT_EQ(sum, 7);
}

TEST(DisposableTest, AddToComponentEndsWithIt) {
  Engine engine;
  engine.CreateScene("T");
  Subject<int> s;
  int got = 0;
  auto o = SceneObject::Create("A");
  auto* c = o->AddComponent<puddle::testing::Recorder>();
  s.Subscribe([&](int v) { got += v; }).AddTo(*c);
  s.OnNext(1);
  Destroy(o);
  // Destroy takes effect only once a frame is stepped; after that the subscription is gone and the
  // 10 is not added.
  engine.StepFrames(1);
  s.OnNext(10);
  EXPECT_EQ(got, 1);

  CompositeDisposable group;
  s.Subscribe([&](int v) { got += v; }).AddTo(group);
  // Ends the subscriptions held by the group, so the 100 is not added.
  group.Clear();
  s.OnNext(100);
  EXPECT_EQ(got, 1);
  group.Dispose();
  auto d = s.Subscribe([&](int v) { got += v; });
  d.AddTo(group);  // a disposed group disposes newcomers at once
  s.OnNext(1000);
  EXPECT_EQ(got, 1);
}
