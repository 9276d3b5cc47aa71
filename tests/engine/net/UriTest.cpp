/*
 * Checks that Uri::Parse splits absolute addresses into their parts and throws UriFormatException
 * for the rest.
 */
#include "engine/net/Uri.hpp"

#include <gtest/gtest.h>

namespace puddle {
namespace {

TEST(UriTest, SplitsAbsoluteAddressesAndRejectsOthers) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
  };
  const Case good[] = {
      {"https://Example.invalid/Data/ad/banner.json", "https", "example.invalid", -1, "/Data/ad/banner.json"},
      {"http://127.0.0.1:8080", "http", "127.0.0.1", 8080, "/"},
      {"HTTP://user@host.invalid:1/a?b=c#d", "http", "host.invalid", 1, "/a?b=c#d"},
      {"market://details?id=x", "market", "details", -1, "?id=x"},
  };
  for (const auto& c : good) {
    Uri uri = Uri::Parse(c.text);
    EXPECT_EQ(uri.Scheme(), c.scheme) << c.text;
    EXPECT_EQ(uri.Host(), c.host) << c.text;
    // A port of -1 means the address named none; no default is filled in for the scheme.
    EXPECT_EQ(uri.Port(), c.port) << c.text;
    EXPECT_EQ(uri.PathAndQuery(), c.path) << c.text;
    // Scheme and host are read back in lower case, but ToString keeps the text as it was given.
    EXPECT_EQ(uri.ToString(), c.text);
  }
  // Among these, 99999 is above the highest port, 65535, and a scheme may not begin with a digit.
  for (const char* bad : {"", "banner.json", "/Data/ad", "http://", "http:///x", "https://host:99999/", "https://host:8a/",
                          "ht tp://x", "https://a b/", "1http://x", "://x"}) {
    EXPECT_THROW(Uri::Parse(bad), UriFormatException) << bad;
  }
}

}  // namespace
}  // namespace puddle
