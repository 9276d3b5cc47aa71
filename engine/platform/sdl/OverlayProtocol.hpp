#pragma once
// The line protocol between the game and its web view helper program (puddle-webview).
// Game to helper, one command a line:
//   show X Y W H URL     load URL into an overlay at screen rectangle X Y W H and show it
//   rect X Y W H         move / resize the overlay
//   visible 0|1          hide or show the overlay
//   close                hide the overlay and drop the page
//   quit                 end the helper (so does the end of its input)
// Helper to game, one status a line:
//   ready | loaded URL | failed URL REASON | refused URL
// Screen rectangles are in screen coordinates (origin top-left of the desktop), whole pixels.
// This file uses the standard library only: the helper builds it without the engine.
#include <optional>
#include <string>
#include <string_view>

namespace puddle::overlay {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

enum class CommandKind { Show, Rect, Visible, Close, Quit };

struct Command {
  CommandKind kind = CommandKind::Close;
  std::string url;       // Show
  ScreenRect rect;       // Show, Rect
  bool visible = false;  // Visible
  bool operator==(const Command&) const = default;
};

enum class StatusKind { Ready, Loaded, Failed, Refused };

struct Status {
  StatusKind kind = StatusKind::Ready;
  std::string url;     // Loaded, Failed, Refused
  std::string reason;  // Failed
  bool operator==(const Status&) const = default;
};

// Longest address either side accepts.
inline constexpr std::size_t kMaxUrlLength = 8192;

// Whether an address can travel in one command: non-empty, not too long, and without control
// characters (a newline would end the command and start another one).
bool IsSendableUrl(std::string_view url);

// The command's line, newline included; nothing when the address is not sendable (the command
// stream then stays as it was) or the rectangle has a negative size.
std::optional<std::string> EncodeCommand(const Command& command);
// One line (without its newline) back into a command; nothing for a malformed line.
std::optional<Command> ParseCommand(std::string_view line);

// Status lines: an address with a space or a control character cannot be sent (web engines hand
// out escaped addresses, so this only stops what should not be there); the reason is cleaned.
std::optional<std::string> EncodeStatus(const Status& status);
std::optional<Status> ParseStatus(std::string_view line);

}  // namespace puddle::overlay
