#pragma once
// Line helpers of the text formats of the bake (scores, recipes).
#include <string>
#include <vector>

namespace slime::bake {

// The line without its comment: '#' starts one only at the start of a word, so sharps ("F#4")
// stay notes.
std::string StripComment(const std::string& line);
// The words of a line, split at white space.
std::vector<std::string> Words(const std::string& line);

}  // namespace slime::bake
