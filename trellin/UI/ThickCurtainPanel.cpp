/*
 * Two static references decide which transition curtain is handed out: a custom one takes
 * precedence, otherwise the default is built from the layout and kept for later calls. Unsetting a
 * custom curtain clears its reference at once, while a detached task waits for it to become
 * inactive before destroying it. Showing and hiding go through to the bound FullScreenPanel.
 */
#include "trellin/UI/ThickCurtainPanel.hpp"

#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/task/Waits.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Trellin::UI {

puddle::Ref<ThickCurtainPanel> ThickCurtainPanel::defaultInstance_;
puddle::Ref<IThickCurtain> ThickCurtainPanel::customInstance_;

void ThickCurtainPanel::Bind(puddle::Binder<ThickCurtainPanel>& b) {
  b.Field("fullScreenPanel", &ThickCurtainPanel::fullScreenPanel);
}

void ThickCurtainPanel::Awake() { puddle::DontDestroyOnLoad(Owner().Root().AsRef()); }

puddle::Task<puddle::Ref<IThickCurtain>> ThickCurtainPanel::LoadAsync(puddle::CancellationToken token) {
  if (customInstance_) co_return customInstance_;
  if (defaultInstance_) co_return puddle::Ref<IThickCurtain>(defaultInstance_.Get());
  token.ThrowIfCancellationRequested();
  puddle::Ref<puddle::SceneObject> root = puddle::Catalog::Current().Instantiate(Address);
  auto* panel = root ? root->GetComponentInChildren<ThickCurtainPanel>(true) : nullptr;
  if (!panel) {
    // Without this the instantiated layout would stay behind; defaultInstance_ is still empty, so
    // the next call tries again.
    if (root) puddle::Destroy(root);
    throw TrellinException(std::string("カーテンのレイアウト \"") + Address + "\" に ThickCurtainPanel がありません。\n" +
                           "レイアウトに ThickCurtainPanel コンポーネントを追加してください。");
  }
  defaultInstance_ = panel;
  co_return puddle::Ref<IThickCurtain>(panel);
}

void ThickCurtainPanel::SetCustomInstance(puddle::Ref<IThickCurtain> curtain) { customInstance_ = curtain; }

void ThickCurtainPanel::UnsetCustomInstance() {
  // The task takes its own copy of the reference, so clearing the static afterwards does not end
  // the wait.
  DestroyAfterDeactivateAsync(customInstance_, {}).Forget();
  customInstance_ = nullptr;
}

puddle::Task<void> ThickCurtainPanel::DestroyAfterDeactivateAsync(puddle::Ref<IThickCurtain> curtain,
                                                                  puddle::CancellationToken token) {
  auto* component = dynamic_cast<puddle::Component*>(curtain.Get());
  // A curtain that is null or not a component has no scene object to destroy.
  if (!component) co_return;
  puddle::Ref<puddle::Component> ref(component);
  auto linked = puddle::CancellationTokenSource::CreateLinkedTokenSource(token, component->DestroyCancellationToken());
  // A component already gone counts as deactivated, so the reference is tested before it is used.
  std::function<bool()> deactivated = [ref] { return !ref || !ref->IsActiveAndEnabled(); };
  co_await puddle::WaitUntil(std::move(deactivated), linked.Token());
  if (ref) puddle::Destroy(ref->OwnerRef());
}

puddle::Task<void> ThickCurtainPanel::PresentAsync(puddle::CancellationToken token) {
  // This is not a coroutine, so a missing panel throws at the call itself and not when the task is
  // awaited.
  if (!fullScreenPanel) throw puddle::InvalidOperationException("ThickCurtainPanel needs its fullScreenPanel.");
  return fullScreenPanel->PresentAsync(token);
}

puddle::Task<void> ThickCurtainPanel::DismissAsync(puddle::CancellationToken token) {
  if (!fullScreenPanel) throw puddle::InvalidOperationException("ThickCurtainPanel needs its fullScreenPanel.");
  return fullScreenPanel->DismissAsync(token);
}

}  // namespace Quibblo::Trellin::UI
