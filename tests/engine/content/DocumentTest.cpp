/*
 * Loads small JSON scenes, layouts and data assets from a temporary directory and checks the
 * objects that come out, or the error when a document is wrong. The bound component and asset
 * types declared first give the documents something to fill, and the fixture registers the ones it
 * needs before a load. Most tests write their files, add the directory as a catalog root and then
 * load by address, so files written later need another AddRoot. The failure tests look for text
 * that locates the mistake, and several also check that the open scene survives and nothing
 * half-built remains.
 */
#include <gtest/gtest.h>

#include "engine/content/Catalog.hpp"
#include "engine/content/Document.hpp"
#include "engine/core/Engine.hpp"
#include "tests/engine/support/TempDir.hpp"

using namespace puddle;
using puddle::testing::TempDir;

namespace doctest {

// The explicit 7 makes Grumpy's value differ from its position in the list, so mixing up the two
// would show.
PUDDLE_ENUM(Mood, Calm, Happy, Grumpy = 7)

struct Spot {
  std::string label;
  Vector2 at;
  static void Bind(Binder<Spot>& b) {
    b.Field("label", &Spot::label);
    b.Field("at", &Spot::at);
  }
};

class Settings : public DataAsset {
 public:
  int volume = 0;
  static void Bind(Binder<Settings>& b) { b.Field("volume", &Settings::volume); }
};

// A data asset that names another of its kind (a chain that may loop back).
class Chained : public DataAsset {
 public:
  Ref<Chained> next;
  static void Bind(Binder<Chained>& b) { b.Field("next", &Chained::next); }
};

// Has a bound field for each kind of value the tests load: plain values, an enum, vectors, a
// color, lists, a map keyed by an enum, and references to an object, a component and an asset. The
// defaults differ from the values in the full scene, so a field that was skipped does not pass as
// loaded.
class Everything : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string text;
  Mood mood = Mood::Calm;
  Vector3 offset;
  Color tint;
  std::vector<int> numbers;
  std::vector<Spot> spots;
  std::map<Mood, float> weights;
  Ref<SceneObject> friendObject;
  Ref<Everything> friendComponent;
  Ref<Settings> settings;
  // Left out of Bind on purpose of the check: it is written by Awake and records what the
  // component could see at that moment, not what a document says.
  bool awakeSawFriend = false;
  static void Bind(Binder<Everything>& b) {
    b.Field("count", &Everything::count)
        .Field("speed", &Everything::speed)
        .Field("flag", &Everything::flag)
        .Field("text", &Everything::text)
        .Field("mood", &Everything::mood)
        .Field("offset", &Everything::offset)
        .Field("tint", &Everything::tint)
        .Field("numbers", &Everything::numbers)
        .Field("spots", &Everything::spots)
        .Field("weights", &Everything::weights)
        .Field("friendObject", &Everything::friendObject)
        .Field("friendComponent", &Everything::friendComponent)
        .Field("settings", &Everything::settings);
  }

 protected:
  // Fields, references included, are all set before anything wakes.
  void Awake() override { awakeSawFriend = friendObject.IsAlive() && friendComponent.IsAlive(); }
};

}  // namespace doctest

using doctest::Everything;

// Each test gets its own directory, engine and catalog, so documents and scenes do not leak from
// one test to the next. The type registry is a single shared instance and is filled again in each
// SetUp.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Instance().RegisterComponent<Everything>("test.Everything");
    TypeRegistry::Instance().RegisterAsset<doctest::Settings>("test.Settings");
    dir.Write("Loud.asset.json", R"({"class": "test.Settings", "fields": {"volume": 11}})");
  }
  // Always writes to the same file, Demo.scene.json, which is why the error tests can look for
  // that name. Layouts and assets that the scene needs must be written before the call.
  Scene& Load(const std::string& sceneJson) {
    dir.Write("Demo.scene.json", sceneJson);
    catalog.AddRoot(dir.Path());
    return catalog.LoadScene("Demo", LoadSceneMode::Single);
  }
  // An empty result means that the load threw nothing, so callers check for that before searching
  // the text.
  std::string LoadError(const std::string& sceneJson) {
    try {
      Load(sceneJson);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  TempDir dir;
  Engine engine;
  Catalog catalog;
};

// The references point forward: Root names its child by path and the child's component by id 11,
// and both appear later in the text. The child is inactive and its component disabled, which the
// references must cope with.
constexpr const char* kFullScene = R"({
  "objects": [
    {"name": "Root", "tag": "Hero", "layer": 3, "position": [1, 2], "rotation": 30, "scale": 2,
     "components": [{"type": "test.Everything", "id": 10, "fields": {
        "count": 3, "speed": 1.5, "flag": true, "text": "ひらがな", "mood": "Grumpy",
        "offset": [1, 2, 3], "tint": "#FF800080", "numbers": [1, 2, 3],
        "spots": [{"label": "a", "at": [0.5, 1]}], "weights": {"Happy": 0.25},
        "friendObject": "Root/Child", "friendComponent": 11, "settings": "Loud"}}],
     "children": [
       {"name": "Child", "active": false,
        "components": [{"type": "test.Everything", "id": 11, "enabled": false}]}
     ]}
  ]
})";

// Goes both ways: from the text to live objects, then from the live object back to JSON that is
// compared with the source text.
TEST_F(DocumentTest, EveryFieldKindLoadsAndDumpsBack) {
  Scene& scene = Load(kFullScene);
  SceneObject* root = scene.Find("Root");
  ASSERT_NE(root, nullptr);
  auto* e = root->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  // Root's component woke with both friends already set, although they are declared after it.
  EXPECT_TRUE(e->awakeSawFriend);
  EXPECT_EQ(e->text, "ひらがな");
  EXPECT_EQ(e->mood, doctest::Mood::Grumpy);
  // The digits of #FF800080 are read in pairs, so green is hex 80, which is 128, and 128 / 255 is
  // about 0.502.
  EXPECT_FLOAT_EQ(e->tint.g, 128 / 255.0f);
  EXPECT_EQ(e->spots.at(0).label, "a");
  EXPECT_FLOAT_EQ(e->weights.at(doctest::Mood::Happy), 0.25f);
  EXPECT_EQ(e->friendObject.Get(), root->Find("Child"));
  EXPECT_EQ(e->settings->volume, 11);
  EXPECT_FALSE(root->Find("Child")->ActiveSelf());
  EXPECT_FALSE(root->Find("Child")->GetComponent<Everything>()->Enabled());
  EXPECT_EQ(root->Tag(), "Hero");
  EXPECT_FLOAT_EQ(root->LocalScale().x, 2);

  // The dump writes each bound field back in the document's own notation.
  Json dump = DumpObject(*root);
  const Json& fields = dump["components"][0]["fields"];
  Json original = Json::parse(kFullScene)["objects"][0]["components"][0]["fields"];
  // These fields come back exactly as they were written, so they can be compared directly. The
  // component reference cannot, because it is dumped in another form.
  for (const char* name : {"count", "flag", "text", "mood", "numbers", "tint", "friendObject", "settings", "weights"}) {
    EXPECT_EQ(fields[name], original[name]) << name;
  }
  // Loaded from the id 11 but dumped as an object path, so the dump does not depend on ids.
  EXPECT_EQ(fields["friendComponent"]["object"], "Root/Child");
  EXPECT_EQ(fields["spots"], original["spots"]);
}

// ThingA uses the layout with only its position changed, and serves as the control for ThingB,
// whose Part is overridden twice: once for a component field and once for the transform.
TEST_F(DocumentTest, LayoutInstancesTakeOverrides) {
  dir.Write("Thing.layout.json", R"({"objects": [{"name": "Thing", "children": [{"name": "Part", "rotation": 30,
      "components": [{"type": "test.Everything", "fields": {"count": 1}}]}]}]})");
  Scene& scene = Load(R"({"objects": [
      {"layout": "Thing", "name": "ThingA", "position": [3, 0]},
      {"layout": "Thing", "name": "ThingB",
       "overrides": [{"path": "Part", "component": "test.Everything", "fields": {"count": 5}},
                     {"path": "Part", "position": [0, 2], "scale": 0.5}]}]})");
  EXPECT_EQ(scene.Find("ThingA/Part")->GetComponent<Everything>()->count, 1);
  EXPECT_EQ(scene.Find("ThingB/Part")->GetComponent<Everything>()->count, 5);
  EXPECT_FLOAT_EQ(scene.Find("ThingA")->Position().x, 3);
  // A part's transform is overridden as a whole key: what the override leaves out stays the layout's.
  EXPECT_FLOAT_EQ(scene.Find("ThingA/Part")->LocalScale().x, 1);
  EXPECT_EQ(scene.Find("ThingB/Part")->LocalPosition(), (Vector3{0, 2, 0}));
  // A single number scales x and y and leaves z at 1, so 0.5 becomes (0.5, 0.5, 1). The position
  // [0, 2] likewise gets a z of 0.
  EXPECT_EQ(scene.Find("ThingB/Part")->LocalScale(), (Vector3{0.5f, 0.5f, 1}));
  EXPECT_FLOAT_EQ(scene.Find("ThingB/Part")->LocalEulerAngles().z, 30);

  Ref<SceneObject> made = catalog.Instantiate("Thing", scene.Find("ThingA")->AsRef(), Vector3{0, 4, 0});
  EXPECT_EQ(made->Parent(), scene.Find("ThingA"));
  // ThingA stands at y 0, so 4 is the right answer whether the position is taken as local or as
  // world.
  EXPECT_FLOAT_EQ(made->Position().y, 4);
  // Instantiate wakes the new objects before it returns; no engine step has run in between.
  EXPECT_TRUE(made->Find("Part")->GetComponent<Everything>()->IsAwake());
}

// Added components go through the same steps as the layout's own: fields and references first,
// waking after.
TEST_F(DocumentTest, LayoutInstancesCanAddComponentsThatWakeWithThem) {
  dir.Write("Thing.layout.json", R"({"objects": [{"name": "Thing", "children": [{"name": "Part",
      "components": [{"type": "test.Everything", "fields": {"count": 1}}]}]}]})");
  Scene& scene = Load(R"({"objects": [
      {"layout": "Thing", "name": "ThingA"},
      {"layout": "Thing", "name": "ThingB",
       "overrides": [{"path": "Part", "addComponents": [{"type": "test.Everything", "id": 7,
                        "fields": {"count": 9, "friendObject": "ThingB/Part", "friendComponent": 7, "settings": "Loud"}}]}]}]})");
  auto mine = scene.Find("ThingA/Part")->GetComponents<Everything>();
  EXPECT_EQ(mine.size(), 1u) << "the layout itself is unchanged";
  auto added = scene.Find("ThingB/Part")->GetComponents<Everything>();
  ASSERT_EQ(added.size(), 2u);
  // The layout's own component stays first and the added one follows, so GetComponent still finds
  // the original.
  EXPECT_EQ(added[0]->count, 1);
  EXPECT_EQ(added[1]->count, 9);
  EXPECT_TRUE(added[1]->IsAwake());
  EXPECT_TRUE(added[1]->awakeSawFriend) << "its fields are read before it wakes";
  // The path in an added component starts at the scene's root objects, not at the layout, hence
  // ThingB/Part. Its id 7 refers to the added component itself.
  EXPECT_EQ(added[1]->friendObject.Get(), scene.Find("ThingB/Part"));

  dir.Write("Bad.scene.json", R"({"objects": [{"layout": "Thing", "name": "ThingC",
       "overrides": [{"path": "Part", "addComponents": [{"type": "test.Nope"}]}]}]})");
  // The new scene file was written after the first AddRoot, so the root is added again before
  // loading it.
  catalog.AddRoot(dir.Path());
  std::string error;
  try {
    catalog.LoadScene("Bad", LoadSceneMode::Additive);
  } catch (const std::exception& e) {
    error = e.what();
  }
  ASSERT_FALSE(error.empty()) << "the unknown type loaded";
  // The path names the instance, ThingC, and not the layout Thing, which leads the reader to the
  // scene entry that holds the mistake.
  EXPECT_NE(error.find("ThingC/Part"), std::string::npos) << error;
  EXPECT_NE(error.find("test.Nope"), std::string::npos) << error;
}

// Builds 100000 nested objects, each inside its parent's children array. The text is static
// because the case table keeps only the pointer, which must stay valid until the test runs.
const char* DeeplyNestedScene() {
  static const std::string text = [] {
    std::string t = R"({"objects": [)";
    for (int i = 0; i < 100000; ++i) t += R"({"name": "A", "children": [)";
    for (int i = 0; i < 100000; ++i) t += "]}";
    return t + "]}";
  }();
  return text.c_str();
}

// The scene pointer is not owned, so it must refer to a literal or to other text that lasts for
// the whole run. Each string in mentions has to occur in the error.
struct BadDocumentCase {
  const char* name;
  const char* scene;
  std::vector<std::string> mentions;
};
// Combines the document fixture with a test parameter, so each row of the table gets a fresh
// directory, engine and catalog.
class BadDocuments : public DocumentTest, public ::testing::WithParamInterface<BadDocumentCase> {};
// Found by GoogleTest through argument-dependent lookup; it makes a failing case print its name
// instead of its raw bytes.
void PrintTo(const BadDocumentCase& c, std::ostream* os) { *os << c.name; }

// The loads use Single mode, which replaces the open scenes on success. That makes it a strict
// check that a failed load gives up before touching them.
TEST_P(BadDocuments, FailWithAClearErrorAndLeaveNothing) {
  Scene& before = engine.CreateScene("Before");
  // Must come before Create, which puts new objects in the active scene; the last check looks for
  // Keep there.
  engine.SetActiveScene(&before);
  SceneObject::Create("Keep");
  std::string error = LoadError(GetParam().scene);
  ASSERT_FALSE(error.empty()) << "the document loaded";
  for (const auto& m : GetParam().mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  // The scene that was open is untouched and no half-built scene remains.
  EXPECT_EQ(engine.Scenes().size(), 1u);
  EXPECT_NE(before.Find("Keep"), nullptr);
}

// Each row holds one mistake and the words that must locate it. For example, 4294967296 is 2 to
// the power 32, too large for an int, and its error names the entry as numbers[1], counted from
// zero. The misspelt cuont is deliberate. The row names also become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadDocuments,
    ::testing::Values(
        BadDocumentCase{"MalformedJson", R"({"objects": [ {"name": "A", }])", {"Malformed JSON", "Demo.scene.json"}},
        BadDocumentCase{"UnknownComponent",
                        R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "test.Nope"}]}]}]})",
                        {"Demo.scene.json", "A/B", "test.Nope", "unknown component type"}},
        BadDocumentCase{
            "WrongFieldType",
            R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"count": "three"}}]}]})",
            {"object 'A'", "field 'count'", "expected a number"}},
        // A whole number too large for the field's type was once converted as it stood (undefined).
        BadDocumentCase{
            "IntegerFieldOutOfRange",
            R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"count": 3.9e117}}]}]})",
            {"field 'count'", "expected an integer in range"}},
        BadDocumentCase{
            "IntegerListEntryOutOfRange",
            R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"numbers": [1, 4294967296]}}]}]})",
            {"field 'numbers[1]'", "expected an integer in range"}},
        BadDocumentCase{
            "EnumNumberOutOfRange",
            R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"mood": 99999999999}}]}]})",
            {"field 'mood'", "expected a name of Mood"}},
        BadDocumentCase{
            "LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 1e30}]})", {"\"layer\" must be an integer in range"}},
        BadDocumentCase{"UnknownField",
                        R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"cuont": 1}}]}]})",
                        {"field 'cuont'", "no such field"}},
        BadDocumentCase{
            "MissingReference",
            R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"friendObject": "A/Ghost"}}]}]})",
            {"field 'friendObject'", "A/Ghost"}},
        BadDocumentCase{
            "MissingAsset",
            R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"settings": "Quiet"}}]}]})",
            {"field 'settings'", "Quiet"}},
        BadDocumentCase{
            "BadEnumName",
            R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"mood": "Sleepy"}}]}]})",
            {"'Sleepy' is not a value of Mood"}},
        // Built by the document builder, whose every level is a call: this once overflowed the stack.
        BadDocumentCase{"NestedTooDeeply", DeeplyNestedScene(), {"Demo.scene.json", "nests deeper than 128 levels"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DocumentTest, UnknownAddressesGoThroughTheFailureHandler) {
  catalog.AddRoot(dir.Path());
  std::string seen;
  // The call returns the handler it replaces, which is kept so that it can be put back below.
  auto previous = catalog.SetFailureHandler([&](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const CatalogException& c) {
      seen = c.Address();
    }
    throw InvalidOperationException("replaced");  // a handler may put its own error in place
  });
  // The caller sees the handler's exception in place of the catalog's own, while the handler
  // itself saw the original with its address.
  EXPECT_THROW(catalog.LoadScene("Nowhere", LoadSceneMode::Single), InvalidOperationException);
  EXPECT_EQ(seen, "Nowhere");
  // With the earlier handler back, the next failed load reaches the caller as a plain
  // CatalogException. It also removes the lambda, which refers to a local variable.
  catalog.SetFailureHandler(previous);
  try {
    catalog.Load<doctest::Settings>("Nowhere");
    FAIL();
  } catch (const CatalogException& e) {
    EXPECT_EQ(e.Address(), "Nowhere");
  }
}

// A and B name each other, and C leads into the loop from outside. Loading C shows that the loop
// is found even when the first asset is not part of it.
TEST_F(DocumentTest, AnAssetThatNeedsItselfIsAnErrorNotAStackOverflow) {
  TypeRegistry::Instance().RegisterAsset<doctest::Chained>("test.Chained");
  dir.Write("A.asset.json", R"({"class": "test.Chained", "fields": {"next": "B"}})");
  dir.Write("B.asset.json", R"({"class": "test.Chained", "fields": {"next": "A"}})");
  dir.Write("C.asset.json", R"({"class": "test.Chained", "fields": {"next": "B"}})");
  catalog.AddRoot(dir.Path());
  // With no handler set, the exception comes straight to the catch below.
  catalog.SetFailureHandler(nullptr);
  try {
    catalog.Load<doctest::Chained>("C");
    FAIL() << "the loop loaded";
  } catch (const CatalogException& e) {
    // The chain is printed from the asset that was asked for and ends at the first repeat, here
    // the second B.
    EXPECT_NE(std::string(e.what()).find("refers to itself: C -> B -> A -> B"), std::string::npos) << e.what();
  }
  dir.Write("D.asset.json", R"({"class": "test.Chained", "fields": {"next": "E"}})");
  // E has no fields and so its next stays unset, which ends the chain. This is the ordinary case
  // that must still load after the failure.
  dir.Write("E.asset.json", R"({"class": "test.Chained"})");
  catalog.AddRoot(dir.Path());
  EXPECT_EQ(catalog.Load<doctest::Chained>("D")->next->Address(), "E");  // the catalog still works
}

TEST_F(DocumentTest, SingleLoadsReplaceScenesAndKeepSurvivors) {
  Scene& first = Load(R"({"objects": [{"name": "A"}, {"name": "Keeper"}]})");
  DontDestroyOnLoad(first.Find("Keeper")->AsRef());
  // Kept to see the object go: the reference turns false once A is destroyed with its scene.
  Ref<SceneObject> a = first.Find("A")->AsRef();
  dir.Write("Other.scene.json", R"({"name": "Other", "objects": [{"name": "B"}]})");
  catalog.AddRoot(dir.Path());
  Task<Ref<Scene>> load = catalog.LoadSceneAsync("Other", LoadSceneMode::Single);
  // The asynchronous load does not finish inside the call, even for a tiny scene; it completes in
  // the engine step that follows.
  EXPECT_FALSE(load.IsCompleted());
  engine.Step(1 / 60.f);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ(engine.ActiveScene()->Name(), "Other");
  EXPECT_FALSE(a);
  // Keeper was moved out of the first scene by DontDestroyOnLoad, so replacing that scene does not
  // take it along.
  EXPECT_NE(engine.PersistentScene().Find("Keeper"), nullptr);
}

TEST_F(DocumentTest, AValueInAnErrorIsQuotedAsAnExcerpt) {
  std::string numbers;
  for (int i = 0; i < 10000; ++i) numbers += "12345,";
  // The list is about 60000 characters long and stands where a vector belongs. The final 1 follows
  // the last comma, so the JSON itself is valid and the error is about the value's type.
  std::string error = LoadError(
      R"({"objects": [{"name": "A", "components": [{"type": "test.Everything", "fields": {"offset": [)" + numbers + "1]}}]}]}");
  EXPECT_NE(error.find("found an array [12345,12345,"), std::string::npos) << error.substr(0, 300);
  EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
}

// Layouts that include themselves, directly or round a loop, and chains of layouts without end.
TEST_F(DocumentTest, LayoutsThatIncludeThemselvesAreAnErrorNamingTheChain) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* address;
    bool isScene;
    std::string mention;
  };
  // Forty layouts, each naming the next. The limit of 16 is met long before L39, whose target L40
  // does not exist, so the error is about depth and not about a missing file.
  std::vector<std::pair<std::string, std::string>> longChain;
  for (int i = 0; i < 40; ++i) {
    // The raw string is closed around the number: for i = 0 the file L0.layout.json refers to the
    // layout L1.
    longChain.push_back({"L" + std::to_string(i) + ".layout.json",
                         R"({"objects": [{"name": "N", "children": [{"layout": "L)" + std::to_string(i + 1) + R"("}]}]})"});
  }
  const std::vector<Case> cases = {
      {"a layout in itself",
       {{"Loop.layout.json", R"({"objects": [{"name": "A", "children": [{"layout": "Loop"}]}]})"}},
       "Loop",
       false,
       "includes itself: Loop -> Loop"},
      {"two layouts in each other",
       {{"Ping.layout.json", R"({"objects": [{"name": "A", "children": [{"layout": "Pong"}]}]})"},
        {"Pong.layout.json", R"({"objects": [{"layout": "Ping"}]})"}},
       "Ping",
       false,
       "includes itself: Ping -> Pong -> Ping"},
      {"a scene naming itself",
       {{"Room.scene.json", R"({"objects": [{"name": "Floor"}, {"layout": "Room"}]})"}},
       "Room",
       true,
       "includes itself: Room -> Room"},
      {"a loop below a scene",
       {{"Hall.scene.json", R"({"objects": [{"layout": "Ping"}]})"},
        {"Ping.layout.json", R"({"objects": [{"name": "A", "children": [{"layout": "Pong"}]}]})"},
        {"Pong.layout.json", R"({"objects": [{"layout": "Ping"}]})"}},
       "Hall",
       true,
       "includes itself: Hall -> Ping -> Pong -> Ping"},
      {"a chain without end", longChain, "L0", false, "layouts nest deeper than 16: L0 -> L1 -> L2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own directory and catalog, because the names Ping and Pong are used by
    // more than one case.
    TempDir content;
    for (const auto& [file, text] : c.files) content.Write(file, text);
    Catalog local;
    local.AddRoot(content.Path());
    local.SetFailureHandler(nullptr);
    Scene& before = engine.CreateScene("Before");
    engine.SetActiveScene(&before);
    std::string error;
    try {
      // Scenes and layouts enter the catalog by different calls, and both have to detect the loop.
      if (c.isScene) local.LoadScene(c.address, LoadSceneMode::Single);
      else local.Instantiate(c.address);
    } catch (const CatalogException& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    EXPECT_EQ(engine.Scenes().size(), 1u);
    // An instantiated layout would have landed in this active scene, so an empty root list shows
    // that the outer objects were cleared away too.
    EXPECT_TRUE(before.GetRootObjects().empty()) << "nothing half-built is left";
    // Unloaded so that the next case, which creates its own Before, again counts exactly one
    // scene.
    engine.UnloadScene(&before);
  }
}
