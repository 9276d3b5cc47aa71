#pragma once
// Catalog addresses of baked files. They come from content documents, so they are checked
// before they turn into paths: ASCII letters, digits, '_', '-' and '/' between non-empty parts.
#include <filesystem>
#include <string>

namespace slime::bake {

bool IsValidAddress(const std::string& address);
// <root>/<address><extension>; throws BakeError for an address that is not valid.
std::filesystem::path AddressPath(const std::filesystem::path& root, const std::string& address, const std::string& extension);

}  // namespace slime::bake
