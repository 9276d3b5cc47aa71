/*
 * Runs scene loads through SceneLoader on a headless engine, stepping the frames by hand, and
 * checks the curtain's part in them: it closes, the store is saved, the new scene wakes and the
 * curtain goes inactive again. A probe in each scene reads the store's file on waking, which turns
 * the order of save and scene swap into text that a test can inspect. The custom curtain and the
 * framework's state can outlive a test, so the fixture clears them at its end.
 */
#include "trellin/UI/ThickCurtainPanel.hpp"

#include "tests/trellin/TrellinTestSupport.hpp"
#include "tests/trellin/UI/UiContentFixture.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/SceneLoader.hpp"
#include "trellin/Core/TrellinException.hpp"
#include "trellin/UI/Internal/SkipButton/ShownStates.hpp"
#include "trellin/UI/Internal/ThickCurtain/Character.hpp"

namespace Quibblo::Trellin::UI {
namespace {

namespace fs = std::filesystem;
using Internal::SkipButton::ShownStates;

// Remembers, when its scene wakes, what the store's file said at that moment.
class StoreFileProbe : public puddle::Component {
 public:
  static void Bind(puddle::Binder<StoreFileProbe>&) {}
  // Static because the scene creates the probe, and a test can read the result without looking for
  // the instance. The fixture clears both values before each test.
  static inline std::string seenText;
  static inline int awakened = 0;

 protected:
  void Awake() override {
    ++awakened;
    auto store = PersistentData::Current();
    seenText = store ? trellin_test::ReadText(store->FilePath()) : "";
  }
};

class ThickCurtainTest : public testing::UiContentFixture {
 protected:
  ThickCurtainTest() {
    // The registry is shared by the whole process, so the flag limits registration to the first
    // test that runs.
    static bool registered = false;
    if (!registered) {
      registered = true;
      RegisterTrellinTypes();
      puddle::TypeRegistry::Instance().RegisterComponent<StoreFileProbe>("test.StoreFileProbe");
    }
    trellin_test::ResetFrameworkState();
    scratch = trellin_test::MakeScratchFolder("curtain");
    // The store's data goes under the scratch folder, which the destructor deletes, so no saved
    // file reaches the next test.
    PersistentData::SetPersistentDataPath(scratch / "data");
    AddScene("A");
    AddScene("B");
    StoreFileProbe::seenText.clear();
    StoreFileProbe::awakened = 0;
  }
  ~ThickCurtainTest() override {
    // This body runs before the base fixture destroys its engine, so the custom curtain is let go
    // while the engine still exists.
    ThickCurtainPanel::SetCustomInstance(nullptr);
    trellin_test::ResetFrameworkState();
    // The error_code overload reports a failed deletion instead of throwing, and an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  void AddScene(const std::string& name) {
    fs::path file = scratch / "scenes" / (name + ".scene.json");
    trellin_test::WriteText(
        file, R"({"name": ")" + name + R"(", "objects": [{"name": "Probe", "components": [{"type": "test.StoreFileProbe"}]}]})");
    catalog.AddFile(file);
  }
  template <class T>
  void RunUntilDone(const puddle::Task<T>& task, int maxFrames = 240) {
    for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
  }
  // A curtain that has finished its work is inactive, so the search has to include inactive
  // objects to count it.
  int CurtainCount() { return static_cast<int>(engine.FindObjectsOfType<ThickCurtainPanel>(/*includeInactive=*/true).size()); }

  fs::path scratch;
};

TEST_F(ThickCurtainTest, ALoadClosesTheCurtainSavesTheStoreSwapsTheSceneAndOpensAgain) {
  PersistentData::InitializeInstance();
  auto store = PersistentData::Current();
  ShownStates states;
  states.Set("intro", true);
  store->Set<ShownStates>(states);
  // With no file at the start, any text the probe finds must have been written during the load.
  ASSERT_FALSE(fs::exists(store->FilePath()));
  EventPreventer::Prevent();

  auto load = SceneLoader::LoadAsync("B");
  Frames(2);
  auto curtain = ThickCurtainPanel::DefaultInstance();
  ASSERT_TRUE(curtain);
  EXPECT_TRUE(curtain->Owner().ActiveInHierarchy());
  EXPECT_EQ(StoreFileProbe::awakened, 0);  // the scene waits behind the closing curtain
  RunUntilDone(load);
  // The lambda runs only if the assertion fails, and turns the exception held by the task into the
  // failure message.
  ASSERT_TRUE(load.IsCompletedSuccessfully()) << [&] {
    try {
      load.GetResult();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  }();

  EXPECT_EQ(StoreFileProbe::awakened, 1);
  // The file was written before the new scene woke up.
  EXPECT_NE(StoreFileProbe::seenText.find("Quibblo.Trellin.UI.Internal.SkipButton.ShownStates, Quibblo.Trellin, "
                                          "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
            std::string::npos)
      << StoreFileProbe::seenText;
  EXPECT_EQ(load.GetResult()->Name(), "B");
  // The request made before the load is gone: success ends with a count of 0, while a failed load
  // leaves it at 1.
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 0);
  EXPECT_FALSE(curtain->Owner().ActiveSelf());  // active only while it works
  EXPECT_EQ(SceneLoader::LoadedSceneInstances().count("B"), 1u);
}

TEST_F(ThickCurtainTest, TheLayoutIsInstantiatedOnceAndSurvivesSceneLoads) {
  // A comes twice, so the third load also shows that going back to an earlier scene makes no
  // second curtain.
  for (const char* name : {"A", "B", "A"}) {
    auto load = SceneLoader::LoadAsync(name);
    RunUntilDone(load);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(CurtainCount(), 1);
  }
  // Living in the persistent scene is what keeps the panel from being unloaded with the scene it
  // covers.
  EXPECT_EQ(ThickCurtainPanel::DefaultInstance()->Owner().GetScene(), &engine.PersistentScene());
}

TEST_F(ThickCurtainTest, WithoutAStoreTheSaveIsSkippedAndTheLoadCreatesOne) {
  ASSERT_EQ(PersistentData::Current(), nullptr);
  auto load = SceneLoader::LoadAsync("A");
  RunUntilDone(load);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  ASSERT_NE(PersistentData::Current(), nullptr);
  EXPECT_FALSE(fs::exists(PersistentData::Current()->FilePath()));  // nothing to save yet
}

TEST_F(ThickCurtainTest, ACustomCurtainWinsAndIsDestroyedOnlyAfterItsLastUse) {
  // This load brings the default curtain into being, so the custom one has a rival to win against.
  auto first = SceneLoader::LoadAsync("A");
  RunUntilDone(first);
  ASSERT_TRUE(ThickCurtainPanel::DefaultInstance());

  auto custom = catalog.Instantiate(ThickCurtainPanel::Address);
  puddle::Ref<ThickCurtainPanel> customPanel(custom->GetComponent<ThickCurtainPanel>());
  ThickCurtainPanel::SetCustomInstance(puddle::Ref<IThickCurtain>(customPanel.Get()));
  auto got = ThickCurtainPanel::LoadAsync();
  // The custom panel already exists, so the task is complete without a single frame.
  ASSERT_TRUE(got.IsCompletedSuccessfully());
  EXPECT_EQ(dynamic_cast<ThickCurtainPanel*>(got.GetResult().Get()), customPanel.Get());

  auto load = SceneLoader::LoadAsync("B");
  Frames(3);
  EXPECT_TRUE(customPanel->Owner().ActiveInHierarchy());
  // Unsetting must not destroy a panel that a running load still uses; its destruction waits until
  // it is deactivated. A Ref tests false once its object is gone, which is how customPanel tells
  // the two states apart below.
  ThickCurtainPanel::UnsetCustomInstance();  // while it is still in use
  Frames(3);
  EXPECT_TRUE(customPanel);
  RunUntilDone(load);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  // Two more frames leave room for a destruction that does not take effect at once.
  Frames(2);
  EXPECT_FALSE(customPanel);  // gone once it had been deactivated
  EXPECT_TRUE(ThickCurtainPanel::DefaultInstance());
}

TEST_F(ThickCurtainTest, AFailedLoadLeavesTheCurtainShownAndThePreventionAsItWas) {
  // Starting from one request makes a wrong release visible: the count would drop to 0 on failure.
  EventPreventer::Prevent();
  auto load = SceneLoader::LoadAsync("NoSuchScene");
  RunUntilDone(load);
  EXPECT_TRUE(load.IsFaulted());
  EXPECT_THROW(load.GetResult(), TrellinException);
  EXPECT_TRUE(ThickCurtainPanel::DefaultInstance()->Owner().ActiveSelf());
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 1);
}

TEST_F(ThickCurtainTest, TheCharacterJumpsWhenTappedWhileTheCurtainShows) {
  MakeCanvasScene();  // the event system that delivers the tap
  auto curtain = ThickCurtainPanel::LoadAsync();
  ASSERT_TRUE(curtain.IsCompletedSuccessfully());
  auto panel = ThickCurtainPanel::DefaultInstance();
  auto present = panel->PresentAsync({});
  // The presentation runs to its end first. PointOf is then taken from the panel as it stands, and
  // the finger goes down in the next frame.
  RunUntilDone(present);
  auto* character = panel->Owner().GetComponentInChildren<Internal::ThickCurtain::Character>();
  ASSERT_NE(character, nullptr);
  auto* animator = character->Owner().GetComponent<puddle::Animator>();
  TapAt(PointOf(character->OwnerRef()));
  // TapAt has stepped two frames, one for the finger going down and one for lifting, and the
  // animator must be in its Jump state by then.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Jump");
}

}  // namespace
}  // namespace Quibblo::Trellin::UI
