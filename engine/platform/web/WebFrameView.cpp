#include "engine/platform/web/WebFrameView.hpp"

#include <emscripten.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"

namespace puddle {

WebFrameView::WebFrameView() = default;

WebFrameView::~WebFrameView() { Close(); }

namespace {

// The page's own documents (the questions page) are files of its content; a frame shows them from
// their text. Empty unless `url` names an html file there that can be read.
constexpr const char* kLocalPagePrefix = "file:///content/";

std::string ReadLocalPage(const std::string& url) {
  if (url.rfind(kLocalPagePrefix, 0) != 0 || url.find("/../") != std::string::npos) return {};
  const std::filesystem::path path = url.substr(std::strlen("file://"));
  if (path.extension() != ".html") return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void WebFrameView::Show(const std::string& url, Rect screenRect) {
  // Web pages, and the page's own documents; never other local files, scripts or other schemes.
  const bool local = url.rfind("file://", 0) == 0;
  const std::string document = local ? ReadLocalPage(url) : std::string();
  if (local ? document.empty() : !HttpClient::IsFetchableAddress(url)) {
    Log::Warning("Not showing '" + url + "': only web pages and the game's own pages show in the game.");
    return;
  }
  url_ = url;
  rect_ = screenRect;
  visible_ = true;
  // The page may not steer the game's own tab away (no top navigation); its links open new tabs.
  // A document of our own runs no script and gets no origin: it cannot reach into the game's page.
  EM_ASM(
      {
        let frame = document.getElementById('page-frame');
        if (frame) frame.remove();
        frame = document.createElement('iframe');
        frame.id = 'page-frame';
        frame.setAttribute('referrerpolicy', 'no-referrer');
        if ($1) {
          frame.setAttribute('sandbox', 'allow-popups allow-popups-to-escape-sandbox');
          frame.srcdoc = UTF8ToString($1);
        } else {
          frame.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-popups allow-forms');
          frame.src = UTF8ToString($0);
        }
        document.body.appendChild(frame);
      },
      url.c_str(), local ? document.c_str() : nullptr);
  Place();
  Log::Info("Web view shows " + url);
}

void WebFrameView::SetRect(Rect screenRect) {
  rect_ = screenRect;
  Place();
}

void WebFrameView::SetVisible(bool visible) {
  visible_ = visible && !url_.empty();
  Place();
}

void WebFrameView::Close() {
  visible_ = false;
  url_.clear();
  EM_ASM({
    const frame = document.getElementById('page-frame');
    if (frame) frame.remove();
  });
}

// The game's rectangle in the canvas's CSS pixels.
void WebFrameView::Place() {
  const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  const float top = height - rect_.y - rect_.height;
  EM_ASM(
      {
        const frame = document.getElementById('page-frame');
        const canvas = document.getElementById('canvas');
        if (!frame || !canvas) return;
        if (!$4 || $5 <= 0 || $6 <= 0) {
          frame.style.display = 'none';
          return;
        }
        const box = canvas.getBoundingClientRect();
        const sx = box.width / $5;
        const sy = box.height / $6;
        frame.style.display = 'block';
        frame.style.left = (box.left + $0 * sx) + 'px';
        frame.style.top = (box.top + $1 * sy) + 'px';
        frame.style.width = ($2 * sx) + 'px';
        frame.style.height = ($3 * sy) + 'px';
      },
      rect_.x, top, rect_.width, rect_.height, visible_ ? 1 : 0, width, height);
}

}  // namespace puddle
