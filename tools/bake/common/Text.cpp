/*
 * Cuts comments off text lines and splits lines into words.
 */
#include "tools/bake/common/Text.hpp"

#include <cctype>
#include <sstream>

namespace slime::bake {

std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // In "F#4 # end" the first '#' follows a letter and stays; the second follows a space and
        // cuts.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace slime::bake
