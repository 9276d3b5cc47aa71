#pragma once
// The framework's transition curtain: a layout loaded from its address on first use and kept for the
// rest of the run (it survives scene loads); a screen may install its own curtain instead. The
// curtain loads of SceneLoader (LoadAsync, Load) close it, swap the scene and open it again.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "trellin/UI/FullScreenPanel.hpp"
#include "trellin/UI/IThickCurtain.hpp"

namespace Quibblo::Trellin::UI {

class ThickCurtainPanel : public puddle::Component, public IThickCurtain {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.ThickCurtainPanel";
  // The layout's address: the namespace of the class and ".ThickCurtainPanel".
  static constexpr const char* Address = "Quibblo.Trellin.UI.ThickCurtainPanel";
  static void Bind(puddle::Binder<ThickCurtainPanel>& b);

  puddle::Ref<FullScreenPanel> fullScreenPanel;

  // The custom curtain if one is installed, else the default one (instantiated on first use).
  static puddle::Task<puddle::Ref<IThickCurtain>> LoadAsync(puddle::CancellationToken token = {});
  static void SetCustomInstance(puddle::Ref<IThickCurtain> curtain);
  // Removes the custom curtain and destroys it once it has been deactivated.
  static void UnsetCustomInstance();
  static puddle::Task<void> DestroyAfterDeactivateAsync(puddle::Ref<IThickCurtain> curtain, puddle::CancellationToken token);

  static puddle::Ref<ThickCurtainPanel> DefaultInstance() { return defaultInstance_; }
  static puddle::Ref<IThickCurtain> CustomInstance() { return customInstance_; }

  puddle::Task<void> PresentAsync(puddle::CancellationToken token) override;
  puddle::Task<void> DismissAsync(puddle::CancellationToken token) override;

 protected:
  void Awake() override;

 private:
  static puddle::Ref<ThickCurtainPanel> defaultInstance_;
  static puddle::Ref<IThickCurtain> customInstance_;
};

}  // namespace Quibblo::Trellin::UI
