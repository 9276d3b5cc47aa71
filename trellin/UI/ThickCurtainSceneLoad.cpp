// The scene loader's curtain loads: close the curtain, save the store, swap the scene, open it.
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/SceneLoader.hpp"
#include "trellin/UI/ThickCurtainPanel.hpp"

namespace Quibblo::Trellin {
namespace {

// The curtain's scene object when the curtain is a component (else null).
puddle::SceneObject* CurtainSceneObjectOf(const puddle::Ref<UI::IThickCurtain>& curtain) {
  auto* component = dynamic_cast<puddle::Component*>(curtain.Get());
  return component ? &component->Owner() : nullptr;
}

// Fetches the pointer again before closing and before opening, because the curtain may be
// destroyed while the load is suspended.
UI::IThickCurtain& LiveCurtain(const puddle::Ref<UI::IThickCurtain>& curtain) {
  UI::IThickCurtain* c = curtain.Get();
  if (!c) throw puddle::InvalidOperationException("The transition curtain was destroyed during a scene load.");
  return *c;
}

}  // namespace

puddle::Task<puddle::Ref<puddle::Scene>> SceneLoader::LoadAsync(std::string sceneName, puddle::CancellationToken token) {
  puddle::Task<puddle::Ref<UI::IThickCurtain>> loadCurtain = UI::ThickCurtainPanel::LoadAsync(token);
  puddle::Ref<UI::IThickCurtain> curtain = co_await loadCurtain;
  // The previous load leaves the curtain inactive, so it is switched on before it is presented.
  if (auto* object = CurtainSceneObjectOf(curtain)) object->SetActive(true);
  puddle::Task<void> closed = LiveCurtain(curtain).PresentAsync(token);
  co_await closed;
  // Saving is awaited behind the closed curtain, before the scene swap starts; without a current
  // store the step is skipped.
  if (auto store = PersistentData::Current()) {
    puddle::Task<void> saved = store->SaveAsync();
    co_await saved;
  }
  puddle::Task<puddle::Ref<puddle::Scene>> load = LoadInternalAsync(sceneName, puddle::LoadSceneMode::Single, token);
  puddle::Ref<puddle::Scene> scene = co_await load;
  puddle::Task<void> opened = LiveCurtain(curtain).DismissAsync(token);
  co_await opened;
  EventPreventer::ResetPrevention();
  // Switching the object off also ends the wait in DestroyAfterDeactivateAsync, so a custom
  // curtain unset during the load lives until it has opened.
  if (auto* object = CurtainSceneObjectOf(curtain)) object->SetActive(false);
  co_return scene;
}

// With an empty token and a dropped task, the caller can neither cancel the load nor receive the
// scene.
void SceneLoader::Load(std::string sceneName) { LoadAsync(std::move(sceneName), {}).Forget(); }

}  // namespace Quibblo::Trellin
