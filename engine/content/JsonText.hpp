#pragma once
// Reading JSON that comes from outside the program (content files, the save file, downloaded
// documents) and talking about it in messages.
//
// Every reader of JSON walks it recursively (the document builder, the field codecs, copies and
// dumps), so text nested without limit would end the program with a stack overflow. Parsing through
// ParseJsonText refuses text nested deeper than kMaxJsonDepth before anything walks it. Messages
// never carry an outside value whole: DescribeJson gives its kind and a short excerpt.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Exception.hpp"

namespace puddle {

// Our deepest document (the header menu layout) nests 19 levels.
inline constexpr int kMaxJsonDepth = 128;
// Characters of a value that a message quotes.
inline constexpr size_t kJsonExcerptLength = 40;

// Text that is not JSON, or that nests too deeply.
class JsonTextException : public Exception {
 public:
  using Exception::Exception;
};

// Throws JsonTextException when arrays and objects in `text` nest deeper than `maxDepth`. Only
// counts brackets outside strings; whether the text is valid JSON is the parser's business.
void CheckJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

// The JSON library's message with the text it quotes ("last read: '...'") cut to an excerpt.
std::string ShortenJsonError(const std::string& message);

// Parses `text` (throws JsonTextException naming the reason, quoting at most an excerpt).
template <class J = nlohmann::ordered_json>
J ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth) {
  CheckJsonDepth(text, maxDepth);
  try {
    return J::parse(text);
  } catch (const typename J::exception& e) {
    throw JsonTextException(ShortenJsonError(e.what()));
  }
}

// "a string \"Game0…\"", "an array [[[[…", "an object {\"a\":1,…", "the number 3", "true", "null".
std::string DescribeJson(const nlohmann::ordered_json& value);
std::string DescribeJson(const nlohmann::json& value);

}  // namespace puddle
