#include "engine/platform/web/WebFrameView.hpp"

#include <emscripten.h>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"

namespace puddle {

WebFrameView::WebFrameView() = default;

WebFrameView::~WebFrameView() { Close(); }

void WebFrameView::Show(const std::string& url, Rect screenRect) {
  // Pages only: the frame never loads local files, scripts or other schemes.
  if (!HttpClient::IsFetchableAddress(url)) {
    Log::Warning("Not showing '" + url + "': only web pages show in the game.");
    return;
  }
  url_ = url;
  rect_ = screenRect;
  visible_ = true;
  // The page may not steer the game's own tab away (no top navigation); its links open new tabs.
  EM_ASM(
      {
        let frame = document.getElementById('page-frame');
        if (!frame) {
          frame = document.createElement('iframe');
          frame.id = 'page-frame';
          frame.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-popups allow-forms');
          frame.setAttribute('referrerpolicy', 'no-referrer');
          document.body.appendChild(frame);
        }
        frame.src = UTF8ToString($0);
      },
      url.c_str());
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
