/*
 * Drives scene loads and unloads through an engine and a catalog over scratch files, then checks
 * what they leave in process-wide state: the current store and registry, the map of loaded scenes,
 * the prevention count and the catalog's failure handler. A test starts the work as a task, steps
 * frames until the task completes, and only then reads its result, error or cancelled state. The
 * base fixture clears the shared state around each test, so a test can count on an empty map and
 * on having no current store at its start.
 */
#include "trellin/Core/SceneLoader.hpp"

#include <gtest/gtest.h>

#include "../TestRecords.hpp"
#include "../TrellinTestSupport.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace trellin_test {
namespace {

using puddle::LoadSceneMode;
using puddle::Ref;
using puddle::Scene;
using Quibblo::Trellin::EventPreventer;
using Quibblo::Trellin::PersistentData;
using Quibblo::Trellin::SceneLoader;
using Quibblo::Trellin::ServiceContainer;
using Quibblo::Trellin::TrellinException;

class SceneLoaderTest : public FrameworkTest {
 protected:
  SceneLoaderTest() {
    RegisterTestRecords();
    AddScene("Title");
    AddScene("Game01");
  }
  // GetResult rethrows the error of a failed load, so tests that expect a failure or a
  // cancellation start the task themselves instead of using this helper.
  Ref<Scene> Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    auto task = SceneLoader::LoadWithoutThickCurtainAsync(name, mode);
    RunUntilDone(task);
    return task.GetResult();
  }
};

TEST_F(SceneLoaderTest, ALoadComposesTheStoreAndRegistryFirstAndRecordsTheScene) {
  WriteText(DataFile(), R"({"persistentDataValues":[]})");
  Ref<Scene> title = Load("Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(engine.ActiveScene(), title.Get());
  ASSERT_NE(PersistentData::Current(), nullptr);
  EXPECT_TRUE(PersistentData::Current()->IsLoaded());
  ASSERT_NE(ServiceContainer::Current(), nullptr);
  EXPECT_EQ(ServiceContainer::Current()->GetPersistentData(), PersistentData::Current());
  EXPECT_EQ(SceneLoader::LoadedSceneInstances().at("Title"), title);

  // Later loads find both and read nothing.
  auto store = PersistentData::Current();
  auto registry = ServiceContainer::Current();
  WriteText(DataFile(), "damaged, but nobody reads it");
  Load("Game01");
  EXPECT_EQ(PersistentData::Current(), store);
  EXPECT_EQ(ServiceContainer::Current(), registry);
}

TEST_F(SceneLoaderTest, LoadingTheSameNameTwiceKeepsTheSecondInstance) {
  Ref<Scene> first = Load("Game01");
  Ref<Scene> second = Load("Game01");
  EXPECT_FALSE(first);  // replaced by the single-mode load
  // The map is keyed by scene name, so the second load overwrites the first entry and the size
  // stays 1.
  ASSERT_EQ(SceneLoader::LoadedSceneInstances().size(), 1u);
  EXPECT_EQ(SceneLoader::LoadedSceneInstances().at("Game01"), second);
  Load("Title");
  EXPECT_EQ(SceneLoader::LoadedSceneInstances().size(), 2u);  // a replaced scene keeps its entry
}

TEST_F(SceneLoaderTest, AnUnknownAddressFailsWithTheJapaneseMessageAndRestoresTheHandler) {
  bool originalCalled = false;
  // This handler represents the one that was in place before the load. It must stay silent while
  // the loader turns the failure into its own exception, and must be back once the load has ended.
  catalog.SetFailureHandler([&](const std::exception_ptr&) { originalCalled = true; });
  EventPreventer::Prevent();
  auto task = SceneLoader::LoadWithoutThickCurtainAsync("Gmae01", LoadSceneMode::Single);
  RunUntilDone(task);
  try {
    task.GetResult();
    FAIL() << "no error";
  } catch (const TrellinException& e) {
    EXPECT_EQ(
        std::string(e.what()),
        "Scene 'Gmae01' がコンテンツカタログのグループ内に見つかりませんでした。\n"
        "名前の打ち間違いでなければ、このシーンをコンテンツカタログのいずれかのグループに追加し、アドレスを 'Gmae01' に設定してください。");
  }
  EXPECT_FALSE(originalCalled);
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 1);  // a failed load resets nothing
  // A catalog failure outside any load shows that the handler is back in place.
  EXPECT_THROW(catalog.Load<puddle::DataAsset>("Missing"), puddle::CatalogException);
  EXPECT_TRUE(originalCalled);
}

TEST_F(SceneLoaderTest, ACancelledLoadEndsCancelledAndClosesTheScope) {
  int originalCalls = 0;
  catalog.SetFailureHandler([&](const std::exception_ptr&) { ++originalCalls; });
  puddle::CancellationTokenSource cts;
  // The token is cancelled before the load starts, so the task ends cancelled and no scene is
  // recorded.
  cts.Cancel();
  auto task = SceneLoader::LoadWithoutThickCurtainAsync("Title", LoadSceneMode::Single, cts.Token());
  RunUntilDone(task);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_THROW(catalog.Load<puddle::DataAsset>("Missing"), puddle::CatalogException);
  // One call in total: the cancelled load reports nothing here, and the lookup of the missing
  // asset after it reports once.
  EXPECT_EQ(originalCalls, 1);
  EXPECT_TRUE(SceneLoader::LoadedSceneInstances().empty());
}

TEST_F(SceneLoaderTest, EveryCompletedLoadResetsPrevention) {
  // Two requests, so that a count of 0 after the load proves a full reset; a single decrement
  // would leave 1.
  EventPreventer::Prevent();
  EventPreventer::Prevent();
  Load("Title");
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 0);
  EventPreventer::Prevent();
  Load("Game01", LoadSceneMode::Additive);
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 0);
}

TEST_F(SceneLoaderTest, UnloadSavesRemovesAndUnloadsOnlyScenesItLoaded) {
  Load("Title");
  Ref<Scene> game = Load("Game01", LoadSceneMode::Additive);
  // The test never saves this record itself, so finding isTutorial in the file later shows that
  // the unload wrote the store.
  PersistentData::Current()->Set(Tutorial{true});
  auto unload = SceneLoader::UnloadAsync("Game01");
  RunUntilDone(unload);
  unload.GetResult();
  EXPECT_FALSE(game);
  EXPECT_EQ(SceneLoader::LoadedSceneInstances().count("Game01"), 0u);
  EXPECT_NE(ReadText(DataFile()).find("isTutorial"), std::string::npos);

  // Game01 was loaded, but its entry has just been removed; Launcher was not loaded in this test.
  // Both are refused with the same message, because the loader goes by its map.
  for (const std::string name : {"Game01", "Launcher"}) {
    auto again = SceneLoader::UnloadAsync(name);
    RunUntilDone(again);
    try {
      again.GetResult();
      FAIL() << "no error for " << name;
    } catch (const TrellinException& e) {
      EXPECT_EQ(std::string(e.what()), "Scene '" + name +
                                           "' は SceneLoader 経由で Load されていません。\nawait SceneLoad.LoadAsync(\"" + name +
                                           "\") を用いて Load してください。");
    }
  }
  EXPECT_NE(engine.FindScene("Title"), nullptr);
}

}  // namespace
}  // namespace trellin_test
