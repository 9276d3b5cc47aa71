/*
 * Splits a command line in one pass into named options and positional values. Both constructors
 * feed the same parser, and later lookups only read its result.
 */
#include "tools/bake/common/Arguments.hpp"

#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

Arguments::Arguments(int argc, char** argv) { Parse(std::vector<std::string>(argv, argv + argc)); }

Arguments::Arguments(const std::vector<std::string>& args) { Parse(args); }

void Arguments::Parse(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        // The word after an option is its value whatever it looks like: "--out --x" stores "--x"
        // under "out". A repeated option keeps the last value.
        if (args[i].rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) throw BakeError("option " + args[i] + " needs a value");
            options_[args[i].substr(2)] = args[i + 1];
            ++i;
        } else {
            positional_.push_back(args[i]);
        }
    }
}

const std::string& Arguments::Required(const std::string& key) const {
    const auto it = options_.find(key);
    if (it == options_.end()) throw BakeError("missing option --" + key);
    return it->second;
}

std::string Arguments::Optional(const std::string& key, const std::string& fallback) const {
    const auto it = options_.find(key);
    return it == options_.end() ? fallback : it->second;
}

}  // namespace slime::bake
