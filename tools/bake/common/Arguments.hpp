#pragma once
// Command-line options of the baker: "--key value" pairs and plain positional values.
#include <map>
#include <string>
#include <vector>

namespace slime::bake {

class Arguments {
public:
    Arguments(int argc, char** argv);
    explicit Arguments(const std::vector<std::string>& args);

    // The value of --key; throws BakeError naming the option when it is missing.
    const std::string& Required(const std::string& key) const;
    std::string Optional(const std::string& key, const std::string& fallback) const;
    const std::vector<std::string>& Positional() const { return positional_; }

private:
    void Parse(const std::vector<std::string>& args);
    std::map<std::string, std::string> options_;
    std::vector<std::string> positional_;
};

}  // namespace slime::bake
