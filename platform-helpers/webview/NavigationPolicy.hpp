#pragma once
// Which addresses the web view helper lets a page go to: web pages, and local pages inside the
// folder of the page the game showed (its shipped pages), nothing else. No GTK here, so the rules
// are tested on their own.
#include <optional>
#include <string>
#include <string_view>

namespace puddle::webview {

// The local path of a file address ("file:///a/b%20c/x.html#q" -> "/a/b c/x.html"), made lexically
// normal; nothing for other addresses, a host other than this machine, or a path that decodes to
// a NUL byte or a relative path.
std::optional<std::string> FileUrlPath(std::string_view url);

class NavigationPolicy {
 public:
  // `shownUrl` is the page the game asked for; when it is a file address, its folder is the one
  // local pages may come from.
  explicit NavigationPolicy(std::string_view shownUrl = {});

  bool MayOpen(std::string_view url) const;
  const std::string& LocalFolder() const { return folder_; }

 private:
  std::string folder_;  // without a trailing slash; empty: no local page may open
};

}  // namespace puddle::webview
