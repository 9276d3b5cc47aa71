#include "trellin/Core/PersistentData.hpp"

#include <gtest/gtest.h>

#include "../TestRecords.hpp"
#include "../TrellinTestSupport.hpp"

namespace trellin_test {
namespace {

using Quibblo::Trellin::PersistentData;

constexpr const char* kTutorialFile =
    R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"}]})";

class PersistentDataTest : public FrameworkTest {
 protected:
  PersistentDataTest() { RegisterTestRecords(); }

  std::shared_ptr<PersistentData> LoadedStore() {
    auto store = std::make_shared<PersistentData>(DataFile());
    auto load = store->LoadAsync();
    RunUntilDone(load);
    load.GetResult();
    return store;
  }
  void Save(PersistentData& store) {
    auto save = store.SaveAsync();
    RunUntilDone(save);
    save.GetResult();
  }
};

TEST_F(PersistentDataTest, FileTextsAreExact) {
  auto store = LoadedStore();
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()), R"({"persistentDataValues":[]})");

  store->Set(Tutorial{true});
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()), kTutorialFile);
}

TEST_F(PersistentDataTest, FieldsAreWrittenInDeclarationOrderWithEnumNumbersAndEscapes) {
  auto store = LoadedStore();
  store->Set(Mixed{3, 0.1f, "say \"hi\" スライム", Fruit::Banana, {1, 2}});
  ShownStates shown;
  shown.Set("Game01", true);
  store->Set(shown);
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()),
            R"({"persistentDataValues":[)"
            R"({"typeName":"TrellinTests.Mixed, TrellinTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",)"
            R"("jsonString":"{\"count\":3,\"speed\":0.1,\"label\":\"say \\\"hi\\\" スライム\",\"fruit\":5,\"levels\":[1,2]}"},)"
            R"({"typeName":"Quibblo.Trellin.UI.Internal.SkipButton.ShownStates, Quibblo.Trellin, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",)"
            R"("jsonString":"{\"keyValuePairs\":[{\"key\":\"Game01\",\"value\":true}]}"}]})");
}

TEST_F(PersistentDataTest, RestartRoundTripBringsEveryEntryBack) {
  {
    auto store = LoadedStore();
    store->Set(Tutorial{true});
    store->Set(Mixed{7, 2.5f, "x", Fruit::Banana, {4}});
    ShownStates shown;
    shown.Set("Top", true);
    shown.Set("Game02", false);
    store->Set(shown);
    Save(*store);
  }
  auto again = LoadedStore();
  EXPECT_EQ(again->Get<Tutorial>(), Tutorial{true});
  EXPECT_EQ(again->Get<Mixed>(), (Mixed{7, 2.5f, "x", Fruit::Banana, {4}}));
  auto shown = again->Get<ShownStates>();
  EXPECT_EQ(shown.Count(), 2);
  EXPECT_TRUE(shown["Top"]);
  EXPECT_TRUE(shown.ContainsKey("Game02"));
}

TEST_F(PersistentDataTest, LoadingAnExistingFileSwitchesToAWorkerAndBack) {
  WriteText(DataFile(), kTutorialFile);
  auto store = std::make_shared<PersistentData>(DataFile());
  auto load = store->LoadAsync();
  EXPECT_FALSE(load.IsCompleted());  // the file is read on a worker thread
  RunUntilDone(load);
  EXPECT_TRUE(store->Get<Tutorial>().isTutorial);
}

TEST_F(PersistentDataTest, ValueOperationsBeforeLoadingFail) {
  PersistentData store(DataFile());
  const std::string message = "PersistentDataContainer has not initialized yet. Please call LoadAsync().";
  try {
    store.Has<Tutorial>();
    FAIL() << "no error";
  } catch (const puddle::InvalidOperationException& e) {
    EXPECT_EQ(e.what(), message);
  }
  EXPECT_THROW(store.Set(Tutorial{true}), puddle::InvalidOperationException);
  // Saving an unloaded store would overwrite the file with nothing.
  WriteText(DataFile(), kTutorialFile);
  auto save = store.SaveAsync();
  RunUntilDone(save);
  EXPECT_THROW(save.GetResult(), puddle::InvalidOperationException);
  EXPECT_EQ(ReadText(DataFile()), kTutorialFile);
}

TEST_F(PersistentDataTest, AbsentTypesFailWithTheNotContainsMessage) {
  auto store = LoadedStore();
  const std::string param = "Type of 'Quibblo.Top.Model.Tutorial' not contains in PersistentValueContainer.";
  auto expectNotContains = [&](const std::function<void()>& op) {
    try {
      op();
      FAIL() << "no error";
    } catch (const puddle::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), param);
    }
  };
  expectNotContains([&] { store->Get<Tutorial>(); });
  expectNotContains([&] { store->Delete<Tutorial>(); });
  expectNotContains([&] { store->Set<Tutorial>([](Tutorial& t) { t.isTutorial = true; }); });
  EXPECT_FALSE(store->Has<Tutorial>());
  EXPECT_THROW(store->Set(Unregistered{}), puddle::InvalidOperationException);
}

TEST_F(PersistentDataTest, WrittenStreamReplaysTheLastWriteOnly) {
  auto store = LoadedStore();
  std::vector<bool> heard;
  store->GetOrCreate<Tutorial>();  // creating is not a write
  store->Set(Tutorial{false});
  store->Set(Tutorial{true});
  store->OnWrittenAsObservable<Tutorial>().Subscribe([&](const Tutorial& t) { heard.push_back(t.isTutorial); });
  EXPECT_EQ(heard, std::vector<bool>{true});
  store->Set<Tutorial>([](Tutorial& t) { t.isTutorial = false; });
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  store->Delete<Tutorial>();
  EXPECT_FALSE(store->Has<Tutorial>());
  std::vector<bool> late;
  store->OnWrittenAsObservable<Tutorial>().Subscribe([&](const Tutorial& t) { late.push_back(t.isTutorial); });
  EXPECT_EQ(late, std::vector<bool>{false});
}

TEST_F(PersistentDataTest, GetReturnsACopyAndTheCallbackChangesTheStoredValue) {
  auto store = LoadedStore();
  Mixed first = store->GetOrCreate<Mixed>();
  first.count = 99;
  EXPECT_EQ(store->GetOrCreate<Mixed>().count, 0);
  store->Set<Mixed>([](Mixed& m) { m.count = 5; });
  EXPECT_EQ(store->Get<Mixed>().count, 5);
}

TEST_F(PersistentDataTest, ClearDeletesTheFileAndALaterSaveWritesAnEmptyStore) {
  auto store = LoadedStore();
  store->Set(Tutorial{true});
  Save(*store);
  auto clear = store->ClearAsync();
  RunUntilDone(clear);
  clear.GetResult();
  EXPECT_FALSE(fs::exists(DataFile()));
  EXPECT_FALSE(store->Has<Tutorial>());
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()), R"({"persistentDataValues":[]})");
}

TEST_F(PersistentDataTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"unparsable", "{\"persistentDataValues\":[{\"typeName\":"},
      {"empty file", ""},
      {"unknown type", R"({"persistentDataValues":[{"typeName":"Gone.Type, Gone, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{}"}]})"},
      {"value of the wrong shape", R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":\"yes\"}"}]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dataFolder);
    WriteText(DataFile(), c.text);
    LogCapture log;
    auto store = LoadedStore();
    EXPECT_FALSE(store->Has<Tutorial>());
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_FALSE(fs::exists(DataFile()));
    EXPECT_EQ(ReadText(dataFolder / "persistentdata.json.damaged"), c.text);
  }
  // A second damaged file does not overwrite the first backup.
  WriteText(DataFile(), "not json");
  LoadedStore();
  EXPECT_EQ(ReadText(dataFolder / "persistentdata.json.damaged-1"), "not json");
}

TEST_F(PersistentDataTest, AFailedSaveLeavesTheOldFileWhole) {
  auto store = LoadedStore();
  store->Set(Tutorial{true});
  Save(*store);
  store->Set(Mixed{1, 1, "new", Fruit::Apple, {}});
  // The temporary file leads to a device that is always full, as a full disk would.
  fs::create_symlink("/dev/full", dataFolder / "persistentdata.json.tmp");
  auto save = store->SaveAsync();
  RunUntilDone(save);
  EXPECT_THROW(save.GetResult(), Quibblo::Trellin::PersistentDataIOException);
  EXPECT_EQ(ReadText(DataFile()), kTutorialFile);
  EXPECT_FALSE(fs::is_symlink(dataFolder / "persistentdata.json.tmp"));
  Save(*store);  // the next save goes through and carries the new value
  EXPECT_NE(ReadText(DataFile()).find("TrellinTests.Mixed"), std::string::npos);
}

TEST_F(PersistentDataTest, ASaveWritesTheValuesOfTheMomentItWasCalled) {
  auto store = LoadedStore();
  store->Set(Mixed{1, 0, "before", Fruit::Apple, {}});
  auto first = store->SaveAsync();
  // Changed while the first save is still converting on the worker thread.
  store->Set<Mixed>([](Mixed& m) {
    m.count = 2;
    m.label = "after";
  });
  RunUntilDone(first);
  EXPECT_NE(ReadText(DataFile()).find(R"(\"count\":1,\"speed\":0.0,\"label\":\"before\")"), std::string::npos);
  Save(*store);
  EXPECT_NE(ReadText(DataFile()).find(R"(\"count\":2,\"speed\":0.0,\"label\":\"after\")"), std::string::npos);
}

TEST_F(PersistentDataTest, InitializeInstanceAsyncMakesOneStoreAndReadsOnce) {
  WriteText(DataFile(), kTutorialFile);
  auto init = PersistentData::InitializeInstanceAsync();
  ASSERT_NE(PersistentData::Current(), nullptr);  // current before its load finishes
  EXPECT_THROW(PersistentData::Current()->Has<Tutorial>(), puddle::InvalidOperationException);
  RunUntilDone(init);
  auto store = PersistentData::Current();
  EXPECT_TRUE(store->Get<Tutorial>().isTutorial);
  fs::remove(DataFile());
  auto again = PersistentData::InitializeInstanceAsync();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(PersistentData::Current(), store);
  EXPECT_TRUE(store->Has<Tutorial>());
}

}  // namespace
}  // namespace trellin_test
