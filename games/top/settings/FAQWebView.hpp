#pragma once
// The FAQ page: shows `url` in the platform's web view over the page's rectangle. The web view is
// drawn above the game's own screen, so it hides while a parental gate or the time-up curtain is shown.
// A `url` without a scheme names a file next to the page's scene document (the FAQ shipped with the
// game, readable offline).
#include <string>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Quibblo::Top {

class FAQWebView : public puddle::Component {
 public:
  std::string url;

  // The address given to the web view (after resolving a content-relative `url`); empty when none.
  const std::string& ShownUrl() const { return shownUrl_; }
  // Centre offset (0, 7) and size (screen width, 0.69 × screen height), in screen pixels.
  static puddle::Rect PageRect(int screenWidth, int screenHeight);
  // http, https and file addresses pass; a bare path becomes a file address beside `documentFolder`.
  // Anything else (javascript:, data:, ...) is refused with an empty result.
  static std::string ResolveUrl(const std::string& url, const std::string& documentFolder);

  static void Bind(puddle::Binder<FAQWebView>& b);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetWebViewVisible(bool visible);
  bool showing_ = false;
  bool hiddenForCurtain_ = false;
  std::string shownUrl_;
};

}  // namespace Quibblo::Top
