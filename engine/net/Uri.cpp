/*
 * Splits address text into its parts from left to right: scheme, authority, then the rest.
 * TryParse builds a local Uri and moves it to the caller only at the end, so a failed parse leaves
 * the target untouched; Parse wraps it and throws instead.
 */
#include "engine/net/Uri.hpp"

#include <algorithm>
#include <cctype>

namespace puddle {
namespace {

std::string UriLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool UriValidSchemeChar(unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }

}  // namespace

bool Uri::TryParse(const std::string& text, Uri& out) {
  if (text.empty()) return false;
  if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return false;
  size_t colon = text.find("://");
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  if (!std::all_of(text.begin(), text.begin() + static_cast<long>(colon), [](unsigned char c) { return UriValidSchemeChar(c); }))
    return false;
  Uri uri;
  uri.original_ = text;
  uri.scheme_ = UriLower(text.substr(0, colon));
  size_t authorityStart = colon + 3;
  size_t authorityEnd = text.find_first_of("/?#", authorityStart);
  if (authorityEnd == std::string::npos) authorityEnd = text.size();
  std::string authority = text.substr(authorityStart, authorityEnd - authorityStart);
  // The last '@' ends the user part, which is dropped from the host.
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  std::string host = authority;
  if (size_t portColon = authority.rfind(':'); portColon != std::string::npos && authority.find(']') == std::string::npos) {
    std::string port = authority.substr(portColon + 1);
    host = authority.substr(0, portColon);
    // At most five digits keep std::stoi in range; 65536 still passes here and is refused below.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return false;
    uri.port_ = std::stoi(port);
    if (uri.port_ > 65535) return false;
  }
  if (host.empty()) return false;
  uri.host_ = UriLower(host);
  // An address that ends with its host gets "/".
  uri.pathAndQuery_ = authorityEnd < text.size() ? text.substr(authorityEnd) : "/";
  out = std::move(uri);
  return true;
}

Uri Uri::Parse(const std::string& text) {
  Uri uri;
  if (!TryParse(text, uri)) throw UriFormatException("Invalid URI: '" + text + "' is not an absolute address.");
  return uri;
}

}  // namespace puddle
