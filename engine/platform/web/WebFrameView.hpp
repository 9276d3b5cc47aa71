#pragma once
// Pages shown in the game, in the browser: an <iframe> laid over the canvas at the rectangle the
// game gives (screen pixels, origin bottom-left, as everywhere in the engine).
#include <string>

#include "engine/platform/Platform.hpp"

namespace puddle {

class WebFrameView : public WebView {
 public:
  WebFrameView();
  ~WebFrameView() override;
  void Show(const std::string& url, Rect screenRect) override;
  void SetRect(Rect screenRect) override;
  void SetVisible(bool visible) override;
  void Close() override;
  bool IsVisible() const override { return visible_; }
  std::string CurrentUrl() const override { return url_; }

 private:
  void Place();

  std::string url_;
  Rect rect_;
  bool visible_ = false;
};

}  // namespace puddle
