/*
 * Checks the text protocol, one message per line, that carries commands to the overlay and
 * statuses back. Encoding gives a line with its newline, or nothing when a value could break the
 * framing; parsing takes the line without the newline and is just as strict. The tests pair round
 * trips with lists of input that has to be refused.
 */
#include "engine/platform/sdl/OverlayProtocol.hpp"

#include <gtest/gtest.h>

namespace puddle::overlay {
namespace overlay_protocol_test {

Command Show(std::string url, ScreenRect r) { return {CommandKind::Show, std::move(url), r}; }
Command RectCommand(ScreenRect r) { return {CommandKind::Rect, {}, r}; }
Command Visible(bool v) {
  Command c{CommandKind::Visible};
  c.visible = v;
  return c;
}

TEST(OverlayProtocol, CommandsSurviveEncodingAndParsing) {
  struct Case {
    Command command;
    std::string line;
  };
  const Case cases[] = {
      {Show("file:///opt/game/content/top/faq/index.html", {10, 20, 300, 400}),
       "show 10 20 300 400 file:///opt/game/content/top/faq/index.html\n"},
      // A path with spaces stays one address: the address is the rest of the line.
      {Show("file:///home/a b/faq.html", {0, 0, 1, 1}), "show 0 0 1 1 file:///home/a b/faq.html\n"},
      {Show("https://example.org/?q=1&r=2#x", {-50, -7, 0, 0}), "show -50 -7 0 0 https://example.org/?q=1&r=2#x\n"},
      {Show("https://例え.jp/質問", {1, 2, 3, 4}), "show 1 2 3 4 https://例え.jp/質問\n"},
      {RectCommand({1280, 0, 640, 1000}), "rect 1280 0 640 1000\n"},
      {Visible(true), "visible 1\n"},
      {Visible(false), "visible 0\n"},
      {{CommandKind::Close}, "close\n"},
      {{CommandKind::Quit}, "quit\n"},
  };
  for (const auto& c : cases) {
    auto line = EncodeCommand(c.command);
    ASSERT_TRUE(line) << c.line;
    EXPECT_EQ(*line, c.line);
    // The newline only ends a line in the stream, so it is cut off here as a reader of lines would
    // do.
    auto parsed = ParseCommand(std::string_view(*line).substr(0, line->size() - 1));
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(*parsed, c.command) << c.line;
  }
}

TEST(OverlayProtocol, AddressesThatWouldChangeTheCommandStreamAreNotEncoded) {
  // A newline inside an address would start a second command, here a quit. The explicit length of
  // 22 keeps the zero byte and the x after it, where a plain literal would end at the zero. The
  // last address is over the limit by the 20 characters of its prefix.
  const std::string urls[] = {
      "",
      "file:///faq.html\nquit",
      "file:///faq.html\rvisible 0",
      "https://example.org/\tx",
      std::string("https://example.org/\0x", 22),
      "https://example.org/\x7f",
      "https://example.org/" + std::string(kMaxUrlLength, 'a'),
  };
  for (const auto& url : urls) {
    EXPECT_FALSE(EncodeCommand(Show(url, {0, 0, 10, 10}))) << url;
    EXPECT_FALSE(IsSendableUrl(url)) << url;
  }
  EXPECT_FALSE(EncodeCommand(Show("https://example.org/", {0, 0, -1, 10}))) << "negative size";
  EXPECT_FALSE(EncodeCommand(RectCommand({0, 0, 10, -1}))) << "negative size";
  // The number still fits a 32-bit int, so it is refused by a range limit and not by overflow.
  EXPECT_FALSE(EncodeCommand(RectCommand({2000000000, 0, 10, 10}))) << "beyond any desktop";
}

TEST(OverlayProtocol, MalformedCommandLinesAreRefused) {
  // Fields are split by exactly one space, and numbers are plain decimals without a plus sign,
  // fraction or hex prefix. The position may be negative but the size may not, and words after a
  // complete command spoil it.
  const std::string lines[] = {
      "",
      "show",
      "show 1 2 3 4",
      "show 1 2 3 4 ",
      "show 1 2 3 file:///x",
      "show 1 2 3 4 file:///x\r",
      "show  1 2 3 4 file:///x",
      "show 1 2 3 -4 file:///x",
      "show 1.5 2 3 4 file:///x",
      "show 99999999999 2 3 4 file:///x",
      "rect 1 2 3",
      "rect 1 2 3 4 5",
      "rect 1 2 3 4 ",
      "rect a 2 3 4",
      "rect 0x10 2 3 4",
      "rect +1 2 3 4",
      "visible",
      "visible 2",
      "visible 1 ",
      "close now",
      "quit\t",
      "SHOW 1 2 3 4 file:///x",
      "open file:///x",
  };
  for (const auto& line : lines) EXPECT_FALSE(ParseCommand(line)) << "'" << line << "'";
}

TEST(OverlayProtocol, StatusLinesRoundTripAndRefuseWhatIsNotOne) {
  struct Case {
    Status status;
    std::string line;
  };
  const Case cases[] = {
      {{StatusKind::Ready}, "ready\n"},
      {{StatusKind::Loaded, "file:///a/faq.html"}, "loaded file:///a/faq.html\n"},
      {{StatusKind::Refused, "javascript:alert(1)"}, "refused javascript:alert(1)\n"},
      {{StatusKind::Failed, "https://example.org/", "Could not resolve host"},
       "failed https://example.org/ Could not resolve host\n"},
  };
  for (const auto& c : cases) {
    auto line = EncodeStatus(c.status);
    ASSERT_TRUE(line) << c.line;
    EXPECT_EQ(*line, c.line);
    auto parsed = ParseStatus(std::string_view(*line).substr(0, line->size() - 1));
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(*parsed, c.status);
  }
  // A reason from the web engine cannot start a line of its own.
  auto failed = EncodeStatus({StatusKind::Failed, "https://example.org/", "bad\nloaded file:///x"});
  // The newline in the reason became a space, so the text that looks like a loaded status stays
  // part of the failure.
  ASSERT_TRUE(failed);
  EXPECT_EQ(*failed, "failed https://example.org/ bad loaded file:///x\n");
  // Unlike in a command, the address here ends at the first space because a reason may follow it,
  // so an address with a space cannot be sent.
  EXPECT_FALSE(EncodeStatus({StatusKind::Loaded, "file:///a b.html"})) << "an address with a space";
  EXPECT_FALSE(EncodeStatus({StatusKind::Loaded, "file:///a\nready"}));
  EXPECT_FALSE(EncodeStatus({StatusKind::Loaded, ""}));

  // A failure needs both parts: the fifth line has no reason, and the two spaces in the sixth
  // leave its address empty.
  const std::string bad[] = {"",          "loaded",        "loaded ", "loaded a b", "failed https://x/", "failed  reason",
                             "ready now", "refused x\x01", "hello"};
  for (const auto& line : bad) EXPECT_FALSE(ParseStatus(line)) << "'" << line << "'";
}

}  // namespace overlay_protocol_test
}  // namespace puddle::overlay
