#pragma once
// The first-run notice. Confirmed before: forwards to the title at once (behind its black cover).
// Otherwise it shows the notice; the confirmation stores the fact and opens the title.
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Top {

class AttentionPresenter : public Quibblo::Trellin::PresenterBase {
 public:
  puddle::Ref<puddle::Button> LoadButton;
  puddle::Ref<puddle::SceneObject> Black;

  void OnClickLoadButton();

  template <class B>
  static void Bind(B& b) {
    b.Field("LoadButton", &AttentionPresenter::LoadButton);
    b.Field("Black", &AttentionPresenter::Black);
  }

 protected:
  void Start() override;
};

}  // namespace Quibblo::Top
