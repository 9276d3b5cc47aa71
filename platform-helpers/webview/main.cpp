// puddle-webview: shows one web page for the desktop game in an undecorated window that the game
// keeps over the page's rectangle of its own window. It reads commands from standard input and
// reports on standard output (engine/platform/sdl/OverlayProtocol.hpp); the end of its input
// means the game is gone, and it exits.
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/sdl/OverlayProtocol.hpp"
#include "platform-helpers/webview/NavigationPolicy.hpp"

namespace {

namespace overlay = puddle::overlay;
using puddle::webview::NavigationPolicy;

// A command line longer than this is not one of the game's: it is skipped up to its newline.
constexpr std::size_t kMaxCommandLine = overlay::kMaxUrlLength + 64;

struct Helper {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  NavigationPolicy policy;
  std::string input;
  bool skippingLine = false;
  bool hasPage = false;
  bool wantVisible = false;
  overlay::ScreenRect rect;
  bool loadFailed = false;
};

void Send(const overlay::Status& status) {
  auto line = overlay::EncodeStatus(status);
  if (!line) return;
  if (std::fputs(line->c_str(), stdout) < 0 || std::fflush(stdout) != 0) gtk_main_quit();  // the game is gone
}

void SendUrl(overlay::StatusKind kind, const char* url, const char* reason = "") {
  overlay::Status s;
  s.kind = kind;
  s.url = url ? url : "";
  s.reason = reason;
  Send(s);
}

// Desktop pixels to GTK's coordinates (a scaled desktop counts in logical pixels).
int ScaleFactor(Helper& h) {
  GdkDisplay* display = gtk_widget_get_display(h.window);
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
  int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
  return scale > 0 ? scale : 1;
}

// The zoom that gives a page about 480 CSS pixels of width (never smaller than its own size).
double PageZoom(int width) { return std::clamp(width / 480.0, 1.0, 4.0); }

void Place(Helper& h) {
  const bool empty = h.rect.width <= 0 || h.rect.height <= 0;
  if (!h.hasPage || !h.wantVisible || empty) {
    gtk_widget_hide(h.window);
    return;
  }
  const double scale = ScaleFactor(h);
  const int x = static_cast<int>(std::lround(h.rect.x / scale));
  const int y = static_cast<int>(std::lround(h.rect.y / scale));
  const int w = std::max(1, static_cast<int>(std::lround(h.rect.width / scale)));
  const int ht = std::max(1, static_cast<int>(std::lround(h.rect.height / scale)));
  // Pages are laid out for a phone's width: a wide overlay shows them larger rather than as a
  // narrow column of small text.
  webkit_web_view_set_zoom_level(h.view, PageZoom(w));
  gtk_window_move(GTK_WINDOW(h.window), x, y);
  gtk_window_resize(GTK_WINDOW(h.window), w, ht);
  gtk_widget_show_all(h.window);
  gtk_window_move(GTK_WINDOW(h.window), x, y);
}

// A file address as WebKit wants it: the game hands over paths as they are on disk, which may
// hold spaces and other characters an address escapes.
std::string LoadableUrl(const std::string& url) {
  if (url.rfind("file://", 0) != 0 || g_uri_is_valid(url.c_str(), G_URI_FLAGS_NONE, nullptr)) return url;
  auto path = puddle::webview::FileUrlPath(url);
  if (!path) return url;
  gchar* escaped = g_filename_to_uri(path->c_str(), nullptr, nullptr);
  if (!escaped) return url;
  std::string out = escaped;
  g_free(escaped);
  return out;
}

void Run(Helper& h, const overlay::Command& c) {
  switch (c.kind) {
    case overlay::CommandKind::Show: {
      const std::string url = LoadableUrl(c.url);
      h.policy = NavigationPolicy(url);
      if (!h.policy.MayOpen(url)) {
        SendUrl(overlay::StatusKind::Refused, url.c_str());
        Run(h, {overlay::CommandKind::Close});  // the page before does not stay in its place
        return;
      }
      h.rect = c.rect;
      h.hasPage = true;
      h.wantVisible = true;
      h.loadFailed = false;
      webkit_web_view_load_uri(h.view, url.c_str());
      Place(h);
      return;
    }
    case overlay::CommandKind::Rect:
      h.rect = c.rect;
      Place(h);
      return;
    case overlay::CommandKind::Visible:
      h.wantVisible = c.visible;
      Place(h);
      return;
    case overlay::CommandKind::Close:
      h.hasPage = false;
      Place(h);
      h.policy = NavigationPolicy();
      webkit_web_view_load_uri(h.view, "about:blank");
      return;
    case overlay::CommandKind::Quit: gtk_main_quit(); return;
  }
}

void TakeLines(Helper& h) {
  std::size_t start = 0, end;
  while ((end = h.input.find('\n', start)) != std::string::npos) {
    std::string_view line(h.input.data() + start, end - start);
    start = end + 1;
    if (h.skippingLine) {
      h.skippingLine = false;
      continue;
    }
    if (auto command = overlay::ParseCommand(line)) {
      Run(h, *command);
    } else {
      std::fprintf(stderr, "puddle-webview: ignoring a malformed command\n");
    }
  }
  h.input.erase(0, start);
  if (h.input.size() > kMaxCommandLine) {
    h.input.clear();
    h.skippingLine = true;
  }
}

gboolean OnInput(GIOChannel*, GIOCondition condition, gpointer data) {
  Helper& h = *static_cast<Helper*>(data);
  if (condition & G_IO_IN) {
    char buffer[4096];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      h.input.append(buffer, static_cast<std::size_t>(n));
      TakeLines(h);
      return TRUE;
    }
    if (n < 0 && errno == EINTR) return TRUE;
  }
  gtk_main_quit();  // end of input or an error: the game is gone
  return FALSE;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  Helper& h = *static_cast<Helper*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (uri && h.policy.MayOpen(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        SendUrl(overlay::StatusKind::Refused, uri);
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      // The page has one window; links that ask for another go nowhere.
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      // What the view cannot show would become a download: nothing is saved from a page.
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
        WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
        SendUrl(overlay::StatusKind::Refused, webkit_uri_request_get_uri(request));
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  Helper& h = *static_cast<Helper*>(data);
  if (event == WEBKIT_LOAD_STARTED) h.loadFailed = false;
  if (event != WEBKIT_LOAD_FINISHED || h.loadFailed) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (uri && std::string(uri) != "about:blank") SendUrl(overlay::StatusKind::Loaded, uri);
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  Helper& h = *static_cast<Helper*>(data);
  h.loadFailed = true;
  // A navigation this helper refused ends as a cancelled load; it was reported already.
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
    return FALSE;
  SendUrl(overlay::StatusKind::Failed, uri, error ? error->message : "unknown");
  return FALSE;  // WebKit shows its error page
}

void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
  const char* uri = webkit_web_view_get_uri(view);
  SendUrl(overlay::StatusKind::Failed, uri && *uri ? uri : "about:blank", "the page's process ended");
}

// No menu of page actions for a child's right click.
gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) { return TRUE; }

// Settings for the web engine that a user should never have to give: without a GPU (virtual
// displays, software-only machines, running as root) WebKit's accelerated paths draw nothing.
void PrepareEnvironment() {
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  // The overlay is placed at desktop coordinates, which only X11 offers (XWayland on Wayland).
  setenv("GDK_BACKEND", "x11", 0);
  // Accessibility bus warnings are noise for a helper without keyboard focus.
  setenv("NO_AT_BRIDGE", "1", 0);
}

}  // namespace

int main(int argc, char** argv) {
  // A gone game is seen as a failed write, not as a signal.
  signal(SIGPIPE, SIG_IGN);
  PrepareEnvironment();
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "puddle-webview: no display to show pages on\n");
    return 2;
  }
  Helper h;
  h.window = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_set_decorated(GTK_WINDOW(h.window), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(h.window), TRUE);
  gtk_window_set_skip_pager_hint(GTK_WINDOW(h.window), TRUE);
  gtk_window_set_title(GTK_WINDOW(h.window), "puddle-webview");
  h.view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  WebKitSettings* settings = webkit_web_view_get_settings(h.view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  gtk_container_add(GTK_CONTAINER(h.window), GTK_WIDGET(h.view));
  g_signal_connect(h.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &h);
  g_signal_connect(h.view, "create", G_CALLBACK(OnCreate), &h);
  g_signal_connect(h.view, "load-changed", G_CALLBACK(OnLoadChanged), &h);
  g_signal_connect(h.view, "load-failed", G_CALLBACK(OnLoadFailed), &h);
  g_signal_connect(h.view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), &h);
  g_signal_connect(h.view, "context-menu", G_CALLBACK(OnContextMenu), &h);
  gtk_widget_realize(h.window);

  GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, &h);
  Send({overlay::StatusKind::Ready});
  gtk_main();
  g_io_channel_unref(input);
  gtk_widget_destroy(h.window);
  return 0;
}
