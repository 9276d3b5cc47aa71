// Heavy files are read and decoded on worker threads before an asynchronous load builds what
// needs them; the load itself then only wraps the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "engine/content/Catalog.hpp"
#include "engine/content/Document.hpp"
#include "engine/core/Engine.hpp"
#include "tests/engine/support/TempDir.hpp"

namespace puddle {
namespace preparetest {

// A "picture" whose file holds its text; the text "broken" cannot be decoded.
class Note : public Asset {
 public:
  // Holds whatever the file contained, so a test can tell from the text which file an asset was
  // built from.
  std::string text;
};

class NoteHolder : public Component {
 public:
  Ref<Note> note;
  static void Bind(Binder<NoteHolder>& b) { b.Field("note", &NoteHolder::note); }
};

// Shared between the catalog's callbacks and the tests. The mutex guards the list while files are
// being prepared; the tests read it without the lock, once the load that fills it has completed.
// The finished counter is raised by the second callback only, so the gap between the two shows
// files that were read but not turned into assets.
struct Record {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::thread::id>> prepared;  // file name, thread
  std::atomic<int> finished{0};
};

// Splits the kind in two: the first callback reads and decodes the file, the second wraps the
// decoded text in a Note. Both hold the record by reference, so it must outlive the catalog that
// keeps them.
void RegisterNoteKind(Catalog& catalog, Record& record) {
  catalog.RegisterPreparedKind(
      ".note",
      [&record](const CatalogEntry& entry) -> Catalog::Prepared {
        std::ifstream in(entry.path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        {
          // Several files may be prepared at the same time, so the append is locked. It comes
          // before the decode check, which means that a file that fails to decode is still listed
          // as prepared.
          std::lock_guard lock(record.mutex);
          record.prepared.emplace_back(entry.path.filename().string(), std::this_thread::get_id());
        }
        if (text == "broken") throw ContentException("this note does not decode");
        return std::make_shared<std::string>(text);
      },
      [&record](const CatalogEntry&, const Catalog::Prepared& prepared, Catalog&) {
        ++record.finished;
        auto note = std::make_unique<Note>();
        // The prepared value carries no type of its own. This cast must name exactly what the
        // first callback allocated, a std::string.
        note->text = *static_cast<std::string*>(prepared.get());
        std::vector<std::unique_ptr<Asset>> out;
        out.push_back(std::move(note));
        return out;
      });
}

}  // namespace preparetest

using preparetest::Note;
using preparetest::NoteHolder;

class CatalogPrepareTest : public ::testing::Test {
 protected:
  // The files are written before the root is added. Demo names Hello twice directly and World only
  // through the Part layout, and its Label object has a holder with no note at all, so the tests
  // cover duplicates, indirect references and an unset field.
  void SetUp() override {
    TypeRegistry::Instance().RegisterComponent<NoteHolder>("test.NoteHolder");
    preparetest::RegisterNoteKind(catalog, record);
    dir.Write("Hello.note", "hello");
    dir.Write("World.note", "world");
    dir.Write("Broken.note", "broken");
    dir.Write("Part.layout.json",
              R"({"objects": [{"name": "Part", "components": [{"type": "test.NoteHolder", "fields": {"note": "World"}}]}]})");
    dir.Write("Demo.scene.json", R"({"objects": [
      {"name": "A", "components": [{"type": "test.NoteHolder", "fields": {"note": "Hello"}}]},
      {"name": "Also", "components": [{"type": "test.NoteHolder", "fields": {"note": "Hello"}}]},
      {"layout": "Part", "name": "B"},
      {"name": "Label", "components": [{"type": "test.NoteHolder"}]}
    ]})");
    dir.Write("Bad.scene.json",
              R"({"objects": [{"name": "A", "components": [{"type": "test.NoteHolder", "fields": {"note": "Broken"}}]}]})");
    catalog.AddRoot(dir.Path());
  }

  // Steps the engine for at most 10 frames, so a load that never completes ends in a failed
  // assertion in the caller instead of a hang.
  template <class T>
  void RunUntilDone(Task<T>& task) {
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) engine.Step(1 / 60.f);
  }

  // Declared before the catalog and therefore destroyed after it, which keeps the reference in the
  // registered callbacks valid.
  preparetest::Record record;
  testing::TempDir dir;
  Engine engine;
  Catalog catalog;
};

TEST_F(CatalogPrepareTest, SceneLoadPreparesEachFileOnceOffTheMainThreadThroughItsLayouts) {
  auto named = catalog.PreparableAddressesIn("Demo");
  std::sort(named.begin(), named.end());
  // There is one entry for each reference, so Hello appears twice; World is found by following the
  // layout. The list is sorted first because its order is not part of what is checked.
  EXPECT_EQ(named, (std::vector<std::string>{"Hello", "Hello", "World"}));
  Task<Ref<Scene>> load = catalog.LoadSceneAsync("Demo", LoadSceneMode::Single);
  RunUntilDone(load);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  Scene* scene = load.GetResult().Get();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Find("A")->GetComponent<NoteHolder>()->note->text, "hello");
  EXPECT_EQ(scene->Find("B")->GetComponent<NoteHolder>()->note->text, "world");

  std::set<std::string> files;
  for (const auto& [file, thread] : record.prepared) {
    files.insert(file);
    EXPECT_NE(thread, std::this_thread::get_id()) << file << " was decoded on the main thread";
  }
  // Three references lead to two prepared files, because the two uses of Hello share one.
  EXPECT_EQ(record.prepared.size(), 2u) << "each file is prepared once";
  EXPECT_EQ(files, (std::set<std::string>{"Hello.note", "World.note"}));
  EXPECT_EQ(record.finished, 2);
}

TEST_F(CatalogPrepareTest, PlainLoadsPrepareInPlaceAndLoadedAssetsAreNotPreparedAgain) {
  EXPECT_EQ(catalog.Load<Note>("Hello")->text, "hello");
  ASSERT_EQ(record.prepared.size(), 1u);
  // A plain load has no later frame to wait for, so the file is decoded on the calling thread.
  EXPECT_EQ(record.prepared[0].second, std::this_thread::get_id());

  Task<Ref<Note>> again = catalog.LoadAsync<Note>("Hello");
  RunUntilDone(again);
  ASSERT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_EQ(again.GetResult()->text, "hello");
  // Still one entry: the asynchronous load of Hello was served by the note that is already loaded.
  EXPECT_EQ(record.prepared.size(), 1u);

  Task<Ref<Note>> other = catalog.LoadAsync<Note>("World");
  RunUntilDone(other);
  ASSERT_TRUE(other.IsCompletedSuccessfully());
  EXPECT_EQ(other.GetResult()->text, "world");
  ASSERT_EQ(record.prepared.size(), 2u);
  EXPECT_NE(record.prepared[1].second, std::this_thread::get_id());
}

TEST_F(CatalogPrepareTest, AFileThatFailsToPrepareFailsTheLoadWithTheCatalogsMessage) {
  std::vector<std::string> reported;
  // The handler gets an exception_ptr, which can only be read by throwing it again and catching
  // it.
  catalog.SetFailureHandler([&](const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reported.push_back(e.what());
    }
  });
  Task<Ref<Scene>> load = catalog.LoadSceneAsync("Bad", LoadSceneMode::Single);
  RunUntilDone(load);
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_FALSE(load.IsCompletedSuccessfully());
  ASSERT_FALSE(reported.empty());
  EXPECT_NE(reported.back().find("does not decode"), std::string::npos) << reported.back();
  // The message must carry both the cause from the callback and the name of the scene that was
  // asked for.
  EXPECT_NE(reported.back().find("Bad"), std::string::npos) << reported.back();
  // The second callback never ran, as there was no decoded text to hand to it.
  EXPECT_EQ(record.finished, 0);
  // The catalog stays usable.
  EXPECT_EQ(catalog.Load<Note>("World")->text, "world");
}

}  // namespace puddle
