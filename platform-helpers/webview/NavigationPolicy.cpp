/*
 * Decides from the text of an address, without touching the disk, whether a page may go there. The
 * constructor reduces the shown page's address to a folder through FileUrlPath, and MayOpen puts
 * each file address through the same function, so both sides are compared decoded and normalized.
 */
#include "platform-helpers/webview/NavigationPolicy.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace puddle::webview {
namespace {

std::string Lower(std::string_view s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // An escape needs two digits after the percent sign: "%41" gives 4 * 16 + 1 = 65, "A", while a
    // trailing "%4" fails the whole decode.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = HexValue(s[i + 1]);
    const int lo = HexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

std::string_view SchemeOf(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string_view scheme = url.substr(0, colon);
  bool ok = std::all_of(scheme.begin(), scheme.end(),
                        [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
  return ok ? scheme : std::string_view{};
}

}  // namespace

std::optional<std::string> FileUrlPath(std::string_view url) {
  // The scheme test comes first: it proves that "file:" is there, so substr(5) cannot throw, and
  // the "//" test does the same for substr(7).
  if (Lower(SchemeOf(url)) != "file" || url.substr(5, 2) != "//") return std::nullopt;
  std::string_view rest = url.substr(7);
  // Query and fragment are cut before decoding, so an escaped "%23" stays part of the file name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string host = Lower(rest.substr(0, slash));
  if (!host.empty() && host != "localhost") return std::nullopt;
  auto decoded = PercentDecode(rest.substr(slash));
  if (!decoded) return std::nullopt;
  // Normalizing must follow decoding, so that escaped dots collapse too: "/a/%2e%2e/b" becomes
  // "/b".
  std::string normal = std::filesystem::path(*decoded).lexically_normal().string();
  if (normal.empty() || normal[0] != '/') return std::nullopt;
  return normal;
}

NavigationPolicy::NavigationPolicy(std::string_view shownUrl) {
  if (auto path = FileUrlPath(shownUrl)) {
    std::filesystem::path folder = std::filesystem::path(*path).parent_path();
    folder_ = folder.string();
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    // A page straight under the root would open the whole disk to its links.
    if (folder_ == "/") folder_.clear();
  }
}

bool NavigationPolicy::MayOpen(std::string_view url) const {
  if (url == "about:blank") return true;
  const std::string scheme = Lower(SchemeOf(url));
  if (scheme == "http" || scheme == "https") return url.substr(scheme.size() + 1, 2) == "//";
  if (scheme != "file" || folder_.empty()) return false;
  auto path = FileUrlPath(url);
  // With folder "/g/pages", "/g/pages/a.html" passes, "/g/pages2/a.html" fails the slash test, and
  // "/g/pages/" itself is too short.
  return path && path->size() > folder_.size() + 1 && path->compare(0, folder_.size(), folder_) == 0 &&
         (*path)[folder_.size()] == '/';
}

}  // namespace puddle::webview
