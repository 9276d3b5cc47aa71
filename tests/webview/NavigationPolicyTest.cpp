/*
 * Pins down which addresses a web view may open while a given page is shown, and how file
 * addresses become local paths. A NavigationPolicy is built from the address of the shown page,
 * and the folder of that page decides which local files MayOpen accepts. The cases are tables
 * whose rows print their address when they fail.
 */
#include "platform-helpers/webview/NavigationPolicy.hpp"

#include <gtest/gtest.h>

namespace puddle::webview {
namespace {

TEST(NavigationPolicy, LetsPagesGoToTheWebAndToLocalPagesBesideTheShownOneOnly) {
  const NavigationPolicy policy("file:///opt/slime/content/top/faq/index.html");
  EXPECT_EQ(policy.LocalFolder(), "/opt/slime/content/top/faq");
  struct Case {
    const char* url;
    bool allowed;
  };
  // Fragment, query, the case of the scheme and a localhost host make no difference, and
  // subfolders count as beside the page. Paths are judged after decoding and dot removal:
  // faq/%2e%2e/privacy.html means top/privacy.html, which is outside. The faqs row shows that a
  // bare string prefix is not enough; the match has to end at a slash.
  const Case cases[] = {
      {"file:///opt/slime/content/top/faq/index.html", true},
      {"file:///opt/slime/content/top/faq/index.html#timer", true},
      {"file:///opt/slime/content/top/faq/more/page.html?x=1", true},
      {"file://localhost/opt/slime/content/top/faq/b.html", true},
      {"FILE:///opt/slime/content/top/faq/b.html", true},
      {"file:///opt/slime/content/top/faq/a%20b.html", true},
      {"https://example.org/help", true},
      {"http://example.org/", true},
      {"HTTPS://example.org/", true},
      {"about:blank", true},
      {"file:///opt/slime/content/top/faq", false},  // the folder itself lists files
      {"file:///opt/slime/content/top/faq/", false},
      {"file:///opt/slime/content/top/faq/../privacy.html", false},
      {"file:///opt/slime/content/top/faq/%2e%2e/privacy.html", false},
      {"file:///opt/slime/content/top/faq/..%2f..%2fapp.json", false},
      {"file:///opt/slime/content/top/faqs/index.html", false},
      {"file:///etc/passwd", false},
      {"file://otherhost/opt/slime/content/top/faq/index.html", false},
      {"file:///opt/slime/content/top/faq/a%00.html", false},
      {"file:///opt/slime/content/top/faq/a%zz.html", false},
      {"file:///opt/slime/content/top/faq/a%2", false},
      {"file:opt/slime/content/top/faq/index.html", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<p>hi</p>", false},
      {"ftp://example.org/", false},
      {"mailto:someone@example.org", false},
      {"about:config", false},
      {"blob:https://example.org/1", false},
      {"http:example.org", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(policy.MayOpen(c.url), c.allowed) << c.url;
}

TEST(NavigationPolicy, AWebPageOrAPageAtTheRootOpensNoLocalFiles) {
  // A page without a usable folder must open no local file at all; taken as a prefix, an empty
  // folder would match every path.
  for (const char* shown : {"https://example.org/faq/index.html", "file:///index.html", "file://host/a/b.html", ""}) {
    const NavigationPolicy policy(shown);
    EXPECT_EQ(policy.LocalFolder(), "") << shown;
    EXPECT_FALSE(policy.MayOpen("file:///a/b.html")) << shown;
    EXPECT_FALSE(policy.MayOpen("file:///index.html")) << shown;
    EXPECT_TRUE(policy.MayOpen("https://example.org/")) << shown;
  }
}

TEST(FileUrlPath, DecodesAndNormalisesLocalAddressesOnly) {
  struct Case {
    const char* url;
    std::optional<std::string> path;
  };
  // In /a/./b/../x.html the single dot goes, then b goes with the double dot, leaving /a/x.html.
  // Escapes decode byte by byte, so three of them make one UTF-8 character.
  const Case cases[] = {
      {"file:///a/b%20c/x.html#q", "/a/b c/x.html"},
      {"file:///a/./b/../x.html", "/a/x.html"},
      {"file://LOCALHOST/x", "/x"},
      {"file:///%E3%81%82.html", "/あ.html"},
      {"file://", std::nullopt},
      {"file:x", std::nullopt},
      {"https:///a", std::nullopt},
      {"file://h/a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUrlPath(c.url), c.path) << c.url;
}

}  // namespace
}  // namespace puddle::webview
