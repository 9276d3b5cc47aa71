/*
 * Turns overlay commands and status reports into single lines of text and back. A line is a verb
 * followed by fields separated by spaces; the encoders add the newline that ends it, and the
 * parsers expect it already removed. Both directions check addresses and rectangles with the same
 * helpers, and a message that fails gives an empty result rather than a partial one.
 */
#include "engine/platform/sdl/OverlayProtocol.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace puddle::overlay {
namespace {

// Takes unsigned char so that bytes from 0x80 up, as in UTF-8 text, are not seen as negative and
// counted as control characters.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Coordinates stay far inside int so that x + width cannot overflow on either side.
constexpr int kMaxCoordinate = 1 << 20;

bool IsPlausibleRect(const ScreenRect& r) {
  // Positions may be negative, sizes may not, though zero passes. The largest x + width is
  // 2097152, well inside int.
  auto in = [](int v, int lo) { return v >= lo && v <= kMaxCoordinate; };
  return in(r.x, -kMaxCoordinate) && in(r.y, -kMaxCoordinate) && in(r.width, 0) && in(r.height, 0);
}

std::string RectText(const ScreenRect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
}

// Splits off the first `count` space-separated words; `rest` gets what follows the last one's space.
bool SplitWords(std::string_view line, std::size_t count, std::vector<std::string_view>& words, std::string_view& rest) {
  words.clear();
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) {
      // Only the last word may end the line: with count 5, "rect 1 2 3 4" succeeds with an empty
      // rest, while "rect 1 2 3" runs out at its fourth word and fails.
      if (i + 1 != count) return false;
      words.push_back(line.substr(pos));
      rest = {};
      return !words.back().empty();
    }
    words.push_back(line.substr(pos, end - pos));
    // Two spaces in a row make an empty word, which is refused.
    if (words.back().empty()) return false;
    pos = end + 1;
  }
  rest = line.substr(pos);
  return true;
}

bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Parsing must reach the end of the text, so "12px" is refused, as is a number too large for
  // int.
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Needs at least first + 4 words, so SplitWords has to succeed before this is called.
bool ParseRect(const std::vector<std::string_view>& words, std::size_t first, ScreenRect& r) {
  return ParseInt(words[first], r.x) && ParseInt(words[first + 1], r.y) && ParseInt(words[first + 2], r.width) &&
         ParseInt(words[first + 3], r.height) && IsPlausibleRect(r);
}

bool HasNoControl(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](unsigned char c) { return IsControl(c); });
}

}  // namespace

bool IsSendableUrl(std::string_view url) { return !url.empty() && url.size() <= kMaxUrlLength && HasNoControl(url); }

std::optional<std::string> EncodeCommand(const Command& command) {
  switch (command.kind) {
    case CommandKind::Show:
      if (!IsSendableUrl(command.url) || !IsPlausibleRect(command.rect)) return std::nullopt;
      // The address goes last because it may contain spaces: ParseCommand takes everything after
      // the fifth word as the address.
      return "show " + RectText(command.rect) + " " + command.url + "\n";
    case CommandKind::Rect:
      if (!IsPlausibleRect(command.rect)) return std::nullopt;
      return "rect " + RectText(command.rect) + "\n";
    case CommandKind::Visible: return std::string(command.visible ? "visible 1\n" : "visible 0\n");
    case CommandKind::Close: return std::string("close\n");
    case CommandKind::Quit: return std::string("quit\n");
  }
  return std::nullopt;
}

std::optional<Command> ParseCommand(std::string_view line) {
  if (!HasNoControl(line)) return std::nullopt;
  std::vector<std::string_view> words;
  std::string_view rest;
  Command c;
  std::string_view verb = line.substr(0, line.find(' '));
  if (verb == "show") {
    if (!SplitWords(line, 5, words, rest) || !ParseRect(words, 1, c.rect) || !IsSendableUrl(rest)) return std::nullopt;
    c.kind = CommandKind::Show;
    c.url = std::string(rest);
    return c;
  }
  if (verb == "rect") {
    // The rest is empty both for "rect 1 2 3 4" and for that line with one trailing space, so the
    // last character is tested as well.
    if (!SplitWords(line, 5, words, rest) || !rest.empty() || line.back() == ' ' || !ParseRect(words, 1, c.rect))
      return std::nullopt;
    c.kind = CommandKind::Rect;
    return c;
  }
  if (line == "visible 1" || line == "visible 0") {
    c.kind = CommandKind::Visible;
    c.visible = line.back() == '1';
    return c;
  }
  if (line == "close") {
    c.kind = CommandKind::Close;
    return c;
  }
  if (line == "quit") {
    c.kind = CommandKind::Quit;
    return c;
  }
  return std::nullopt;
}

std::optional<std::string> EncodeStatus(const Status& status) {
  // Unlike in a command, a space is refused, since in a failed line it separates address and
  // reason.
  const bool urlOk = IsSendableUrl(status.url) && status.url.find(' ') == std::string::npos;
  switch (status.kind) {
    case StatusKind::Ready: return std::string("ready\n");
    case StatusKind::Loaded:
      if (!urlOk) return std::nullopt;
      return "loaded " + status.url + "\n";
    case StatusKind::Refused:
      if (!urlOk) return std::nullopt;
      return "refused " + status.url + "\n";
    case StatusKind::Failed: {
      if (!urlOk) return std::nullopt;
      // At most 512 bytes are kept, and control characters become spaces, so a reason with line
      // breaks still travels as one line.
      std::string reason = status.reason.substr(0, 512);
      std::replace_if(
          reason.begin(), reason.end(), [](unsigned char c) { return IsControl(c); }, ' ');
      // ParseStatus refuses a failed line without a reason, so an empty one is filled in.
      if (reason.empty()) reason = "unknown";
      return "failed " + status.url + " " + reason + "\n";
    }
  }
  return std::nullopt;
}

std::optional<Status> ParseStatus(std::string_view line) {
  if (!HasNoControl(line)) return std::nullopt;
  Status s;
  if (line == "ready") return s;
  std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view verb = line.substr(0, space);
  std::string_view rest = line.substr(space + 1);
  if (verb == "loaded" || verb == "refused") {
    if (!IsSendableUrl(rest) || rest.find(' ') != std::string_view::npos) return std::nullopt;
    s.kind = verb == "loaded" ? StatusKind::Loaded : StatusKind::Refused;
    s.url = std::string(rest);
    return s;
  }
  if (verb == "failed") {
    std::size_t urlEnd = rest.find(' ');
    // Only the first space splits, so the reason may hold more. Neither part may be empty: for "u
    // " urlEnd is 1, and 2 >= 2 refuses it.
    if (urlEnd == std::string_view::npos || urlEnd == 0 || urlEnd + 1 >= rest.size()) return std::nullopt;
    s.kind = StatusKind::Failed;
    s.url = std::string(rest.substr(0, urlEnd));
    s.reason = std::string(rest.substr(urlEnd + 1));
    if (!IsSendableUrl(s.url)) return std::nullopt;
    return s;
  }
  return std::nullopt;
}

}  // namespace puddle::overlay
