/*
 * Checks slash-separated addresses and turns the valid ones into file paths under a root folder.
 */
#include "tools/bake/common/Address.hpp"

#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

bool IsValidAddress(const std::string& address) {
    if (address.empty() || address.front() == '/' || address.back() == '/') return false;
    char previous = '/';
    for (char c : address) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
        // A doubled slash would make an empty segment. The accepted set has no dot, so no segment
        // can be "..".
        if (!ok || (c == '/' && previous == '/')) return false;
        previous = c;
    }
    return true;
}

std::filesystem::path AddressPath(const std::filesystem::path& root, const std::string& address, const std::string& extension) {
    if (!IsValidAddress(address)) {
        throw BakeError("'" + address + "' is not a valid address (ASCII letters, digits, _ - and /)");
    }
    // The extension brings its own dot: "Slime/Base" with ".png" gives Slime/Base.png under root.
    return root / (address + extension);
}

}  // namespace slime::bake
