/*
 * Pins down the persistent store: the exact text it writes, how it loads and saves, and what it
 * does when the disk or the file lets it down. A store must finish LoadAsync before its values can
 * be used; Set then changes values in memory and SaveAsync writes them to the file. Most failure
 * cases put something at the data path first, load, and then compare the file, the values and the
 * number of warnings. Throughout, a failure keeps the game running in memory, is logged once, and
 * leaves what was on disk recoverable.
 */
#include "trellin/Core/PersistentData.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "engine/platform/Platform.hpp"

#include "../TestRecords.hpp"
#include "../TrellinTestSupport.hpp"

namespace trellin_test {
namespace {

using Quibblo::Trellin::PersistentData;

// The file is JSON within JSON: an entry names its type with a full assembly-style name and
// carries the value as a string of JSON, hence the escaped quotes. Tests compare this text byte
// for byte, so a change of spacing or field order fails them.
constexpr const char* kTutorialFile =
    R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"}]})";

// A file holding the tutorial record with `jsonString` as its value text.
std::string TutorialFileWithValue(const std::string& jsonString) {
  // dump() quotes and escapes the text into a JSON string literal, so broken or very deep content
  // still sits inside a well-formed outer file.
  return R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":)" +
         puddle::Json(jsonString).dump() + "}]}";
}

// Lets files grow to `bytes` at most while alive (writes beyond fail with EFBIG).
class FileSizeLimit {
 public:
  // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it turns
  // the overrun into a failed write. Only the soft limit is lowered, because a process without
  // privileges could not raise the hard limit again in the destructor.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  // The limit and the handler found at construction. Both belong to the whole process, so they
  // must be put back before other tests write files.
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

class PersistentDataTest : public FrameworkTest {
 protected:
  PersistentDataTest() { RegisterTestRecords(); }

  // Gives a store on the fixture's data file that is ready for use. GetResult() rethrows a failed
  // load, so a damaged or unreadable file has to end in a normal completion for this to return.
  std::shared_ptr<PersistentData> LoadedStore() {
    auto store = std::make_shared<PersistentData>(DataFile());
    auto load = store->LoadAsync();
    RunUntilDone(load);
    load.GetResult();
    return store;
  }
  // Runs one save to its end. GetResult() makes a save that reports an error fail the test, so the
  // disk-failure cases below also prove that such a save completes quietly.
  void Save(PersistentData& store) {
    auto save = store.SaveAsync();
    RunUntilDone(save);
    save.GetResult();
  }
};

TEST_F(PersistentDataTest, FileTextsAreExact) {
  auto store = LoadedStore();
  Save(*store);
  // A store loaded without a file starts empty, and saving it still writes the frame with an empty
  // list.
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
  // Quotes in the label are escaped twice, once for the value's own JSON and once for the string
  // that holds it, so a single quote mark becomes \\\" in the file. The enum is written as its
  // number, 5 for Banana, and entries follow the order in which they were set.
  EXPECT_EQ(
      ReadText(DataFile()),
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
  // A second store object shares no memory with the first, so whatever it returns has come through
  // the file.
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
  // SaveAsync() does not throw at the call; the error comes out of GetResult(), and the file must
  // still hold its old text.
  auto save = store.SaveAsync();
  RunUntilDone(save);
  EXPECT_THROW(save.GetResult(), puddle::InvalidOperationException);
  EXPECT_EQ(ReadText(DataFile()), kTutorialFile);
}

TEST_F(PersistentDataTest, AbsentTypesFailWithTheNotContainsMessage) {
  auto store = LoadedStore();
  const std::string param = "Type of 'Quibblo.Top.Model.Tutorial' not contains in PersistentValueContainer.";
  // Runs one operation and demands the exact exception type and its ParamName, which is where the
  // message text is carried. Reaching FAIL() means that the operation accepted a missing type.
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
  // A type that was never registered fails differently from one that is merely absent, even on a
  // loaded store.
  EXPECT_THROW(store->Set(Unregistered{}), puddle::InvalidOperationException);
}

TEST_F(PersistentDataTest, WrittenStreamReplaysTheLastWriteOnly) {
  auto store = LoadedStore();
  std::vector<bool> heard;
  store->GetOrCreate<Tutorial>();  // creating is not a write
  store->Set(Tutorial{false});
  store->Set(Tutorial{true});
  // The subscriber arrives after two writes and hears only the latest, true. Changing the value
  // through a callback counts as a write too and is delivered at once.
  store->OnWrittenAsObservable<Tutorial>().Subscribe([&](const Tutorial& t) { heard.push_back(t.isTutorial); });
  EXPECT_EQ(heard, std::vector<bool>{true});
  store->Set<Tutorial>([](Tutorial& t) { t.isTutorial = false; });
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  store->Delete<Tutorial>();
  EXPECT_FALSE(store->Has<Tutorial>());
  std::vector<bool> late;
  // The replayed value survives the deletion: a late subscriber still gets false, the last value
  // written, although the store no longer holds the type.
  store->OnWrittenAsObservable<Tutorial>().Subscribe([&](const Tutorial& t) { late.push_back(t.isTutorial); });
  EXPECT_EQ(late, std::vector<bool>{false});
}

TEST_F(PersistentDataTest, GetReturnsACopyAndTheCallbackChangesTheStoredValue) {
  auto store = LoadedStore();
  Mixed first = store->GetOrCreate<Mixed>();
  first.count = 99;
  // Setting the copy's count to 99 leaves the stored one at 0; only Set, with a value or a
  // callback, changes the store.
  EXPECT_EQ(store->GetOrCreate<Mixed>().count, 0);
  store->Set<Mixed>([](Mixed& m) { m.count = 5; });
  EXPECT_EQ(store->Get<Mixed>().count, 5);
}

TEST_F(PersistentDataTest, ClearDeletesTheFileAndALaterSaveWritesAnEmptyStore) {
  auto store = LoadedStore();
  store->Set(Tutorial{true});
  Save(*store);
  // Clearing drops the values in memory as well as the file. The store stays loaded, so Has and
  // Save work afterwards without another LoadAsync().
  auto clear = store->ClearAsync();
  RunUntilDone(clear);
  clear.GetResult();
  EXPECT_FALSE(fs::exists(DataFile()));
  EXPECT_FALSE(store->Has<Tutorial>());
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()), R"({"persistentDataValues":[]})");
}

// A platform that counts what it is told of the data folder (a browser writes its copy back then).
class FolderWatchingPlatform : public puddle::HeadlessPlatform {
 public:
  FolderWatchingPlatform() : HeadlessPlatform(puddle::PlatformOptions{}) {}
  // Counts notifications only. The test compares the count after each step, so a notice that is
  // missing or sent twice shows up.
  void PersistentDataChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(PersistentDataTest, ThePlatformHearsOfEveryWriteAndRemovalButNotOfAFailedSave) {
  FolderWatchingPlatform platform;
  engine.SetPlatform(&platform);
  auto store = LoadedStore();
  EXPECT_EQ(platform.changes, 0) << "reading the file changes nothing";
  store->Set(Tutorial{true});
  Save(*store);
  EXPECT_EQ(platform.changes, 1);
  {
    // 16 bytes are fewer than even the empty store's text needs, so the write is sure to fail.
    FileSizeLimit full(16);
    LogCapture log;
    Save(*store);
    EXPECT_EQ(platform.changes, 1) << "nothing new was written";
  }
  auto clear = store->ClearAsync();
  RunUntilDone(clear);
  clear.GetResult();
  EXPECT_FALSE(fs::exists(DataFile()));
  EXPECT_EQ(platform.changes, 2) << "the removal of the file must reach the platform's copy too";
  // The platform is a local of this test, so the engine must let go of its address before the
  // function returns.
  engine.SetPlatform(nullptr);
}

TEST_F(PersistentDataTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Text of several kinds that cannot become a store: cut off, empty, wrong value type, nested too
  // deep, too big. The last case is one byte over kMaxFileBytes, the smallest size beyond the
  // limit.
  const std::vector<Case> cases = {
      {"unparsable", "{\"persistentDataValues\":[{\"typeName\":"},
      {"empty file", ""},
      {"value of the wrong shape",
       R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":\"yes\"}"}]})"},
      // Reading these once ended the program on a stack overflow, on every start.
      {"value nested 100,000 deep", TutorialFileWithValue(std::string(100000, '[') + std::string(100000, ']'))},
      {"file nested 100,000 deep", "{\"persistentDataValues\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"larger than any store", std::string(PersistentData::kMaxFileBytes + 1, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder makes the backup's name predictable; with an earlier backup
    // present the new one would get a number.
    fs::remove_all(dataFolder);
    WriteText(DataFile(), c.text);
    LogCapture log;
    auto store = LoadedStore();
    EXPECT_FALSE(store->Has<Tutorial>());
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_FALSE(fs::exists(DataFile()));
    // The backup must equal the damaged text byte for byte, so nothing of the player's data is
    // lost by starting empty.
    EXPECT_EQ(ReadText(dataFolder / "persistentdata.json.damaged"), c.text);
  }
  // A second damaged file does not overwrite the first backup.
  WriteText(DataFile(), "not json");
  LoadedStore();
  // The last round of the loop left a .damaged file behind, so this one is numbered -1.
  EXPECT_EQ(ReadText(dataFolder / "persistentdata.json.damaged-1"), "not json");
}

TEST_F(PersistentDataTest, AFailedSaveLeavesTheOldFileWholeAndSaysSoOnce) {
  auto store = LoadedStore();
  store->Set(Tutorial{true});
  Save(*store);
  store->Set(Mixed{1, 1, "new", Fruit::Apple, {}});
  {
    // Files may grow to a few bytes only, as on a full disk.
    FileSizeLimit full(16);
    LogCapture log;
    Save(*store);  // completes: the caller (often a fire-and-forget save) has nothing to do about it
    Save(*store);
    EXPECT_EQ(log.lines.size(), 1u) << "one warning, not one per save";
    EXPECT_TRUE(log.Contains("Progress cannot be saved"));
    // The old text is intact after two failed saves, and no temporary file is left over.
    // symlink_status looks at the entry itself, so even a dangling link under that name would be
    // noticed.
    EXPECT_EQ(ReadText(DataFile()), kTutorialFile);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dataFolder / "persistentdata.json.tmp")));
  }
  Save(*store);  // the next save goes through and carries the new value
  EXPECT_NE(ReadText(DataFile()).find("TrellinTests.Mixed"), std::string::npos);
}

TEST_F(PersistentDataTest, ASaveWritesTheValuesOfTheMomentItWasCalled) {
  auto store = LoadedStore();
  store->Set(Mixed{1, 0, "before", Fruit::Apple, {}});
  // The values are captured when SaveAsync() is called. The edit that follows must not leak into
  // this file, which has to show count 1 and "before"; the next save brings 2 and "after".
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
  // The instance is reachable at once but not yet loaded, so code that uses it without awaiting
  // the load gets the same exception as any unloaded store.
  EXPECT_THROW(PersistentData::Current()->Has<Tutorial>(), puddle::InvalidOperationException);
  RunUntilDone(init);
  auto store = PersistentData::Current();
  EXPECT_TRUE(store->Get<Tutorial>().isTutorial);
  // With the file gone, a second read would give an empty store. The tutorial record is still
  // there afterwards, which proves that the second call reused the loaded instance.
  fs::remove(DataFile());
  auto again = PersistentData::InitializeInstanceAsync();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(PersistentData::Current(), store);
  EXPECT_TRUE(store->Has<Tutorial>());
}

TEST_F(PersistentDataTest, AMessageAboutAStoredValueQuotesOnlyAnExcerpt) {
  // Builds an array of 20001 ones, over 40000 characters, where the record wants a bool. The
  // warning must stay under 600 characters, so it can quote only the start.
  std::string huge = "{\"isTutorial\":[";
  for (int i = 0; i < 20000; ++i) huge += "1,";
  huge += "1]}";
  WriteText(DataFile(), TutorialFileWithValue(huge));
  LogCapture log;
  auto store = LoadedStore();
  ASSERT_TRUE(log.Contains("is damaged"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_LT(log.lines[0].size(), 600u) << log.lines[0].substr(0, 600);
  EXPECT_NE(log.lines[0].find("an array [1,1,1"), std::string::npos) << log.lines[0];
}

TEST_F(PersistentDataTest, RecordsOfUnknownTypesAreKeptAndWrittenBackUnchanged) {
  // As an older build finds the file of a newer one.
  const std::string newer =
      R"({"typeName":"Later.Settings, Later, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"volume\":[1,2]}"})";
  // The value text is not JSON at all. As the type is unknown, that must not count as damage: the
  // string is carried along as it is.
  const std::string odd = R"({"typeName":"Later.Odd, Later","jsonString":"not even JSON"})";
  const std::string tutorial =
      R"({"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"})";
  WriteText(DataFile(), R"({"persistentDataValues":[)" + newer + "," + tutorial + "," + odd + "]}");
  LogCapture log;
  auto store = LoadedStore();
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_TRUE(store->Get<Tutorial>().isTutorial);
  EXPECT_FALSE(fs::exists(dataFolder / "persistentdata.json.damaged"));
  store->Set(Mixed{2, 0, "", Fruit::Apple, {}});
  Save(*store);
  // Unknown records keep their places around the known one, and the newly set type is added at the
  // end.
  EXPECT_EQ(ReadText(DataFile()),
            R"({"persistentDataValues":[)" + newer + "," + tutorial + "," + odd +
                R"(,{"typeName":"TrellinTests.Mixed, TrellinTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",)"
                R"("jsonString":"{\"count\":2,\"speed\":0.0,\"label\":\"\",\"fruit\":0,\"levels\":[]}"}]})");
  // Clearing the store is the one way to drop them.
  auto clear = store->ClearAsync();
  RunUntilDone(clear);
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()), R"({"persistentDataValues":[]})");
}

// What sits at the file's path when it cannot be read, and how to tell that it is still there.
struct UnreadableCase {
  // make puts the obstacle at the given path, whose folder must already exist for the FIFO and the
  // link; unchanged tells afterwards whether it is still the same thing.
  const char* name;
  std::function<void(const fs::path&)> make;
  std::function<bool(const fs::path&)> unchanged;
};

// The checks look at the entry without opening the FIFO or reading the endless device, since
// either would hang the test. The folder is recognised by the file inside it.
std::vector<UnreadableCase> UnreadableCases() {
  return {
      {"a FIFO (opening it would wait for a writer for ever)", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
      {"a link to /dev/zero (endless)", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero"; }},
      {"a folder", [](const fs::path& p) { WriteText(p / "inside.txt", "kept"); },
       [](const fs::path& p) { return ReadText(p / "inside.txt") == "kept"; }},
  };
}

TEST_F(PersistentDataTest, AnUnreadableFileGivesAnEmptyStoreThatNeverOverwritesIt) {
  for (const auto& c : UnreadableCases()) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dataFolder);
    // mkfifo and create_symlink do not create parent folders, so the folder just removed has to be
    // made again.
    fs::create_directories(dataFolder);
    c.make(DataFile());
    LogCapture log;
    auto store = LoadedStore();
    EXPECT_FALSE(store->Has<Tutorial>());
    store->Set(Tutorial{true});
    EXPECT_TRUE(store->Get<Tutorial>().isTutorial);  // the run goes on in memory
    // Both saves complete without an error and without a warning. The one from the load has
    // already said that nothing will be saved.
    Save(*store);
    Save(*store);
    EXPECT_TRUE(c.unchanged(DataFile()));
    EXPECT_EQ(log.lines.size(), 1u) << "one warning at the load, none per save";
    EXPECT_TRUE(log.Contains("cannot be read")) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_TRUE(log.Contains("progress will not be saved"));
  }
}

// Saving into a folder that cannot exist (its parent is a file) never succeeds.
TEST_F(PersistentDataTest, AFolderThatCannotBeWrittenIsNamedOnceAtTheLoad) {
  WriteText(scratch / "blocker", "a file where the folder should be");
  // A path below a regular file cannot be created by any user, so unlike the permission cases this
  // one also works when the tests run as root.
  const fs::path folder = scratch / "blocker" / "data";
  auto store = std::make_shared<PersistentData>(folder / "persistentdata.json");
  LogCapture log;
  auto load = store->LoadAsync();
  RunUntilDone(load);
  load.GetResult();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("Progress cannot be saved"));
  EXPECT_TRUE(log.Contains(folder.string()));
  store->Set(Tutorial{true});
  // Repeated saves add no lines: the count of one from the load has to hold after all three.
  for (int i = 0; i < 3; ++i) Save(*store);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(store->Get<Tutorial>().isTutorial);
}

// Something left under the temporary name must neither block loading nor break the next save.
// Loading removes it, whatever its kind, and the good data file beside it is still read.
TEST_F(PersistentDataTest, AStaleTemporaryFileOfAnyKindIsCleared) {
  const fs::path temporary = dataFolder / "persistentdata.json.tmp";
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a folder with files", [&] { WriteText(temporary / "a" / "b.txt", "x"); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(temporary.c_str(), 0644), 0); }},
      {"a link to /dev/full", [&] { fs::create_symlink("/dev/full", temporary); }},
      {"a half-written file", [&] { WriteText(temporary, "{\"persistentDataVal"); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dataFolder);
    WriteText(DataFile(), kTutorialFile);
    make();
    LogCapture log;
    auto store = LoadedStore();
    // Checked right after the load and before the save, so it is the load that has to clear the
    // leftover.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    store->Set(Mixed{5, 0, "", Fruit::Apple, {}});
    Save(*store);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The new value reached the real file, so the save was not diverted into the old folder, FIFO
    // or link.
    EXPECT_NE(ReadText(DataFile()).find("TrellinTests.Mixed"), std::string::npos);
    EXPECT_TRUE(store->Get<Tutorial>().isTutorial);
  }
}

// Cases that only a user without root's rights meets (root reads and writes every file). ctest
// runs them as "nobody" when it runs as root.
class PersistentDataUnprivilegedTest : public PersistentDataTest {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root reads and writes every file; ctest runs these as nobody";
  }
  // Gives the owner's rights back so that the folder and its files can be removed later. The error
  // code keeps a missing file from throwing, and perm_options::add leaves the other permission
  // bits alone.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dataFolder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(DataFile(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
};

TEST_F(PersistentDataUnprivilegedTest, AFileWithoutRightsGivesAnEmptyStoreThatNeverOverwritesIt) {
  WriteText(DataFile(), kTutorialFile);
  // Only the file is closed; its folder stays writable. Replacing the file by a rename would
  // therefore succeed, so the store itself has to hold back.
  fs::permissions(DataFile(), fs::perms::none);
  LogCapture log;
  auto store = LoadedStore();
  EXPECT_FALSE(store->Has<Tutorial>());
  Save(*store);
  // Rights are restored before reading, as the test could not open the file either.
  fs::permissions(DataFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadText(DataFile()), kTutorialFile);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("progress will not be saved"));
}

TEST_F(PersistentDataUnprivilegedTest, ADamagedFileThatCannotBeMovedAsideIsKeptAndTheStoreStartsEmpty) {
  WriteText(DataFile(), "{\"persistentDataValues\":[{\"typeName\":");
  // Without write permission on the folder the file can still be read and found damaged, but it
  // can be neither renamed nor replaced. The original text then has to stay where it is.
  fs::permissions(dataFolder, fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture log;
  auto store = LoadedStore();
  EXPECT_FALSE(store->Has<Tutorial>());
  store->Set(Tutorial{true});
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()), "{\"persistentDataValues\":[{\"typeName\":");
  // A single line carries both facts, the damage and the loss of saving; the later Save adds none.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("is damaged"));
  EXPECT_TRUE(log.Contains("progress will not be saved"));
}

TEST_F(PersistentDataUnprivilegedTest, AReadOnlyFolderIsNamedOnceAndTheValuesStillRead) {
  WriteText(DataFile(), kTutorialFile);
  // The file itself is readable, so its values load as usual; only creating or renaming entries in
  // the folder is refused.
  fs::permissions(dataFolder, fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture log;
  auto store = LoadedStore();
  EXPECT_TRUE(store->Get<Tutorial>().isTutorial);
  store->Set(Mixed{});
  Save(*store);
  Save(*store);
  EXPECT_EQ(ReadText(DataFile()), kTutorialFile);
  // One warning covers the load and both saves. ASSERT stops here on a wrong count, before the
  // text of the warning is examined.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("Progress cannot be saved"));
  EXPECT_TRUE(log.Contains(dataFolder.string()));
}

}  // namespace
}  // namespace trellin_test
