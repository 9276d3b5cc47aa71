/*
 * Checks the dictionaries that keep their pairs in a public list, which scenes and saved records
 * can carry. The plain kind accepts whatever the list holds, duplicates included. The enum and
 * bool kinds fix their keys: a list with missing or foreign keys is rebuilt to one pair per
 * possible key, keeping the values that still fit. The tables come from code, from a scene loaded
 * through RadiusTable, or from RecordJson.
 */
#include "trellin/Utility/SerializableDictionary.hpp"

#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "trellin/Attribute/BackingFieldAttribute.hpp"
#include "trellin/Core/RecordJson.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace trellin_test {
namespace {

using namespace Quibblo::Trellin;

// The gap before Spine separates number from position: it is the third value but is stored as 4.
PUDDLE_ENUM(Shape, Base, Liquid, Spine = 4)

// A component whose scene-set table is keyed by an enumeration.
class RadiusTable : public puddle::Component {
 public:
  EnumSerializableDictionary<Shape, float> radii;
  BoolSerializableDictionary<std::string> labels;
  static void Bind(puddle::Binder<RadiusTable>& b) {
    b.Field("radii", &RadiusTable::radii);
    b.Field("labels", &RadiusTable::labels);
  }
};

class SerializableDictionaryTest : public FrameworkTest {
 protected:
  // The name must equal the type string in LoadTable's scene text, or the scene could not find the
  // component.
  SerializableDictionaryTest() { puddle::TypeRegistry::Instance().RegisterComponent<RadiusTable>("TrellinTests.RadiusTable"); }
  // `fields` is JSON text pasted into a scene with one object. Single mode replaces the scene
  // before it, so the search meets just the new table. The reference is to a component of that
  // scene and must not be used after another load.
  RadiusTable& LoadTable(const std::string& fields) {
    AddScene("Tables", R"([{"name": "T", "components": [{"type": "TrellinTests.RadiusTable", "fields": )" + fields + "}]}]");
    catalog.LoadScene("Tables", puddle::LoadSceneMode::Single);
    return *engine.FindObjectOfType<RadiusTable>();
  }
};

TEST_F(SerializableDictionaryTest, SettingAKeyTwiceKeepsOnePairAtTheFirstPosition) {
  SerializableDictionary<std::string, int> d;
  d.Set("a", 1);
  d.Set("b", 2);
  d.Set("a", 3);
  ASSERT_EQ(d.Count(), 2);
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d["a"], 3);
  EXPECT_EQ(d["missing"], 0);
  EXPECT_EQ(d.Count(), 2);  // reading adds nothing
}

TEST_F(SerializableDictionaryTest, TryGetValueOfAnAbsentKeyAddsItWithTheDefault) {
  SerializableDictionary<std::string, int> d;
  d.Set("a", 7);
  int value = -1;
  EXPECT_TRUE(d.TryGetValue("a", value));
  EXPECT_EQ(value, 7);
  // Unlike operator[], a miss here writes twice: `value` goes from 7 to 0, and the pair b → 0
  // joins the table, raising the count to 2.
  EXPECT_FALSE(d.TryGetValue("b", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(d.ContainsKey("b"));
  EXPECT_EQ(d.Count(), 2);
}

TEST_F(SerializableDictionaryTest, ToDictionaryFailsOnDuplicateKeys) {
  SerializableDictionary<std::string, int> d;
  // Filling the list directly bypasses Set, which would have merged the two pairs into one.
  d.keyValuePairs = {{"a", 1}, {"a", 2}};
  EXPECT_THROW(d.ToDictionary(), puddle::ArgumentException);
  // A lookup stops at the first match. Remove is given key and value, so {a, 1} goes and {a, 2}
  // stays, after which the conversion succeeds.
  EXPECT_EQ(d["a"], 1);
  EXPECT_TRUE(d.Remove({"a", 1}));
  EXPECT_EQ(d.ToDictionary(), (std::map<std::string, int>{{"a", 2}}));
}

TEST_F(SerializableDictionaryTest, AnEmptyEnumTableReadsAsOnePairPerValue) {
  EnumSerializableDictionary<Shape, float> d;
  // Nothing was set, yet the first read already sees the three keys, each with the default value
  // 0.
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.Keys(), (std::vector<Shape>{Shape::Base, Shape::Liquid, Shape::Spine}));
  EXPECT_EQ(d[Shape::Spine], 0.0f);
}

TEST_F(SerializableDictionaryTest, DocumentTablesAreKeyFixedAfterReading) {
  // Liquid is missing, "7" left the enumeration: the rebuilt table keeps Base and Spine's values.
  RadiusTable& t = LoadTable(R"({"radii": {"keyValuePairs": [{"key": "Spine", "value": 0.5}, {"key": 7, "value": 9},
                                                              {"key": "Base", "value": 1.5}]},
                                "labels": {"keyValuePairs": [{"key": true, "value": "yes"}]}})");
  // Base's 1.5 moves to the front, Liquid gets 0 and Spine's 0.5 goes last; the 9 under key 7 is
  // dropped.
  EXPECT_EQ(t.radii.Keys(), (std::vector<Shape>{Shape::Base, Shape::Liquid, Shape::Spine}));
  EXPECT_EQ(t.radii.Values(), (std::vector<float>{1.5f, 0.0f, 0.5f}));
  // The document held only true; false is added ahead of it, in ascending order.
  EXPECT_EQ(t.labels.Keys(), (std::vector<bool>{false, true}));
  EXPECT_EQ(t.labels[true], "yes");
}

TEST_F(SerializableDictionaryTest, AValidTableIsLeftAsWritten) {
  RadiusTable& t = LoadTable(R"({"radii": {"keyValuePairs": [{"key": "Spine", "value": 3}, {"key": "Base", "value": 1},
                                                              {"key": "Liquid", "value": 2}]}})");
  // Each key is there exactly once, so there is no rebuild, and an order other than ascending is
  // no reason for one.
  EXPECT_EQ(t.radii.Keys(), (std::vector<Shape>{Shape::Spine, Shape::Base, Shape::Liquid}));
  // labels is absent from this document and still reads as two pairs, one for false and one for
  // true.
  EXPECT_EQ(t.labels.Count(), 2);
}

TEST_F(SerializableDictionaryTest, StoredFormWritesEnumKeysAsNumbersAndFixesKeysBeforeWriting) {
  EnumSerializableDictionary<Shape, int> d;
  d.keyValuePairs = {{Shape::Liquid, 2}};
  // The lone Liquid pair grows to three before writing: its 2 stays under key 1, and keys 0 and 4
  // are added with 0.
  EXPECT_EQ(DumpCompact(RecordJson<EnumSerializableDictionary<Shape, int>>::Write(d)),
            R"({"keyValuePairs":[{"key":0,"value":0},{"key":1,"value":2},{"key":4,"value":0}]})");
  EnumSerializableDictionary<Shape, int> back;
  RecordJson<EnumSerializableDictionary<Shape, int>>::Read(Json::parse(R"({"keyValuePairs":[{"key":4,"value":8}]})"), back);
  // Reading fixes the keys as well: the 8 under key 4 lands in third place behind two zeros.
  EXPECT_EQ(back.Values(), (std::vector<int>{0, 0, 8}));
}

TEST_F(SerializableDictionaryTest, BackingFieldNamesThePropertyFromTheFieldName) {
  struct Case {
    std::string field, preset, expected;
  };
  // A leading m_ or _ is cut off and the next letter raised, so _speed gives Speed. m_ alone
  // leaves nothing and the name stays empty. A preset name wins, whatever the field is called.
  for (const auto& c : std::vector<Case>{{"m_isHighlighted", "", "IsHighlighted"},
                                         {"_speed", "", "Speed"},
                                         {"speed", "", "Speed"},
                                         {"m_", "", ""},
                                         {"m_value", "Given", "Given"}}) {
    BackingFieldAttribute a{c.preset};
    a.SetPropertyNameIfEmpty(c.field);
    EXPECT_EQ(a.PropertyName, c.expected) << c.field;
  }
}

}  // namespace
}  // namespace trellin_test
