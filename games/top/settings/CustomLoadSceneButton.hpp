#pragma once
// A button that changes scene through the scene manager: the pointer down starts a 30-frame fade of
// the music (when FadeOutBGM), the finished tap waits for the fade and loads SceneName.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

class CustomLoadSceneButton : public puddle::Component {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> Btn;
  std::string SceneName = "Top";
  bool FadeOutBGM = true;

  void PrepareForLoadingScene();
  void OnClickButton();
  const std::shared_ptr<puddle::ReplaySubject<puddle::Unit>>& BGMFadeOutSubject() const { return fadeOutSubject_; }

  template <class B>
  static void Bind(B& b) {
    b.Field("Btn", &CustomLoadSceneButton::Btn);
    b.Field("SceneName", &CustomLoadSceneButton::SceneName);
    b.Field("FadeOutBGM", &CustomLoadSceneButton::FadeOutBGM);
  }

 protected:
  void Start() override;

 private:
  std::shared_ptr<puddle::ReplaySubject<puddle::Unit>> fadeOutSubject_;
};

}  // namespace Quibblo::Top
