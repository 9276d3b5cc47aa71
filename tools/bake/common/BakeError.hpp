#pragma once
// The one error type of the content bakers: every failure carries a message that names the
// file or asset it concerns, so a broken source is found without a debugger.
#include <stdexcept>
#include <string>

namespace slime::bake {

class BakeError : public std::runtime_error {
public:
    explicit BakeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace slime::bake
