/*
 * Checks the helpers that stand between raw JSON text and the document loader: parsing with a
 * nesting cap, short descriptions of values for error messages, and number conversion that refuses
 * what does not fit. Each test is a table of inputs with expected results, followed by a few cases
 * that do not fit the table. Very deep and very long inputs are used throughout, since both the
 * parsing and the messages have to stay bounded.
 */
#include "engine/content/JsonText.hpp"

#include <gtest/gtest.h>

using namespace puddle;

namespace {

// Wraps the inner text in matching arrays: a depth of 2 around 1 gives [[1]]. With nothing inside,
// the innermost array is empty and still counts as a level.
std::string Nested(int depth, const std::string& inside = "") {
  return std::string(depth, '[') + inside + std::string(depth, ']');
}

}  // namespace

TEST(JsonText, NestingIsCappedAndBracketsInStringsDoNotCount) {
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  // The depths are built from the cap, so each pair of rows sits right at its edge. In the escaped
  // backslash row the string ends after the backslash, so the outer array plus a full cap of
  // brackets is one level too many. In the escaped quote row the string goes on, and its 10000
  // braces are only text.
  const std::vector<Case> cases = {
      {"at the cap", Nested(kMaxJsonDepth), true},
      {"one past the cap", Nested(kMaxJsonDepth + 1), false},
      {"objects count as arrays do", std::string("{\"a\":") + Nested(kMaxJsonDepth - 1) + "}", true},
      {"objects one past the cap", std::string("{\"a\":") + Nested(kMaxJsonDepth) + "}", false},
      {"brackets inside a string", "[\"" + std::string(10000, '[') + "\"]", true},
      {"an escaped quote does not end the string", "[\"\\\"" + std::string(10000, '{') + "\"]", true},
      {"an escaped backslash does", "[\"\\\\\"," + Nested(kMaxJsonDepth) + "]", false},
      {"siblings do not add up", "[" + Nested(kMaxJsonDepth - 1) + "," + Nested(kMaxJsonDepth - 1) + "]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.accepted) {
      EXPECT_NO_THROW(ParseJsonText(c.text));
    } else {
      try {
        ParseJsonText(c.text);
        ADD_FAILURE() << "accepted";
      } catch (const JsonTextException& e) {
        // The number 128 is written out here while the rows use the constant, so changing the cap
        // means changing this text as well.
        EXPECT_NE(std::string(e.what()).find("nests deeper than 128 levels"), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_THROW(ParseJsonText("{\"a\": tru}"), JsonTextException);
  // The parser quotes the token it choked on; a long one is cut to an excerpt.
  try {
    // The string is never closed, so the parser fails with all 100000 characters as its last
    // token.
    ParseJsonText("[\"" + std::string(100000, 'x'));
    ADD_FAILURE() << "accepted";
  } catch (const JsonTextException& e) {
    EXPECT_LT(std::string(e.what()).size(), 300u);
    EXPECT_NE(std::string(e.what()).find("last read: '\"xxxxxxxx"), std::string::npos) << e.what();
  }
  // nlohmann::json sorts its keys, so a comes first although b is written first. A type that keeps
  // the written order would give b.
  EXPECT_EQ(ParseJsonText<nlohmann::json>("{\"b\": 1, \"a\": 2}").begin().key(), "a");  // either kind of document
}

TEST(JsonText, DescriptionsGiveTheKindAndAShortExcerpt) {
  std::string manyNumbers = "[";
  for (int i = 0; i < 1000; ++i) manyNumbers += "1234,";
  manyNumbers += "1]";
  // The excerpt is compact JSON without spaces, and its opening quote or bracket counts towards
  // the length. In the long number list, one bracket, eight numbers of four digits and seven
  // commas make 40 characters before the ellipsis.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3", "the number 3"},
      {"true", "true"},
      {"null", "null"},
      {"\"Game01\"", "a string \"Game01\""},
      {"[1, 2]", "an array [1,2]"},
      {"{\"a\": {\"b\": [true]}}", "an object {\"a\":{\"b\":[true]}}"},
      {manyNumbers, "an array [1234,1234,1234,1234,1234,1234,1234,1234…"},
      {Nested(kMaxJsonDepth), "an array " + std::string(kJsonExcerptLength, '[') + "…"},
      {"\"" + std::string(5000, 'x') + "\"", "a string \"" + std::string(kJsonExcerptLength - 1, 'x') + "…"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(DescribeJson(ParseJsonText(text)), expected) << text.substr(0, 60);
  // A value built in code is not capped: the excerpt still stops early.
  nlohmann::ordered_json deep = nlohmann::ordered_json::array();
  // Wraps the value in one more array on each pass, moving it so that the growing value is not
  // copied.
  for (int i = 0; i < 100000; ++i) deep = nlohmann::ordered_json::array({std::move(deep)});
  // Sizes are in bytes, and the ellipsis takes more than one in UTF-8, so its size is measured and
  // not counted as 1.
  EXPECT_EQ(DescribeJson(deep).size(), std::string("an array ").size() + kJsonExcerptLength + std::string("…").size());
}

TEST(JsonText, NumbersConvertOnlyWhenTheyFitTheType) {
  struct Case {
    const char* text;
    std::optional<long long> asInt;       // as int
    std::optional<long long> asUnsigned;  // as unsigned char
  };
  // Whole numbers written with a fraction part are accepted, so 2.0 gives 2 while 2.5 gives
  // nothing. The largest int is 2147483647 and one more is refused, whether written as an integer
  // or as 2147483648.0. Strings and booleans are not numbers, even when they look like one.
  const Case cases[] = {
      {"3", 3, 3},
      {"-1", -1, std::nullopt},
      {"255", 255, 255},
      {"256", 256, std::nullopt},
      {"2.0", 2, 2},
      {"2.5", std::nullopt, std::nullopt},
      {"2147483647", 2147483647, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483648", -2147483648LL, std::nullopt},
      {"2147483648.0", std::nullopt, std::nullopt},
      {"3.88889e117", std::nullopt, std::nullopt},
      {"18446744073709551615", std::nullopt, std::nullopt},
      {"\"3\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto value = nlohmann::ordered_json::parse(c.text);
    auto i = JsonNumberAs<int>(value);
    auto u = JsonNumberAs<unsigned char>(value);
    EXPECT_EQ(i.has_value(), c.asInt.has_value()) << c.text;
    // Guards the dereference: when only one side has a value, the check above has already reported
    // it.
    if (i && c.asInt) {
      EXPECT_EQ(*i, *c.asInt) << c.text;
    }
    EXPECT_EQ(u.has_value(), c.asUnsigned.has_value()) << c.text;
    if (u && c.asUnsigned) {
      EXPECT_EQ(*u, *c.asUnsigned) << c.text;
    }
  }
  EXPECT_FLOAT_EQ(*JsonNumberAs<float>(nlohmann::json::parse("1.5")), 1.5f);
  // 1e300 is far beyond the largest float, about 3.4e38, but fits a double, as the next line
  // shows.
  EXPECT_FALSE(JsonNumberAs<float>(nlohmann::json::parse("1e300")));
  EXPECT_DOUBLE_EQ(*JsonNumberAs<double>(nlohmann::json::parse("1e300")), 1e300);
}
