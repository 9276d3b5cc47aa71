/*
 * Resolves the page's address once in Start, opens the platform's web view on it, and then
 * corrects the view's visibility every frame. The flag showing_ is set only after Show, and
 * Update, SetWebViewVisible and OnDestroy do nothing without it, so a page whose address was
 * refused neither hides nor closes the web view. A curtain callback registered with the scene
 * manager hides the view directly, without waiting for the next Update.
 */
#include "games/top/settings/FAQWebView.hpp"

#include <filesystem>

#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"

namespace Quibblo::Top {
namespace {

puddle::WebView* PlatformWebView() {
  puddle::Platform* platform = puddle::Engine::Current().GetPlatform();
  return platform ? platform->GetWebView() : nullptr;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

puddle::Rect FAQWebView::PageRect(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth);
  // On a 1000 by 2000 screen the height is 1380 and the centre lies at y = 1007, so the rectangle
  // starts at (0, 317).
  const float h = static_cast<float>(screenHeight) * 0.69f;
  const float centreX = static_cast<float>(screenWidth) * 0.5f;
  const float centreY = static_cast<float>(screenHeight) * 0.5f + 7.0f;
  return {centreX - w * 0.5f, centreY - h * 0.5f, w, h};
}

std::string FAQWebView::ResolveUrl(const std::string& url, const std::string& documentFolder) {
  if (url.empty()) return {};
  if (StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "file://")) return url;
  if (url.find(':') != std::string::npos) return {};
  if (documentFolder.empty()) return {};
  std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::path(documentFolder) / url);
  return "file://" + path.string();
}

void FAQWebView::Start() {
  if (auto manager = SceneManager::Instance()) {
    puddle::Ref<FAQWebView> self(this);
    // The callback holds a Ref and looks the page up when it runs, so it does nothing once the
    // page is gone.
    manager->RegisterAddCurtainCallback([self] {
      if (FAQWebView* page = self.Get()) {
        // Nothing in this class clears the flag: after the callback, Update keeps the view hidden
        // whatever curtainStatus says.
        page->hiddenForCurtain_ = true;
        page->SetWebViewVisible(false);
      }
    });
  }
  puddle::WebView* view = PlatformWebView();
  if (!view) return;  // a platform without a web view leaves the page without it
  std::string folder;
  if (puddle::Scene* scene = Owner().GetScene(); scene && puddle::Catalog::HasCurrent()) {
    if (const auto* entry = puddle::Catalog::Current().Find(scene->Address())) folder = entry->path.parent_path().string();
  }
  shownUrl_ = ResolveUrl(url, folder);
  if (shownUrl_.empty()) {
    puddle::Log::Warning("FAQ page: '" + url + "' is not an address the web view may show.");
    return;
  }
  view->Show(shownUrl_, PageRect(puddle::Screen::Width(), puddle::Screen::Height()));
  showing_ = true;
}

void FAQWebView::Update() {
  if (!showing_) return;
  auto manager = SceneManager::Instance();
  const bool curtain = hiddenForCurtain_ || (manager && manager->curtainStatus == SceneManager::CurtainStatus::Open);
  SetWebViewVisible(!curtain && !ShellFramework::IsParentalGateVisible());
}

void FAQWebView::SetWebViewVisible(bool visible) {
  if (!showing_) return;
  // Update asks every frame, so the platform is called only when the state differs.
  if (puddle::WebView* view = PlatformWebView(); view && view->IsVisible() != visible) view->SetVisible(visible);
}

void FAQWebView::OnDestroy() {
  if (!showing_) return;
  if (puddle::WebView* view = PlatformWebView()) view->Close();
  showing_ = false;
}

void FAQWebView::Bind(puddle::Binder<FAQWebView>& b) { b.Field("url", &FAQWebView::url); }

}  // namespace Quibblo::Top
